// make_data_pictures <Lumbra_Data folder>: draws the data folder's own
// pictures from nothing but code, so the saver looks right without the
// game and ships none of the game's artwork:
//   Images/terrain.png                16 x 16 tiles of 16 pixels in the game's tile layout
//   Images/Minecraft_Logo_Default.png the logo block map (black pixels become blocks)
//   Images/pack.png                   the default look's icon
//   Backgrounds/Menu.png              a dark, blocky menu backdrop
//   Images/ConfigBanner.png           the settings dialog's banner
//   Images/Preview*.png               the preview window's title bar: strip, icon, full view, close
#include "game_folder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

using namespace lumbra;


namespace
{

// Repeatable value noise in [0, 1).
double Noise(int x, int y, std::uint32_t seed)
{
    // Each input has its own odd multiplier, so swapping x and y or changing the seed gives
    // another value. Unsigned arithmetic wraps on overflow, which makes the result the same on
    // every run and machine.
    std::uint32_t h = seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    // Shifts and multiplications in turn spread each input bit over the word; without them
    // neighbouring pixels would get related values.
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The low 24 bits over 2 to the power 24: the largest result is just under 1, so
    // int(Noise(...) * 3) gives 0, 1 or 2 and never 3.
    return (h & 0xFFFFFF) / double(0x1000000);
}

std::uint8_t Clamp(double v)
{
    // Clamped before the cast, since converting a double outside the byte's range is undefined.
    // Fractions are cut off: 156.25 becomes 156.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0, 255.0));
}

Rgba Shade(Rgba c, double factor)
{
    // Alpha is kept, so a translucent colour stays as translucent. Factors above 1 brighten up to
    // the limit: 250 * 1.25 is 312.5 and ends as 255.
    return Rgba{Clamp(c.R * factor), Clamp(c.G * factor), Clamp(c.B * factor), c.A};
}

Rgba Mix(Rgba a, Rgba b, double t)
{
    // Alpha is blended as well. t 0 gives a and t 1 gives b; halfway between 86 and 44 is 65.
    return Rgba{Clamp(a.R + (b.R - a.R) * t), Clamp(a.G + (b.G - a.G) * t), Clamp(a.B + (b.B - a.B) * t),
                 Clamp(a.A + (b.A - a.A) * t)};
}

// Fully transparent, used for the holes in tiles and the empty ground of icons.
constexpr Rgba Clear{0, 0, 0, 0};
// Only nearly black; the logo map writes 0, 0, 0 itself instead.
constexpr Rgba Black{20, 20, 20, 255};
constexpr Rgba White{255, 255, 255, 255};

using TilePainter = std::function<Rgba(int x, int y)>;

// The sheet being drawn, with a note of which tiles have been painted, so that MakeTerrain can
// fill the rest at the end.
class Terrain
{
public:
    // 16 tiles of 16 pixels make 256 each way; the sheet starts transparent.
    Terrain() : Sheet(256, 256, Clear) {}
    // Calls paint once for each pixel with coordinates from 0 to 15 inside the tile. Tile (3, 1)
    // covers the sheet from (48, 16) to (63, 31). Both c and r must lie in 0 to 15, as nothing
    // checks them; painting a tile again replaces it.
    void Tile(int c, int r, const TilePainter& paint)
    {
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                Sheet.At(16 * c + x, 16 * r + y) = paint(x, y);
        // Row first here, though the parameters come column first; IsDone uses the same order.
        Done[r][c] = true;
    }
    bool IsDone(int c, int r) const { return Done[r][c]; }
    TestPicture Sheet;

private:
    bool Done[16][16] = {};
};

// Building blocks of the tiles.
TilePainter Speckle(Rgba base, double spread, std::uint32_t seed)
{
    // The brightness is centred on 1: a spread of 0.3 gives factors from 0.85 to just under 1.15.
    // The painter captures by value because it outlives this call.
    return [=](int x, int y) { return Shade(base, 1.0 - spread / 2 + spread * Noise(x, y, seed)); };
}

TilePainter Stone(std::uint32_t seed)
{
    return [=](int x, int y) {
        double n = Noise(x, y, seed);
        // Whole-number division gives 3 x 2 pixels the same noise, so about a fifth of these
        // patches come out darker as a whole.
        double blob = Noise(x / 3, y / 2, seed + 7);
        return Shade(Rgba{125, 125, 125, 255}, 0.85 + 0.2 * n - (blob > 0.8 ? 0.15 : 0.0));
    };
}

TilePainter Ore(Rgba ore, std::uint32_t seed)
{
    // The same seed as the plain stone tile at (1, 0), so ore and stone blocks match pixel for
    // pixel outside the spots.
    TilePainter stone = Stone(1);
    return [=](int x, int y) {
        // Spots are 2 x 2 cells, about 22 in 100 of them. The outermost pixels stay stone, so no
        // spot is cut off at a block's edge.
        bool spot = Noise(x / 2, y / 2, seed) > 0.78 && x > 0 && y > 0 && x < 15 && y < 15;
        return spot ? Shade(ore, 0.8 + 0.3 * Noise(x, y, seed + 1)) : stone(x, y);
    };
}

TilePainter MetalBlock(Rgba base)
{
    return [=](int x, int y) {
        // The light edge is tested first and so wins the corners (15, 0) and (0, 15) that it
        // shares with the dark edge.
        if (x == 0 || y == 0)
            return Shade(base, 1.25);
        if (x == 15 || y == 15)
            return Shade(base, 0.7);
        // The extra 0.1 falls on every seventh diagonal and gives a faint sheen.
        return Shade(base, 0.95 + 0.1 * Noise(x, y, 3) + ((x + y) % 7 == 0 ? 0.1 : 0.0));
    };
}

TilePainter Wool(Rgba base)
{
    return [=](int x, int y) {
        // The seed is fixed, so all wool colours share one weave. The darker pixels move by two in
        // each row: x 0, 4, 8, 12 in row 0 and x 2, 6, 10, 14 in row 1.
        return Shade(base, 0.9 + 0.12 * Noise(x, y, 11) - ((x + 2 * y) % 4 == 0 ? 0.06 : 0));
    };
}

TilePainter Cobble(Rgba base, std::uint32_t seed)
{
    return [=](int x, int y) {
        // Stones are cells of a jittered grid; the gaps between them are dark.
        int cx = (x + int(Noise(y / 4, 0, seed) * 3)) / 5, cy = (y + int(Noise(0, x / 4, seed) * 3)) / 5;
        // The grid is shifted by 0 to 2 pixels, the same for four rows or four columns at a time.
        // With a shift of 1 the upright gaps fall at x 4, 9 and 14. These must be the same shifts
        // as for cx and cy, or the gaps would not lie between the stones.
        bool gap = ((x + int(Noise(y / 4, 0, seed) * 3)) % 5 == 0) ||
                   ((y + int(Noise(0, x / 4, seed) * 3)) % 5 == 0);
        if (gap)
            return Shade(base, 0.45);
        // The noise of (cx, cy) gives each stone one brightness; the finer noise adds grain within
        // it.
        return Shade(base, 0.8 + 0.35 * Noise(cx, cy, seed + 2) + 0.1 * Noise(x, y, seed + 3));
    };
}

TilePainter Planks(Rgba base)
{
    return [=](int x, int y) {
        // Four boards of three rows, each with a dark line below it at y 3, 7, 11 and 15.
        if (y % 4 == 3)
            return Shade(base, 0.6);
        // The joints alternate: x 4 in boards 0 and 2, x 11 in boards 1 and 3.
        int seam = (y / 4) % 2 == 0 ? 4 : 11;
        if (x == seam)
            return Shade(base, 0.7);
        // Dividing only x stretches the noise along the board into grain.
        return Shade(base, 0.9 + 0.15 * Noise(x / 3, y, 21));
    };
}

TilePainter Bricks()
{
    return [](int x, int y) {
        Rgba brick{150, 75, 60, 255}, mortar{180, 170, 160, 255};
        int row = y / 4;
        // Odd courses move by half a brick: mortar stands at x 7 and 15 in even courses and at x 3
        // and 11 in odd ones. Bricks are 8 wide and courses 4 high, so the pattern carries on from
        // one block to the next.
        int offset = row % 2 == 0 ? 0 : 4;
        if (y % 4 == 3 || (x + offset) % 8 == 7)
            return Shade(mortar, 0.9 + 0.1 * Noise(x, y, 5));
        return Shade(brick, 0.85 + 0.25 * Noise(x, y, 6));
    };
}

TilePainter LogSide(Rgba bark)
{
    return [=](int x, int y) {
        // Dark grooves run down x 1, 5, 9 and 13; dividing y by 3 stretches the grain along the
        // trunk.
        return Shade(bark, (x % 4 == 1 ? 0.7 : 1.0) * (0.85 + 0.25 * Noise(x, y / 3, 8)));
    };
}

TilePainter LogTop(Rgba bark, Rgba wood)
{
    return [=](int x, int y) {
        if (x == 0 || y == 0 || x == 15 || y == 15)
            return bark;
        // Square rings around the centre, which lies between pixels 7 and 8; doubling the
        // coordinates keeps that half in whole numbers. x 7 and 8 give ring 0, x 4 gives 3 and x 1
        // gives 6, and rings 0, 3 and 6 are the dark ones.
        int ring = std::max(std::abs(2 * x - 15), std::abs(2 * y - 15)) / 2;
        return Shade(wood, ring % 3 == 0 ? 0.78 : 0.95 + 0.08 * Noise(x, y, 9));
    };
}

TilePainter Leaves(std::uint32_t seed, bool holes)
{
    return [=](int x, int y) {
        // The seed decides the holes and seed + 1 the shading, so the two leaf tiles, both with
        // seed 41, differ only in their holes.
        double n = Noise(x, y, seed);
        if (holes && n > 0.82)
            return Clear;
        // Grey: the scene tints it green when drawing.
        return Shade(Rgba{150, 150, 150, 255}, 0.6 + 0.5 * Noise(x / 2, y / 2, seed + 1));
    };
}

TilePainter Glass()
{
    return [](int x, int y) {
        if (x == 0 || y == 0 || x == 15 || y == 15)
            return Rgba{220, 235, 240, 255};
        // Glints on the pane: a short diagonal from (4, 1) to (7, 4), a lower one from (4, 10) to
        // (8, 14), and the single pixel (3, 2).
        if ((x == y + 3 && x < 8) || (x == y - 6 && y > 9) || (x == 3 && y == 2))
            return Rgba{245, 250, 255, 255};
        return Clear;
    };
}

TilePainter Flower(Rgba blossom, Rgba centre)
{
    return [=](int x, int y) {
        // The stem is tested before the blossom and so stays in front of it at (7, 7), which lies
        // within the blossom's radius.
        if (x == 7 && y >= 7)
            return Rgba{40, 120, 30, 255};
        if ((y == 11 && (x == 6 || x == 5)) || (y == 10 && x == 8))
            return Rgba{50, 140, 40, 255};
        int dx = x - 7, dy = y - 5;
        // Around (7, 5), a squared distance up to 2 is a 3 x 3 centre; up to 6 adds the pixels two
        // steps away, without the corners.
        if (dx * dx + dy * dy <= 2)
            return centre;
        if (dx * dx + dy * dy <= 6)
            return blossom;
        return Clear;
    };
}

// part is 0 for the side and 1 for the top; 2, used for the bottom, falls through to plain red.
TilePainter Tnt(int part)
{
    return [=](int x, int y) {
        Rgba red{200, 50, 35, 255};
        if (part == 0) { // side: red with a white band carrying dark marks
            if (y >= 5 && y <= 10) {
                // Three marks on rows 6 to 9, the outer two a bar over an upright: x 2 to 4 on row
                // 6 with x 3 below it, and x 11 to 13 with x 12.
                bool mark = y >= 6 && y <= 9 &&
                            ((x >= 2 && x <= 4 && (y == 6 || x == 3)) ||
                             (x >= 6 && x <= 9 && (x == 6 || x == 9 || (y == 6 && x == 7))) ||
                             (x >= 11 && x <= 13 && (y == 6 || x == 12)));
                return mark ? Black : Shade(White, 0.9 + 0.1 * Noise(x, y, 4));
            }
            return Shade(red, x % 4 == 3 ? 0.7 : 0.95 + 0.1 * Noise(x, y, 5));
        }
        if (part == 1) { // top: fuse in the middle
            int dx = x - 7, dy = y - 7;
            if (dx * dx + dy * dy <= 4)
                return Rgba{60, 50, 40, 255};
        }
        // Adding part to the seed keeps top and bottom from showing the same grain.
        return Shade(red, 0.85 + 0.2 * Noise(x, y, 6 + part));
    };
}

// part is 0 for the top and 2 for the face; 1 gives the plain ribbed side, which is also the
// ground the face is drawn on.
TilePainter Pumpkin(int part)
{
    return [=](int x, int y) {
        Rgba orange{215, 130, 25, 255};
        if (part == 0) { // top: stalk in the middle of ribs
            if (x >= 6 && x <= 9 && y >= 6 && y <= 9)
                return Rgba{90, 70, 30, 255};
            return Shade(orange, (x % 4 == 0 || y % 4 == 0) ? 0.75 : 1.0);
        }
        if (part == 2) { // face: eyes and a grin
            bool eye = y >= 4 && y <= 6 && ((x >= 3 && x <= 5) || (x >= 10 && x <= 12));
            // The lower row of the mouth leaves out x 6 and 9, which stand as teeth.
            bool mouth = (y == 10 && x >= 3 && x <= 12) || (y == 11 && x >= 4 && x <= 11 && x % 3 != 0);
            // The lit pumpkin at tile (8, 7) finds the face by this exact colour, so a change here
            // must be made there too.
            if (eye || mouth)
                return Rgba{40, 25, 10, 255};
        }
        return Shade(orange, (x % 4 == 0 ? 0.78 : 1.0) * (0.92 + 0.1 * Noise(x, y, 12)));
    };
}

TilePainter Bookshelf()
{
    TilePainter planks = Planks(Rgba{157, 128, 79, 255});
    return [=](int x, int y) {
        // Boards at the top, middle and bottom leave two shelves, rows 2 to 6 and 9 to 13, for
        // which y / 7 gives 0 and 1.
        if (y <= 1 || y >= 14 || y == 7 || y == 8)
            return planks(x, y);
        int book = x / 2;
        Rgba colours[] = {{150, 40, 40, 255}, {40, 80, 150, 255}, {60, 120, 50, 255}, {170, 140, 60, 255}};
        if (x % 2 == 1 && Noise(book, y / 7, 14) > 0.6)
            return Shade(colours[book % 4], 0.6);
        // Adding the shelf number moves the colours on by one, so the lower shelf does not repeat
        // the upper one.
        return Shade(colours[(book + y / 7) % 4], 0.9 + 0.1 * Noise(x, y, 15));
    };
}

TilePainter GrassSide(bool snowy)
{
    // The same spread and seed as the dirt tile at (2, 0), so the lower part matches a dirt block
    // beside it.
    TilePainter dirt = Speckle(Rgba{134, 96, 67, 255}, 0.3, 2);
    return [=](int x, int y) {
        // The fringe hangs 3 to 5 rows deep. It depends on x alone, so each column has one clean
        // edge between grass and dirt. Tile (6, 2) repeats this formula and seed to cover exactly
        // the same pixels.
        int edge = 3 + int(Noise(x, 0, 30) * 2.5);
        if (y < edge)
            return snowy ? Shade(White, 0.93 + 0.07 * Noise(x, y, 31))
                         : Shade(Rgba{100, 170, 60, 255}, 0.85 + 0.25 * Noise(x, y, 31));
        return dirt(x, y);
    };
}

TilePainter Ice()
{
    return [](int x, int y) {
        // Partly transparent; Shade keeps the alpha of 160, and the lighter cracks on every ninth
        // diagonal are a little denser.
        Rgba ice{140, 180, 250, 160};
        if ((x + y) % 9 == 0)
            return Rgba{200, 220, 255, 190};
        return Shade(ice, 0.95 + 0.08 * Noise(x, y, 17));
    };
}

// part is 0 for the top, 1 for the side and 2 for the bottom, which land in rows 11, 12 and 13 of
// column 0. Only the side has the two darker lines.
TilePainter Sandstone(int part)
{
    return [=](int x, int y) {
        Rgba sand{218, 210, 158, 255};
        if (part == 1 && (y == 3 || y == 12))
            return Shade(sand, 0.8);
        return Shade(sand, 0.92 + 0.12 * Noise(x, y, 40 + part));
    };
}

TilePainter Unknown()
{
    // Shown by block types whose tiles are missing: a plain framed grey.
    return [](int x, int y) {
        if (x == 0 || y == 0 || x == 15 || y == 15)
            return Rgba{70, 70, 70, 255};
        return Shade(Rgba{150, 150, 150, 255}, 0.95 + 0.1 * Noise(x, y, 99));
    };
}

// Paints the named tiles first and then fills the others. The positions are shared with the block
// type table that make_block_types writes: its Grass takes (3, 0), (0, 0) and (2, 0) from here, so
// a tile moved on one side must move on the other. All seeds are fixed, so each run draws the same
// sheet.
TestPicture MakeTerrain()
{
    Terrain t;
    // Static, so that the lambdas below with nothing in their brackets can still name it.
    static constexpr Rgba oak{157, 128, 79, 255};
    Rgba bark{102, 81, 50, 255}, spruceBark{60, 45, 28, 255}, birchBark{215, 215, 205, 255};
    // Row 0
    t.Tile(0, 0, Speckle(Rgba{150, 150, 150, 255}, 0.3, 1)); // grass top, tinted green when drawn
    t.Tile(1, 0, Stone(1));
    t.Tile(2, 0, Speckle(Rgba{134, 96, 67, 255}, 0.3, 2));
    t.Tile(3, 0, GrassSide(false));
    t.Tile(4, 0, Planks(oak));
    // Two dark rows across the middle make the side look like two slabs, one on the other.
    t.Tile(5, 0, [](int x, int y) {
        return y == 7 || y == 8 ? Rgba{110, 110, 110, 255}
                                : Shade(Rgba{165, 165, 165, 255}, 0.95 + 0.08 * Noise(x, y, 50));
    });
    t.Tile(6, 0, MetalBlock(Rgba{165, 165, 165, 255}));
    t.Tile(7, 0, Bricks());
    t.Tile(8, 0, Tnt(0));
    t.Tile(9, 0, Tnt(1));
    t.Tile(10, 0, Tnt(2));
    // Both diagonals and a cross through (8, 8), on a transparent ground.
    t.Tile(11, 0, [](int x, int y) {
        return (x == y || x + y == 15 || x == 8 || y == 8) ? Rgba{230, 230, 230, 200} : Clear;
    });
    t.Tile(12, 0, Flower(Rgba{210, 30, 30, 255}, Rgba{240, 200, 40, 255}));
    t.Tile(13, 0, Flower(Rgba{240, 220, 30, 255}, Rgba{220, 140, 20, 255}));
    t.Tile(15, 0, Flower(Rgba{60, 150, 40, 255}, Rgba{40, 110, 30, 255}));
    // Row 1
    t.Tile(0, 1, Cobble(Rgba{130, 130, 130, 255}, 3));
    // Factors from 0.3 to 1.2, a far wider range than the other stone tiles have, give the harsh
    // dark blotches.
    t.Tile(1, 1, [](int x, int y) { return Shade(Rgba{85, 85, 85, 255}, 0.3 + 0.9 * Noise(x, y, 18)); });
    t.Tile(2, 1, Speckle(Rgba{218, 210, 158, 255}, 0.15, 19));
    t.Tile(3, 1, [](int x, int y) {
        // The product of coarse and fine noise leans towards 0, so most grains stay near the
        // lowest factor of 0.8 and a few reach towards 1.4.
        return Shade(Rgba{135, 125, 120, 255}, 0.6 + 0.6 * Noise(x / 2, y / 2, 20) * Noise(x, y, 21) + 0.2);
    });
    t.Tile(4, 1, LogSide(bark));
    t.Tile(5, 1, LogTop(bark, Rgba{180, 145, 90, 255}));
    t.Tile(6, 1, MetalBlock(Rgba{220, 220, 220, 255}));
    t.Tile(7, 1, MetalBlock(Rgba{250, 210, 60, 255}));
    t.Tile(8, 1, MetalBlock(Rgba{100, 220, 215, 255}));
    t.Tile(9, 1, Planks(Rgba{160, 115, 50, 255}));
    t.Tile(10, 1, [](int x, int y) {
        return y == 5 ? Rgba{60, 40, 20, 255}
                      : Shade(Rgba{160, 115, 50, 255}, 0.9 + 0.15 * Noise(x, y, 22));
    });
    // The latch is tested first so that it covers the lid line, which runs at y 5 as on the side
    // tile (10, 1) and so meets it at the corners.
    t.Tile(11, 1, [](int x, int y) {
        return (y >= 4 && y <= 7 && x >= 7 && x <= 8)
                   ? Rgba{200, 200, 200, 255}
                   : (y == 5 ? Rgba{60, 40, 20, 255}
                             : Shade(Rgba{160, 115, 50, 255}, 0.9 + 0.15 * Noise(x, y, 23)));
    });
    t.Tile(12, 1, Flower(Rgba{200, 30, 30, 255}, Rgba{240, 240, 240, 255}));
    t.Tile(13, 1, Flower(Rgba{150, 110, 80, 255}, Rgba{120, 90, 60, 255}));
    t.Tile(15, 1, Unknown());
    // Row 2
    t.Tile(0, 2, Ore(Rgba{250, 220, 80, 255}, 24));
    t.Tile(1, 2, Ore(Rgba{215, 175, 145, 255}, 25));
    t.Tile(2, 2, Ore(Rgba{40, 40, 40, 255}, 26));
    t.Tile(3, 2, Bookshelf());
    // Moss over the same base colour and seed as the cobblestone at (0, 1), so the stones between
    // the patches are the same ones.
    t.Tile(4, 2, [](int x, int y) {
        TilePainter cobble = Cobble(Rgba{130, 130, 130, 255}, 3);
        return Noise(x / 2, y / 2, 27) > 0.6 ? Shade(Rgba{70, 120, 60, 255}, 0.9 + 0.2 * Noise(x, y, 28))
                                             : cobble(x, y);
    });
    t.Tile(5, 2, Speckle(Rgba{25, 20, 40, 255}, 0.8, 29));
    // Only the fringe of GrassSide, in grey and with the rest transparent; it has the same depth
    // in every column, so it fits over tile (3, 0).
    t.Tile(6, 2, [](int x, int y) {
        int edge = 3 + int(Noise(x, 0, 30) * 2.5);
        return y < edge ? Shade(Rgba{150, 150, 150, 255}, 0.9 + 0.2 * Noise(x, y, 31)) : Clear;
    });
    t.Tile(7, 2, [](int x, int y) {
        return (y > 4 && (x * 7 + y) % 5 == 0) ? Shade(Rgba{150, 150, 150, 255}, 0.9 + 0.2 * Noise(x, y, 32))
                                               : Clear;
    });
    t.Tile(11, 2, [](int x, int y) {
        return (x % 5 == 0 || y % 5 == 0) ? Rgba{90, 65, 40, 255}
                                          : Shade(Rgba{170, 125, 75, 255}, 0.9 + 0.15 * Noise(x, y, 33));
    });
    // The opening lies on the same cobble, seed 34, as the side tile (13, 2), so the front and the
    // sides belong together.
    t.Tile(12, 2, [](int x, int y) {
        return (x >= 4 && x <= 11 && y >= 8 && y <= 12) ? Rgba{30, 30, 30, 255}
                                                        : Cobble(Rgba{120, 120, 120, 255}, 34)(x, y);
    });
    t.Tile(13, 2, Cobble(Rgba{120, 120, 120, 255}, 34));
    t.Tile(14, 2, [](int x, int y) {
        int dx = x - 7, dy = y - 7;
        return dx * dx + dy * dy <= 6 ? Rgba{30, 30, 30, 255} : Cobble(Rgba{120, 120, 120, 255}, 35)(x, y);
    });
    // Row 3
    t.Tile(0, 3, [](int x, int y) {
        return Noise(x, y, 36) > 0.85 ? Rgba{150, 140, 40, 255}
                                      : Shade(Rgba{200, 190, 70, 255}, 0.9 + 0.15 * Noise(x, y, 37));
    });
    t.Tile(1, 3, Glass());
    t.Tile(2, 3, Ore(Rgba{110, 230, 225, 255}, 38));
    t.Tile(3, 3, Ore(Rgba{200, 20, 20, 255}, 39));
    t.Tile(4, 3, Leaves(41, true));
    t.Tile(5, 3, Leaves(41, false));
    // Two courses of large bricks, 8 rows each: the upright joint is at x 15 in the upper course
    // and at x 7 in the lower.
    t.Tile(6, 3, [](int x, int y) {
        int offset = (y / 8) % 2 == 0 ? 0 : 8;
        return (y % 8 == 7 || (x + offset) % 16 == 15)
                   ? Rgba{80, 80, 80, 255}
                   : Shade(Rgba{125, 125, 125, 255}, 0.9 + 0.12 * Noise(x, y, 42));
    });
    t.Tile(7, 3, [](int x, int y) { return (y > 6 && (x + y) % 4 == 0) ? Rgba{130, 95, 50, 255} : Clear; });
    // A tuft that widens downwards: the half width is (y - 3) / 3, so 0 at y 4 and 4 at y 15.
    // Every second pixel is left out to let the ground show through.
    t.Tile(8, 3, [](int x, int y) {
        return (y > 3 && std::abs(x - 7) <= (y - 3) / 3 && (x + y) % 2 == 0)
                   ? Shade(Rgba{150, 150, 150, 255}, 0.9 + 0.2 * Noise(x, y, 43))
                   : Clear;
    });
    // The three darker rows at the top are the same as in tile (12, 3), so the edge runs round the
    // block.
    t.Tile(11, 3, [](int x, int y) { return y < 3 ? Rgba{110, 80, 45, 255} : Planks(oak)(x, y); });
    t.Tile(12, 3, [](int x, int y) {
        return y < 3 ? Rgba{110, 80, 45, 255}
                     : ((x >= 4 && x <= 11 && y >= 6 && y <= 10) ? Rgba{140, 140, 140, 255}
                                                                 : Planks(oak)(x, y));
    });
    // The same opening and cobble as in tile (12, 2) with a glowing colour inside, so the two can
    // change places without the stones moving.
    t.Tile(13, 3, [](int x, int y) {
        return (x >= 4 && x <= 11 && y >= 8 && y <= 12) ? Rgba{240, 170, 40, 255}
                                                        : Cobble(Rgba{120, 120, 120, 255}, 34)(x, y);
    });
    t.Tile(14, 3, Stone(44));
    // Row 4
    t.Tile(0, 4, Wool(Rgba{230, 230, 230, 255}));
    // A cage: solid bars on every fourth row and column, and between them thin translucent
    // diagonals with holes to see through.
    t.Tile(1, 4, [](int x, int y) {
        return (x % 4 == 0 || y % 4 == 0) ? Rgba{30, 40, 60, 255}
                                          : ((x + y) % 3 == 0 ? Rgba{40, 60, 90, 200} : Clear);
    });
    t.Tile(2, 4, Speckle(Rgba{245, 250, 250, 255}, 0.08, 45));
    t.Tile(3, 4, Ice());
    t.Tile(4, 4, GrassSide(true));
    t.Tile(5, 4, [](int x, int y) {
        return (x == 0 || y == 0 || x == 15 || y == 15)
                   ? Rgba{20, 90, 30, 255}
                   : Shade(Rgba{60, 140, 50, 255}, 0.9 + 0.15 * Noise(x, y, 46));
    });
    // The first and last columns are transparent, which makes the side narrower than a full block.
    t.Tile(6, 4, [](int x, int y) {
        return (x == 0 || x == 15)
                   ? Clear
                   : (x % 4 == 2 ? Rgba{25, 90, 30, 255}
                                 : Shade(Rgba{60, 140, 50, 255}, 0.9 + 0.15 * Noise(x, y, 47)));
    });
    t.Tile(7, 4, Speckle(Rgba{150, 190, 110, 255}, 0.15, 48));
    t.Tile(8, 4, Speckle(Rgba{160, 165, 180, 255}, 0.1, 49));
    t.Tile(9, 4, [](int x, int y) {
        return (x % 5 == 2 || x % 5 == 3) ? Shade(Rgba{140, 200, 100, 255}, y % 5 == 0 ? 0.75 : 1.0) : Clear;
    });
    t.Tile(10, 4, [](int x, int y) {
        return (x == 0 || y == 0 || x == 15 || y == 15)
                   ? Rgba{70, 45, 30, 255}
                   : Shade(Rgba{120, 80, 55, 255}, 0.9 + 0.15 * Noise(x, y, 50));
    });
    // A disc of radius 4 around (7, 7), on the same wood colour as the side tile (10, 4).
    t.Tile(11, 4, [](int x, int y) {
        int dx = x - 7, dy = y - 7;
        return (dx * dx + dy * dy <= 16) ? Rgba{30, 30, 30, 255}
                                         : Shade(Rgba{120, 80, 55, 255}, 0.9 + 0.15 * Noise(x, y, 51));
    });
    // Row 5
    t.Tile(0, 5, [](int x, int y) {
        // The stick is tested first; the second test, y from 4, would otherwise colour the stick
        // as flame too. Only rows 4 and 5 are left to it.
        return (x >= 7 && x <= 8 && y >= 6)
                   ? Rgba{110, 80, 45, 255}
                   : ((x >= 7 && x <= 8 && y >= 4) ? Rgba{255, 220, 90, 255} : Clear);
    });
    t.Tile(3, 5, [](int x, int y) {
        // Rails at x 2 and 13, rungs at y 1, 5, 9 and 13; the limits on x keep the rungs from
        // sticking out past the rails.
        return (x == 2 || x == 13 || y % 4 == 1) && x >= 2 && x <= 13 ? Rgba{130, 100, 60, 255} : Clear;
    });
    t.Tile(6, 5, [](int x, int y) {
        return Shade(Rgba{80, 50, 30, 255}, y % 4 == 0 ? 0.7 : 0.9 + 0.15 * Noise(x, y, 52));
    });
    t.Tile(7, 5, [](int x, int y) {
        return Shade(Rgba{140, 100, 65, 255}, y % 4 == 0 ? 0.75 : 0.9 + 0.15 * Noise(x, y, 53));
    });
    // Row 6
    t.Tile(4, 6, [](int x, int y) {
        return Noise(x / 2, y / 2, 54) > 0.6
                   ? Rgba{80, 120, 60, 255}
                   : Shade(Rgba{125, 125, 125, 255}, (y % 8 == 7 || x % 16 == 15) ? 0.6 : 0.95);
    });
    t.Tile(5, 6, [](int x, int y) {
        // A crack that moves one pixel to the right every two rows, from x 4 at the top to x 11 at
        // the bottom.
        return (x == y / 2 + 4 || y % 8 == 7)
                   ? Rgba{70, 70, 70, 255}
                   : Shade(Rgba{125, 125, 125, 255}, 0.9 + 0.12 * Noise(x, y, 55));
    });
    t.Tile(6, 6, Pumpkin(0));
    t.Tile(7, 6, Speckle(Rgba{110, 45, 45, 255}, 0.5, 56));
    t.Tile(8, 6, Speckle(Rgba{85, 65, 50, 255}, 0.5, 57));
    t.Tile(9, 6, [](int x, int y) {
        // Two flat colours in 2 x 2 cells, without shading, so the light patches stay fully
        // bright.
        return Noise(x / 2, y / 2, 58) > 0.5 ? Rgba{250, 220, 130, 255} : Rgba{170, 120, 60, 255};
    });
    // Row 7
    t.Tile(1, 7, Wool(Rgba{30, 30, 30, 255}));
    t.Tile(2, 7, Wool(Rgba{70, 70, 70, 255}));
    t.Tile(4, 7, LogSide(spruceBark));
    t.Tile(5, 7, LogSide(birchBark));
    t.Tile(6, 7, Pumpkin(1));
    t.Tile(7, 7, Pumpkin(2));
    t.Tile(8, 7, [](int x, int y) {
        Rgba p = Pumpkin(2)(x, y);
        // Takes the finished face tile and swaps just the colour of eyes and mouth, so both
        // pumpkins have the same face. The comparison is exact, which works because Pumpkin
        // returns that colour unshaded.
        return p == Rgba{40, 25, 10, 255} ? Rgba{255, 220, 60, 255} : p;
    });
    // Wool colours, two per row in columns 1 and 2.
    const Rgba wools[7][2] = {
        {{160, 40, 40, 255}, {230, 150, 170, 255}},  {{55, 75, 30, 255}, {70, 190, 60, 255}},
        {{85, 55, 30, 255}, {200, 190, 40, 255}},    {{40, 55, 140, 255}, {110, 140, 210, 255}},
        {{130, 55, 190, 255}, {190, 75, 200, 255}},  {{45, 115, 140, 255}, {230, 125, 60, 255}},
        {{155, 160, 160, 255}, {155, 160, 160, 255}}};
    // Pair i goes to row 8 + i: pair 0 puts red at (1, 8) and pink at (2, 8), pair 5 fills row 13.
    for (int i = 0; i < 6; ++i) {
        t.Tile(1, 8 + i, Wool(wools[i][0]));
        t.Tile(2, 8 + i, Wool(wools[i][1]));
    }
    t.Tile(1, 14, Wool(wools[6][0]));
    // Column 0 of rows 9 to 13: lapis block and ore, sandstone.
    t.Tile(0, 9, MetalBlock(Rgba{35, 70, 160, 255}));
    t.Tile(0, 10, Ore(Rgba{30, 60, 170, 255}, 59));
    t.Tile(0, 11, Sandstone(0));
    t.Tile(0, 12, Sandstone(1));
    t.Tile(0, 13, Sandstone(2));
    // Every other tile gets a quiet texture of its own, so that no block type
    // draws invisible.
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 16; ++c)
            if (!t.IsDone(c, r))
                t.Tile(c, r,
                       Speckle(Mix(Rgba{120, 115, 110, 255}, Rgba{90, 100, 120, 255}, (c + r) / 30.0), 0.2,
                               static_cast<std::uint32_t>(200 + 16 * r + c)));
    // All 256 tiles are painted by now. The fill blends from a warm to a cool grey, reaching it at
    // (15, 15) where (c + r) / 30 is 1, and its seeds run from 200 up, a different one for each
    // tile.
    return t.Sheet;
}

