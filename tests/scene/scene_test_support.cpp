#include "scene_test_support.h"

namespace lumbra {

CapturedErrorLog::CapturedErrorLog() : Previous(errorLog)
{
    Log = std::make_unique<ErrorLog>("Lumbra Scene Tests", Folder.Path(), "SceneTests", "1");
    errorLog = Log.get();
}

CapturedErrorLog::~CapturedErrorLog()
{
    // Nothing is to be written: the reports were the test's to check.
    Log->clearErrors();
    errorLog = Previous;
}

Bitmap MakeBitmap(unsigned width, unsigned height, unsigned char r, unsigned char g, unsigned char b,
                  unsigned char a)
{
    Bitmap bitmap(FreeImage_Allocate(static_cast<int>(width), static_cast<int>(height), 32));
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            SetPixel(bitmap.get(), x, y, r, g, b, a);
    return bitmap;
}

void SetPixel(FIBITMAP* bitmap, unsigned x, unsigned yFromTop, unsigned char r, unsigned char g,
              unsigned char b, unsigned char a)
{
    const unsigned height = FreeImage_GetHeight(bitmap);
    BYTE* pixel = FreeImage_GetScanLine(bitmap, static_cast<int>(height - 1 - yFromTop)) + 4 * x;
    pixel[FI_RGBA_RED] = r;
    pixel[FI_RGBA_GREEN] = g;
    pixel[FI_RGBA_BLUE] = b;
    pixel[FI_RGBA_ALPHA] = a;
}

} // namespace lumbra
