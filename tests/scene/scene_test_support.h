#pragma once
#include <FreeImage.h>
#include <memory>
#include <string>
#include <vector>

#include "diag/error_log.h"
#include "support/test_support.h"

namespace lumbra {

// Collects what the code under test reports through reportProblem, and
// puts the process's log back afterwards.
class CapturedErrorLog
{
public:
    CapturedErrorLog();
    ~CapturedErrorLog();
    CapturedErrorLog(const CapturedErrorLog&) = delete;
    CapturedErrorLog& operator=(const CapturedErrorLog&) = delete;
    std::vector<std::string> Errors() const { return Log->errors(); }

private:
    TempDir Folder;
    std::unique_ptr<ErrorLog> Log;
    ErrorLog* Previous;
};

// A 32-bit bitmap of the given size filled with one colour.
struct BitmapDeleter {
    void operator()(FIBITMAP* bitmap) const { FreeImage_Unload(bitmap); }
};
using Bitmap = std::unique_ptr<FIBITMAP, BitmapDeleter>;
Bitmap MakeBitmap(unsigned width, unsigned height, unsigned char r, unsigned char g, unsigned char b,
                  unsigned char a = 255);
// Sets one pixel; y counts from the top row, as a picture is seen.
void SetPixel(FIBITMAP* bitmap, unsigned x, unsigned yFromTop, unsigned char r, unsigned char g,
              unsigned char b, unsigned char a = 255);

} // namespace lumbra