// 5 x 7 glyphs of the letters of the logo, '#' for a block.
const char* const Glyphs[][7] = {
    {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}, // L
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}, // U
    {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}, // M
    {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}, // B
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}, // R
    {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}, // A
};

TestPicture MakeLogo()
{
    // Black pixels become blocks; everything else must be another colour
    // (transparent black would count as black), so the ground is white.
    const int letters = 6, glyph = 5, gap = 2, margin = 1;
    // 2 + 30 + 10 = 42 pixels wide and 7 + 2 = 9 high. Letter l starts at x 1 + 7 * l, so the last
    // one covers x 36 to 40 and leaves the margin at 41.
    TestPicture logo(2 * margin + letters * glyph + (letters - 1) * gap, 7 + 2 * margin, White);
    for (int l = 0; l < letters; ++l)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < glyph; ++x)
                if (Glyphs[l][y][x] == '#')
                    logo.At(margin + l * (glyph + gap) + x, margin + y) = Rgba{0, 0, 0, 255};
    return logo;
}

TestPicture MakePackIcon()
{
    // A grass block seen from the front: grass band over dirt, with a frame.
    TestPicture icon(64, 64, Clear);
    TilePainter side = GrassSide(false);
    // The 56 pixels inside the border show 16 texels: x 4 gives 0 and x 59 gives 55 * 16 / 56 =
    // 15, so the painter is never asked for a pixel outside its tile.
    for (int y = 4; y < 60; ++y)
        for (int x = 4; x < 60; ++x)
            icon.At(x, y) = side((x - 4) * 16 / 56, (y - 4) * 16 / 56);
    // Drawn after the block, as the frame takes over its outermost pixels, 4 and 59.
    for (int i = 4; i < 60; ++i) {
        icon.At(i, 4) = icon.At(i, 59) = icon.At(4, i) = icon.At(59, i) = Rgba{30, 30, 30, 255};
    }
    return icon;
}

