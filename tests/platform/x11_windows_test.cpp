/*
 * Draws a two-coloured picture into a real X11 window, grabs the window's pixels back and compares
 * a point in each half. It then destroys the window and checks that drawing to its old id is
 * refused with false. The test is skipped where there is no display.
 */
#include "platform/x11_windows.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <memory>

#include "support/test_application.h"

using namespace lumbra;

namespace
{

TEST(PutPictureInWindow, ThePictureShowsAtTheWindowsTopLeftAndAGoneWindowIsNoFault)
{
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(EnsureGuiApplication());
    auto window = std::make_unique<QWindow>();
    window->setFlags(Qt::FramelessWindowHint);
    window->setGeometry(0, 0, 60, 40);
    window->show();
    QCoreApplication::processEvents();
    // Kept as a plain number so that it can still be used after the window object is gone.
    const auto id = static_cast<std::uint64_t>(window->winId());

    // Blue on top, yellow below: a picture turned upside down would show.
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(QColor(0, 0, 255));
    for (int y = 5; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixelColor(x, y, QColor(255, 255, 0));
    ASSERT_TRUE(putPictureInWindow(id, picture));

    const QImage shown =
        QGuiApplication::primaryScreen()->grabWindow(window->winId(), 0, 0, 20, 10).toImage();
    ASSERT_EQ(shown.size(), QSize(20, 10));
    // Rows 0 to 4 are blue and 5 to 9 yellow, so these two points lie in different halves and near
    // opposite corners.
    EXPECT_EQ(shown.pixelColor(3, 2), QColor(0, 0, 255));
    EXPECT_EQ(shown.pixelColor(17, 8), QColor(255, 255, 0));

    window.reset();
    // Qt's request to destroy it travels on Qt's own connection.
    int width = 0, height = 0;
    // Waits for the server to forget the window, for at most 200 passes of 10 ms, about two
    // seconds of sleep.
    for (int pass = 0; pass < 200 && hostClientSize(id, width, height); ++pass) {
        QCoreApplication::processEvents();
        QThread::msleep(10);
    }
    ASSERT_FALSE(hostClientSize(id, width, height));
    EXPECT_FALSE(putPictureInWindow(id, picture)) << "the window is gone";
    EXPECT_FALSE(putPictureInWindow(0, picture));
    // The root window exists, so only the empty picture can be the reason for this refusal.
    EXPECT_FALSE(putPictureInWindow(rootWindowId(), QImage()));
}

} // namespace
