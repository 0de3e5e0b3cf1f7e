#include "scene/logo.h"

#include <GL/gl.h>
#include <algorithm>
#include <string>

#include "diag/error_log.h"
#include "platform/random.h"
#include "render/client_arrays.h"
#include "render/texture.h"
#include "scene/block.h"
#include "scene/cube_stuff.h"
#include "scene/mc_object.h"
#include "settings/settings.h"

namespace
{

constexpr double StepLength = 1.0 / 60.0;
// Rounding of the accumulated frame times must not cost a step.
constexpr double StepTolerance = 1e-9;
constexpr unsigned MaxMapSize = 255;
constexpr float CellSize = 16.0f;

// The neighbour each side face of a block touches, as (x, row) steps.
struct TFaceNeighbour {
    int Face;
    int StepX;
    int StepRow;
};
constexpr TFaceNeighbour SideNeighbours[] = {{0, 0, -1}, {1, 0, 1}, {4, -1, 0}, {5, 1, 0}};

} // namespace

TMC_Logo::TMC_Logo(const TOptions& settings, TOGL_Texture* texture) : Texture(texture), Settings(settings)
{
    Clear();
}

TMC_Logo::~TMC_Logo()
{
    if (Texture)
        Texture->Release();
}

void TMC_Logo::Clear()
{
    Places.clear();
    PlaceByCell.clear();
    StartHeight = 0;
    MapWidth = 0;
    MapHeight = 0;
    StepTime = 0;
}

void TMC_Logo::LoadFromBitmap(FIBITMAP* bitmap, float startHeight)
{
    Clear();
    StartHeight = startHeight;
    if (!bitmap)
        return;
    const unsigned width = FreeImage_GetWidth(bitmap);
    const unsigned height = FreeImage_GetHeight(bitmap);
    if (width == 0 || height == 0)
        return;
    // Any depth or palette: read the colours from a 32-bit copy.
    FIBITMAP* pixels = FreeImage_ConvertTo32Bits(bitmap);
    if (!pixels) {
        AddToErrorLog("Unable to read the logo block map", false);
        return;
    }
    const unsigned usedWidth = std::min(width, MaxMapSize);
    const unsigned usedHeight = std::min(height, MaxMapSize);
    if (usedWidth != width || usedHeight != height)
        AddToErrorLog("Logo block map of " + std::to_string(width) + " x " + std::to_string(height) +
                          " pixels is larger than 255 x 255, only its top left 255 x 255 pixels are used",
                      false);
    MapWidth = static_cast<std::uint8_t>(usedWidth);
    MapHeight = static_cast<std::uint8_t>(usedHeight);
    // FreeImage keeps rows bottom first; a crop keeps the top rows.
    const unsigned skippedBottomRows = height - usedHeight;
    for (unsigned x = 0; x < usedWidth; ++x) {
        for (unsigned y = 0; y < usedHeight; ++y) {
            const BYTE* pixel =
                FreeImage_GetScanLine(pixels, static_cast<int>(skippedBottomRows + y)) + 4 * x;
            if (pixel[FI_RGBA_RED] != 0 || pixel[FI_RGBA_GREEN] != 0 || pixel[FI_RGBA_BLUE] != 0)
                continue;
            TLogoPlace place;
            place.X = static_cast<std::uint8_t>(x);
            place.Row = static_cast<std::uint8_t>(usedHeight - 1 - y);
            place.Height = StartHeight;
            place.Falling = false;
            Places.push_back(place);
        }
    }
    FreeImage_Unload(pixels);
    PlaceByCell.assign(static_cast<std::size_t>(MapWidth) * MapHeight, -1);
    for (std::size_t i = 0; i < Places.size(); ++i)
        PlaceByCell[Places[i].X + static_cast<std::size_t>(Places[i].Row) * MapWidth] = static_cast<int>(i);
}

int TMC_Logo::PlaceAt(int x, int row) const
{
    if (x < 0 || row < 0 || x >= MapWidth || row >= MapHeight || PlaceByCell.empty())
        return -1;
    return PlaceByCell[static_cast<std::size_t>(x) + static_cast<std::size_t>(row) * MapWidth];
}