TestPicture MakeMenuBackground()
{
    // Dark dirt blocks of 32 pixels (16-pixel tiles shown at double size).
    TestPicture picture(256, 256);
    TilePainter dirt = Speckle(Rgba{134, 96, 67, 255}, 0.35, 2);
    // Halving shows each texel as 2 x 2 pixels, and a tile repeats every 32. Eight fit into 256,
    // so the picture also joins up with itself when laid side by side.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            picture.At(x, y) = Shade(dirt((x / 2) % 16, (y / 2) % 16), 0.3);
    return picture;
}

TestPicture MakeConfigBanner()
{
    // Night sky over a row of grass blocks; the lower part is darkened so
    // the dialog's labels over it stay readable; the name in block letters.
    const int width = 618, height = 159;
    // The layers go on from back to front: sky, stars, ground, darkening, letters. Each one
    // overwrites what lies beneath, so the order matters.
    TestPicture banner(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            banner.At(x, y) = Mix(Rgba{14, 22, 48, 255}, Rgba{58, 92, 140, 255}, y / double(height));
    // Rows 1 and 2 of one noise field give a star's two coordinates. Stars lie in rows 0 to 69,
    // and the ground drawn next hides those that fall behind it.
    for (int i = 0; i < 60; ++i) {
        const int x = static_cast<int>(Noise(i, 1, 7) * width), y = static_cast<int>(Noise(i, 2, 7) * 70);
        banner.At(x, y) = Rgba{230, 230, 210, 255};
    }
    TilePainter grass = GrassSide(false);
    TilePainter dirt = Speckle(Rgba{134, 96, 67, 255}, 0.35, 5);
    // 39 columns: the last starts at x 608 and is cut to 10 pixels by the std::min below, as the
    // width is no multiple of 16.
    for (int column = 0; column * 16 < width; ++column) {
        // Three columns in a row share a height. The ground starts at y 60, 76 or 92, whole blocks
        // apart.
        const int top = 60 + static_cast<int>(Noise(column / 3, 0, 11) * 3) * 16;
        for (int y = top; y < height; ++y)
            for (int x = column * 16; x < std::min(width, column * 16 + 16); ++x)
                banner.At(x, y) = y < top + 16 ? grass(x % 16, y - top) : dirt(x % 16, (y - top) % 16);
    }
    // Two steps, 0.6 for rows 92 to 99 and 0.3 below, soften the edge of the dark part. It starts
    // at the lowest ground level, so no sky is darkened.
    for (int y = 92; y < height; ++y)
        for (int x = 0; x < width; ++x)
            banner.At(x, y) = Shade(banner.At(x, y), y < 100 ? 0.6 : 0.3);
    const int cell = 5, glyph = 5, gap = 2;
    for (int l = 0; l < 6; ++l)
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < glyph; ++x)
                if (Glyphs[l][y][x] == '#') {
                    // Each glyph cell becomes a 5 x 5 block. Letter l starts at x 14 + 35 * l, and
                    // the last ends at x 213; the letters cover rows 12 to 46, clear of the
                    // ground.
                    const int left = 14 + (l * (glyph + gap) + x) * cell, top = 12 + y * cell;
                    banner.FillRect(left, top, cell, cell, Rgba{200, 200, 200, 255});
                    // A darker right and bottom edge inside each cell keeps neighbouring blocks
                    // apart to the eye.
                    banner.FillRect(left + cell - 1, top, 1, cell, Rgba{120, 120, 120, 255});
                    banner.FillRect(left, top + cell - 1, cell, 1, Rgba{120, 120, 120, 255});
                }
    return banner;
}

