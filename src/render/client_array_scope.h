#pragma once

namespace lumbra::inline render {

// Turns on the vertex and texture-coordinate arrays (and the colour array
// when asked) for as long as it lives, and off again in the reverse order,
// so that no draw leaves array state on for the next one. Main thread only,
// with the GL context current.
class ClientArrayScope
{
public:
    enum Colours { WithoutColours, WithColours };

    explicit ClientArrayScope(Colours colours);
    ~ClientArrayScope();
    ClientArrayScope(const ClientArrayScope&) = delete;
    ClientArrayScope& operator=(const ClientArrayScope&) = delete;

private:
    Colours m_colours;
};

} // namespace lumbra::inline render