bool TMC_Logo::FaceIsShared(const TLogoPlace& place, int face) const
{
    for (const TFaceNeighbour& side : SideNeighbours) {
        if (side.Face != face)
            continue;
        const int neighbour = PlaceAt(place.X + side.StepX, place.Row + side.StepRow);
        return neighbour >= 0 && Places[static_cast<std::size_t>(neighbour)].Height == place.Height;
    }
    return false;
}

void TMC_Logo::DrawBatch(const TMC_Object& block)
{
    // A block that could show its inside through a see-through texel keeps every face.
    const auto* cube = dynamic_cast<const TNMC_Block*>(&block);
    const bool dropShared = cube && cube->HidesItsBackFaces() && cube->Faces.size() == static_cast<std::size_t>(CubeFaceCount) &&
                            cube->Size.X == CellSize && cube->Size.Z == CellSize;
    Batch.clear();
    for (const TLogoPlace& place : Places) {
        const TVector3f offset{CellSize * place.X, place.Height, CellSize * place.Row};
        for (std::size_t f = 0; f < block.Faces.size(); ++f) {
            if (dropShared && FaceIsShared(place, static_cast<int>(f)))
                continue;
            for (TMC_Vertex vertex : block.Faces[f]) {
                vertex.Position.X += offset.X;
                vertex.Position.Y += offset.Y;
                vertex.Position.Z += offset.Z;
                Batch.push_back(vertex);
            }
        }
    }
    if (Batch.empty())
        return;
    if (block.Texture)
        block.Texture->Bind(GL_TEXTURE_2D, -1);
    const GLsizei stride = sizeof(TMC_Vertex);
    const TClientArrays arrays(TClientArrays::WithColours);
    glColorPointer(3, GL_FLOAT, stride, &Batch.front().Colour);
    glVertexPointer(3, GL_FLOAT, stride, &Batch.front().Position);
    glTexCoordPointer(2, GL_FLOAT, stride, &Batch.front().UV);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(Batch.size()));
}

void TMC_Logo::Reset()
{
    if (MapWidth == 0)
        return;
    for (TLogoPlace& place : Places) {
        place.Falling = false;
        place.Height = StartHeight;
    }
}

int TMC_Logo::Render(TMC_Object_Basic* block, double frameTime)
{
    if (MapWidth == 0 || !block)
        return 0;
    if (Texture)
        Texture->Bind(GL_TEXTURE_2D, -1);
    // One draw for the whole logo: a software renderer pays for every draw
    // call, and the logo has hundreds of blocks.
    if (const auto* object = dynamic_cast<const TMC_Object*>(block)) {
        DrawBatch(*object);
    } else {
        const TClientArrays arrays(TClientArrays::WithColours);
        for (const TLogoPlace& place : Places) {
            glPushMatrix();
            glTranslatef(CellSize * place.X, place.Height, CellSize * place.Row);
            block->RenderList();
            glPopMatrix();
        }
    }
    return Advance(frameTime);
}

int TMC_Logo::Advance(double frameTime)
{
    if (MapWidth == 0)
        return 0;
    if (frameTime < 0)
        frameTime = 0;
    const float drop = static_cast<float>(Settings.FallSpeed * frameTime);
    for (TLogoPlace& place : Places) {
        if (!place.Falling)
            continue;
        place.Height -= drop;
        if (place.Height <= 0) {
            place.Height = 0;
            place.Falling = false;
        }
    }
    StepTime = std::min(StepTime + frameTime, 1.0);
    int result = 0;
    while (StepTime >= StepLength - StepTolerance) {
        result = Step();
        StepTime = std::max(StepTime - StepLength, 0.0);
        if (result == 2)
            break;
    }
    return result;
}

int TMC_Logo::Step()
{
    // Settings read from a file are not limited: values that would stop
    // every release are read as the smallest that do not.
    const auto chance = std::max<std::int32_t>(Settings.FallChance, 2);
    const auto spread = std::max<std::int32_t>(Settings.FallSpread, 1);
    if (Random(chance) >= 2)
        return 0;
    int result = 2;
    for (;;) {
        bool candidate = false;
        for (TLogoPlace& place : Places) {
            if (place.Height <= 0)
                continue;
            if (place.Falling) {
                result = 1;
                continue;
            }
            if (Random(spread) == 0) {
                place.Falling = true;
                return 1;
            }
            candidate = true;
        }
        if (!candidate)
            return result;
    }
}
