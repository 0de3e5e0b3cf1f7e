#pragma once

namespace lumbra::inline scene {

class Drawable;

// Back-face culling that follows the objects drawn: on for those that hide
// their back faces anyway, off for the others, whose back faces may show
// through see-through texels. Made where culling is off, and leaves it off.
class BackFaceCulling
{
public:
    BackFaceCulling() = default;
    ~BackFaceCulling();
    BackFaceCulling(const BackFaceCulling&) = delete;
    BackFaceCulling& operator=(const BackFaceCulling&) = delete;

    // Sets culling for the object drawn next; changes the state only when it must.
    void follow(const Drawable* object);

private:
    bool m_enabled = false;
};

} // namespace lumbra::inline scene
