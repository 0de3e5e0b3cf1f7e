#pragma once

// Turns on the vertex and texture-coordinate arrays (and the colour array
// when asked) for as long as it lives, and off again in the reverse order,
// so that no draw leaves array state on for the next one. Main thread only,
// with the GL context current.
class TClientArrays
{
public:
    enum TColours { WithoutColours, WithColours };

    explicit TClientArrays(TColours colours);
    ~TClientArrays();
    TClientArrays(const TClientArrays&) = delete;
    TClientArrays& operator=(const TClientArrays&) = delete;

private:
    TColours Colours;
};
