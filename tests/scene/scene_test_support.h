#pragma once
#include <QImage>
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

// An ARGB32 picture of the given size filled with one colour.
QImage MakePicture(unsigned width, unsigned height, unsigned char r, unsigned char g, unsigned char b,
                   unsigned char a = 255);
// Sets one pixel; y counts from the top row, as a picture is seen.
void SetPixel(QImage& picture, unsigned x, unsigned yFromTop, unsigned char r, unsigned char g,
              unsigned char b, unsigned char a = 255);

} // namespace lumbra