// The preview window's title bar, in its colour RGB(60, 98, 133).
TestPicture MakePreviewTitle()
{
    TestPicture strip(360, 25);
    // Dividing by 24, the last row's number, makes the bottom row exactly the darker colour; the
    // middle row, y 12, comes out as 65, 102, 137.
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 360; ++x)
            strip.At(x, y) = Mix(Rgba{86, 130, 170, 255}, Rgba{44, 74, 104, 255}, y / 24.0);
    return strip;
}

TestPicture MakePreviewIcon()
{
    TestPicture icon(18, 25, Clear);
    TilePainter side = GrassSide(false);
    // Shrinks 16 texels to 12 pixels by leaving out every fourth: x 0, 1, 2, 3 read texels 0, 1,
    // 2, 4. The icon is as high as the title strip, 25, with the block at rows 6 to 17.
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x)
            icon.At(3 + x, 6 + y) = side(x * 16 / 12, y * 16 / 12);
    return icon;
}

TestPicture MakePreviewFullView()
{
    TestPicture picture(20, 25, Clear);
    // A 12 x 12 outline from (4, 6) to (15, 17); the second white row at y 7 thickens its top edge
    // like a window's title bar.
    for (int i = 0; i < 12; ++i) {
        picture.At(4 + i, 6) = picture.At(4 + i, 17) = White;
        picture.At(4, 6 + i) = picture.At(15, 6 + i) = White;
        picture.At(4 + i, 7) = White;
    }
    return picture;
}

