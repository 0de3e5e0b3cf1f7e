#pragma once
// Helpers shared by the asset tests: a captured error log and pixel access
// to pictures.
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/image_loading.h"
#include "diag/error_log.h"
#include "game_folder.h"
#include "support/test_support.h"

namespace lumbra {

// Makes a real error log the global one for the life of the object and
// forgets what it collected afterwards, so nothing is written.
class CapturedLog
{
public:
    CapturedLog() : Log("Lumbra Test", Folder.Path(), "Test", "1.0") { errorLog = &Log; }
    ~CapturedLog()
    {
        Log.clearErrors();
        errorLog = nullptr;
    }
    std::vector<std::string> Messages() const { return Log.errors(); }
    bool Has(const std::string& message) const
    {
        const std::vector<std::string> messages = Messages();
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }
    std::string All() const
    {
        std::string all;
        for (const std::string& m : Messages())
            all += m + "\n";
        return all;
    }

private:
    TempDir Folder;
    ErrorLog Log;
};

// Pixel (x, y) of any picture, y counted from the top row, as RGBA.
inline Rgba PixelFromTop(const QImage& picture, int x, int y)
{
    const QRgb p = picture.pixel(x, y);
    return Rgba{static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                static_cast<std::uint8_t>(qBlue(p)), static_cast<std::uint8_t>(qAlpha(p))};
}

inline std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << int(c.R) << "," << int(c.G) << "," << int(c.B) << "," << int(c.A) << ")";
}

// A picture with a distinct colour in every pixel, for pixel-exact checks.
inline TestPicture Gradient(int width, int height, std::uint8_t alpha = 255)
{
    TestPicture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.At(x, y) = Rgba{static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                                     static_cast<std::uint8_t>((x + y) * 3), alpha};
    return picture;
}

} // namespace lumbra
