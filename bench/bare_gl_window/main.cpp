// The bare program the saver's start-up is measured against: it opens a
// full-screen OpenGL window, presents one frame cleared to green and waits
// (at most ten seconds) to be ended.

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <GL/gl.h>

namespace {
class TBareWindow : public QWindow {
public:
    TBareWindow() { setSurfaceType(QSurface::OpenGLSurface); }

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
        glClear(GL_COLOR_BUFFER_BIT);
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
    TBareWindow window;
    window.setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setGeometry(QGuiApplication::primaryScreen()->geometry());
    window.show();
    QTimer::singleShot(10000, &application, &QCoreApplication::quit);
    return application.exec();
}