TestPicture MakePreviewClose()
{
    TestPicture picture(20, 25, Clear);
    // Two crossing diagonals over rows 7 to 16. Each is drawn again one pixel to the right, so the
    // strokes are two pixels wide.
    for (int i = 0; i < 10; ++i) {
        picture.At(5 + i, 7 + i) = picture.At(14 - i, 7 + i) = White;
        picture.At(6 + i, 7 + i) = picture.At(15 - i, 7 + i) = White;
    }
    return picture;
}

} // namespace

// Exit status 0 means that all the pictures were written, 1 that one failed and 2 that the
// arguments were wrong.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_data_pictures <Lumbra_Data folder>\n");
        return 2;
    }
    std::string folder = argv[1];
    // The file names below are simply appended, so the folder has to end with a slash.
    if (folder.back() != '/')
        folder += '/';
    // The chain stops at the first picture that fails, and those after it are not drawn. The four
    // pictures written with false are opaque throughout; the other five have transparent pixels.
    bool ok = WritePng(folder + "Images/terrain.png", MakeTerrain()) &&
              WritePng(folder + "Images/Minecraft_Logo_Default.png", MakeLogo(), false) &&
              WritePng(folder + "Images/pack.png", MakePackIcon()) &&
              WritePng(folder + "Backgrounds/Menu.png", MakeMenuBackground(), false) &&
              WritePng(folder + "Images/ConfigBanner.png", MakeConfigBanner(), false) &&
              WritePng(folder + "Images/PreviewTitle.png", MakePreviewTitle(), false) &&
              WritePng(folder + "Images/PreviewIcon.png", MakePreviewIcon()) &&
              WritePng(folder + "Images/PreviewFullView.png", MakePreviewFullView()) &&
              WritePng(folder + "Images/PreviewClose.png", MakePreviewClose());
    if (!ok) {
        std::fprintf(stderr, "make_data_pictures: cannot write the pictures into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
