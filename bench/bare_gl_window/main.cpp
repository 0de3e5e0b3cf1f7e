// The bare program the saver's start-up is measured against: it opens a
// full-screen OpenGL window with the buffers the saver's view asks for (no
// alpha, a depth buffer, no stencil; "--samples N" samples per pixel, none
// by default), presents one frame cleared to green and waits (at most ten
// seconds) to be ended.

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <GL/gl.h>

#include <cstdlib>
#include <string>

namespace {
class BareWindow : public QWindow {
public:
    explicit BareWindow(int samples)
    {
        setSurfaceType(QSurface::OpenGLSurface);
        QSurfaceFormat format;
        format.setRenderableType(QSurfaceFormat::OpenGL);
        format.setProfile(QSurfaceFormat::CompatibilityProfile);
        format.setAlphaBufferSize(0);
        format.setDepthBufferSize(24);
        format.setStencilBufferSize(0);
        format.setSamples(samples);
        setFormat(format);
    }

protected:
    void exposeEvent(QExposeEvent*) override
    {
        if (!isExposed() || Drawn)
            return;
        if (!Context.isValid()) {
            Context.setFormat(requestedFormat());
            if (!Context.create())
                return;
        }
        if (!Context.makeCurrent(this))
            return;
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        Context.swapBuffers(this);
        Drawn = true;
    }

private:
    QOpenGLContext Context;
    bool Drawn = false;
};
} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    int samples = 0;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--samples")
            samples = std::atoi(argv[i + 1]);
    BareWindow window(samples);
    window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();
    QTimer::singleShot(10000, &application, &QCoreApplication::quit);
    return application.exec();
}
