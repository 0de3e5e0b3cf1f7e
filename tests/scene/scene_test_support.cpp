/*
 * Swaps the process-wide errorLog pointer for a log in a temporary folder while a CapturedErrorLog
 * lives, and builds small ARGB32 pictures for the scene tests.
 */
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
    // Done while Log still exists: the members go after this body, so errorLog never points at a
    // destroyed log.
    errorLog = Previous;
}

QImage MakePicture(unsigned width, unsigned height, unsigned char r, unsigned char g, unsigned char b,
                   unsigned char a)
{
    QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    picture.fill(qRgba(r, g, b, a));
    return picture;
}

void SetPixel(QImage& picture, unsigned x, unsigned yFromTop, unsigned char r, unsigned char g,
              unsigned char b, unsigned char a)
{
    picture.setPixel(static_cast<int>(x), static_cast<int>(yFromTop), qRgba(r, g, b, a));
}

} // namespace lumbra
