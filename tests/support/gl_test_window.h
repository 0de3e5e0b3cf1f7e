#pragma once
// A small window with an OpenGL context for tests that draw and read pixels
// back. Header-only, so that only the tests that include it link
// lumbra_render. Needs an X display (run under xvfb-run); check Ok() or
// skip with GTEST_SKIP when HaveDisplay() is false.
#include <GL/gl.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QWindow>

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "render/gl_view.h"
#include "support/test_application.h"
#include "support/test_support.h"

namespace lumbra {

// A shown window of the given size with a GlView initialised on it;
// the context is current after construction. Pixels are read from the
// back buffer, so read before swapBuffers.
class GLTestWindow
{
public:
    explicit GLTestWindow(int width = 64, int height = 64, std::int32_t samples = 0)
    {
        if (!EnsureGuiApplication())
            return;
        Win = std::make_unique<QWindow>();
        Win->setSurfaceType(QSurface::OpenGLSurface);
        Win->setFlags(Qt::FramelessWindowHint);
        Win->setGeometry(0, 0, width, height);
        Helper_ = std::make_unique<GlView>();
        try {
            Helper_->initialise(Win.get(), width, height, samples);
        } catch (const std::exception&) {
            Helper_.reset();
            return;
        }
        Win->show();
        QCoreApplication::processEvents();
        Helper_->makeCurrent();
    }

    ~GLTestWindow()
    {
        Helper_.reset();
        Win.reset();
    }

    GLTestWindow(const GLTestWindow&) = delete;
    GLTestWindow& operator=(const GLTestWindow&) = delete;

    bool Ok() const { return Helper_ && Helper_->initialised() && Helper_->context(); }
    GlView& Helper() { return *Helper_; }
    QWindow& Window() { return *Win; }

    // RGBA bytes of a rectangle of the back buffer, rows bottom first.
    std::vector<std::uint8_t> ReadPixels(int x, int y, int w, int h) const
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
        glFinish();
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // One pixel of the back buffer, (0, 0) at the lower left.
    std::array<std::uint8_t, 4> Pixel(int x, int y) const
    {
        const std::vector<std::uint8_t> p = ReadPixels(x, y, 1, 1);
        return {p[0], p[1], p[2], p[3]};
    }

    // Red, green and blue of one pixel, for comparisons that ignore alpha.
    std::array<std::uint8_t, 3> RGB(int x, int y) const
    {
        const std::array<std::uint8_t, 4> p = Pixel(x, y);
        return {p[0], p[1], p[2]};
    }

private:
    std::unique_ptr<QWindow> Win;
    std::unique_ptr<GlView> Helper_;
};

// A fixture (over Base, a fixture of its own or testing::Test) whose tests
// draw into a GLTestWindow. OpenWindow, called from SetUp, skips the test
// without a display and fails it when no view can be made; SetUp goes on
// only when WindowReady(). The window outlives the derived fixture's
// members, so what they hold of OpenGL goes while the context exists.
template <typename Base = ::testing::Test> class GLWindowFixture : public Base
{
protected:
    void OpenWindow(int width, int height, std::int32_t samples = 0)
    {
        if (!HaveDisplay())
            GTEST_SKIP() << "no X display";
        Window = std::make_unique<GLTestWindow>(width, height, samples);
        ASSERT_TRUE(Window->Ok());
    }
    bool WindowReady() const { return Window && Window->Ok(); }

    std::unique_ptr<GLTestWindow> Window;
};

} // namespace lumbra
