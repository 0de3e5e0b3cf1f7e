/*
 * Grabs the primary screen through Qt and reports its size in pixels. Both functions get the
 * screen from one helper that yields null without a graphical application, so they report failure
 * instead of calling into Qt's screen code.
 */
#include "platform/desktop_capture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace lumbra::inline platform {

namespace
{
// Null in a process without a graphical application, whose screen calls would fail.
QScreen* primaryScreen()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::primaryScreen();
}
} // namespace

QImage captureDesktop(std::string& problem)
{
    QScreen* screen = primaryScreen();
    if (!screen) {
        problem = "Unable to capture the desktop: there is no screen";
        return {};
    }
    QImage image = screen->grabWindow(0).toImage();
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        problem = "Unable to capture the desktop";
        return {};
    }
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(image);
    return image;
}

std::pair<std::int32_t, std::int32_t> primaryScreenPixels()
{
    if (QScreen* screen = primaryScreen()) {
        // Qt gives the size in device-independent units: 1280 x 720 at a ratio of 1.5 becomes 1920
        // x 1080.
        const QSize size = screen->size() * screen->devicePixelRatio();
        if (size.width() > 0 && size.height() > 0)
            return {size.width(), size.height()};
    }
    return {0, 0};
}

} // namespace lumbra::inline platform
