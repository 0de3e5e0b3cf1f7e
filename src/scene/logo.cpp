#include "scene/logo.h"

#include <GL/gl.h>
#include <algorithm>
#include <string>

#include "diag/error_log.h"
#include "platform/random.h"
#include "render/client_arrays.h"
#include "render/soft_timer.h"
#include "render/texture.h"
#include "scene/mc_object.h"
#include "settings/settings.h"

namespace
{

constexpr double StepLength = 1.0 / 60.0;
// Rounding of the accumulated frame times must not cost a step.
constexpr double StepTolerance = 1e-9;
constexpr unsigned MaxMapSize = 255;

} // namespace

TMC_Logo::TMC_Logo(TOGL_Texture* texture) : Texture(texture)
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

int TMC_Logo::Render(TMC_Object_Basic* block)
{
    if (MapWidth == 0 || !block)
        return 0;
    if (Texture)
        Texture->Bind(GL_TEXTURE_2D, -1);
    {
        const TClientArrays arrays(TClientArrays::WithColours);
        for (const TLogoPlace& place : Places) {
            glPushMatrix();
            glTranslatef(16.0f * place.X, place.Height, 16.0f * place.Row);
            block->RenderList();
            glPopMatrix();
        }
    }
    return Advance(GlobalFrameTime());
}

int TMC_Logo::Advance(double frameTime)
{
    if (MapWidth == 0)
        return 0;
    if (frameTime < 0)
        frameTime = 0;
    const float drop = static_cast<float>(SaverSettings.FallSpeed * frameTime);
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
    const auto chance = std::max<std::int32_t>(SaverSettings.FallChance, 2);
    const auto spread = std::max<std::int32_t>(SaverSettings.FallSpread, 1);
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
