#pragma once
#include <FreeImage.h>
#include <cstdint>
#include <vector>

#include "scene/mc_object.h"

class TOGL_Texture;
struct TOptions;

// One block of the logo: its pixel in the block map and where it is in its fall.
struct TLogoPlace {
    std::uint8_t X = 0;   // column, 0 = left edge of the picture
    std::uint8_t Row = 0; // row, 0 = top edge of the picture
    float Height = 0;     // height above the ground
    bool Falling = false; // released and on its way down
};

// A word picture built of blocks lying on the ground, each dropping from
// StartHeight into its place. Which block drops next is decided in fixed
// 1/60-second steps, so the build-up looks the same at any frame rate.
// Reads FallChance, FallSpread and FallSpeed from the settings it is made
// with, as they are at each step (a chance below 2 counts as 2 and a spread
// of 0 as 1; the settings stay as stored).
class TMC_Logo
{
public:
    // The texture (the terrain atlas) is bound before drawing; the logo
    // holds one reference of it and gives it back when freed. settings must
    // outlive the logo.
    TMC_Logo(const TOptions& settings, TOGL_Texture* texture);
    ~TMC_Logo();
    TMC_Logo(const TMC_Logo&) = delete;
    TMC_Logo& operator=(const TMC_Logo&) = delete;

    void Clear();
    // Every pure black pixel (alpha ignored) of the block map becomes a
    // block. A map larger than 255 x 255 pixels is cropped to its top left
    // 255 x 255 and reported. No bitmap leaves the logo empty.
    void LoadFromBitmap(FIBITMAP* bitmap, float startHeight);
    // Every block back up at StartHeight, waiting.
    void Reset();

    // Draws every block as `block` and advances by frameTime seconds. 0: no decision was made; 1: a block was
    // released or is still falling; 2: every block is on the ground. Nothing happens and 0 is returned when
    // the logo is empty or there is no block. The blocks go to OpenGL as one batch of faces, without the
    // faces two neighbours at the same height share when the block hides its back faces anyway.
    int Render(TMC_Object_Basic* block, double frameTime);
    // What Render does after drawing: lets falling blocks fall for
    // frameTime seconds, then runs the decisions due (at most one second's
    // worth). Same result as Render.
    int Advance(double frameTime);

    std::vector<TLogoPlace> Places;
    float StartHeight = 0;
    std::uint8_t MapWidth = 0;
    std::uint8_t MapHeight = 0;
    TOGL_Texture* Texture = nullptr;
    // Seconds not yet used by decisions; kept in double so that one second
    // always makes exactly 60 of them.
    double StepTime = 0;

private:
    int Step();
    // Index into Places of the block at (x, row), or -1.
    int PlaceAt(int x, int row) const;
    // True when face `face` of the block at `place` lies against a
    // neighbour at the same height, so neither of them shows it.
    bool FaceIsShared(const TLogoPlace& place, int face) const;
    void DrawBatch(const TMC_Object& block);

    const TOptions& Settings;
    // Places by map cell (x + row * MapWidth), -1 for an empty cell.
    std::vector<int> PlaceByCell;
    // The faces of one frame, reused so drawing allocates nothing.
    std::vector<TMC_Vertex> Batch;
};
