#pragma once
#include <QImage>
#include <cstdint>
#include <vector>

#include "scene/drawable.h"

namespace lumbra::inline render { class Texture; }
namespace lumbra::inline settings { struct Settings; }

namespace lumbra::inline scene {

// One block of the logo: its pixel in the block map and where it is in its fall.
struct LogoBlock {
    std::uint8_t x = 0;   // column, 0 = left edge of the picture
    std::uint8_t row = 0; // row, 0 = top edge of the picture
    float height = 0;     // height above the ground
    bool falling = false; // released and on its way down
};

// A word picture built of blocks lying on the ground, each dropping from
// startHeight into its place. Which block drops next is decided in fixed
// 1/60-second steps, so the build-up looks the same at any frame rate.
// Reads fallChance, fallSpread and fallSpeed from the settings it is made
// with, as they are at each step (a chance below 2 counts as 2 and a spread
// of 0 as 1; the settings stay as stored).
class Logo
{
public:
    // The texture (the terrain atlas) is bound before drawing; the logo
    // holds one reference of it and gives it back when freed. settings must
    // outlive the logo.
    Logo(const Settings& settings, Texture* texture);
    ~Logo();
    Logo(const Logo&) = delete;
    Logo& operator=(const Logo&) = delete;

    void clear();
    // Every pure black pixel (alpha ignored) of the block map becomes a
    // block. A map larger than 255 x 255 pixels is cropped to its top left
    // 255 x 255 and reported. No bitmap leaves the logo empty.
    void loadFromPicture(const QImage& picture, float startHeight);
    // Every block back up at startHeight, waiting.
    void reset();

    // Draws every block as `block` and advances by frameTime seconds. 0: no decision was made; 1: a block was
    // released or is still falling; 2: every block is on the ground. Nothing happens and 0 is returned when
    // the logo is empty or there is no block. The blocks go to OpenGL as one batch of faces, without the
    // faces two neighbours at the same height share when the block hides its back faces anyway.
    int draw(Drawable* block, double frameTime);
    // What draw does after drawing: lets falling blocks fall for
    // frameTime seconds, then runs the decisions due (at most one second's
    // worth). Same result as draw.
    int advance(double frameTime);

    std::vector<LogoBlock> places;
    float startHeight = 0;
    std::uint8_t mapWidth = 0;
    std::uint8_t mapHeight = 0;
    Texture* texture = nullptr;
    // Seconds not yet used by decisions; kept in double so that one second
    // always makes exactly 60 of them.
    double stepTime = 0;

private:
    int step();
    // Index into Places of the block at (x, row), or -1.
    int placeAt(int x, int row) const;
    // True when face `face` of the block at `place` lies against a
    // neighbour at the same height, so neither of them shows it.
    bool faceIsShared(const LogoBlock& place, int face) const;
    void drawBatch(const QuadMesh& block);

    const Settings& m_settings;
    // Places by map cell (x + row * mapWidth), -1 for an empty cell.
    std::vector<int> m_placeByCell;
    // The faces of one frame, reused so drawing allocates nothing.
    std::vector<Vertex> m_batch;
};

} // namespace lumbra::inline scene
