/*
 * Makes an OpenGL window inside a window known only by its native id, and takes it down again. The
 * id is wrapped in a foreign QWindow that becomes the new window's parent. The caller holds just
 * the child, through which destroyGlChildWindow finds the wrapper.
 */
#include "platform/child_window.h"

#include "platform/user_notice.h"

#include <QWindow>

namespace lumbra::inline platform {

bool createGlChildWindow(std::uint64_t parent, std::int32_t width, std::int32_t height, QWindow*& handle,
                     const std::string& title, std::int32_t x, std::int32_t y, bool inputThrough)
{
    // Stays null unless creation succeeds, so destroyGlChildWindow does nothing after a failure.
    handle = nullptr;
    QWindow* host = parent != 0 ? QWindow::fromWinId(static_cast<WId>(parent)) : nullptr;
    if (!host || !host->handle()) {
        delete host;
        showMessageBox("Error", "Window creation error.");
        return false;
    }
    auto* window = new QWindow(host);
    window->setSurfaceType(QSurface::OpenGLSurface);
    if (inputThrough)
        window->setFlag(Qt::WindowTransparentForInput);
    window->setTitle(QString::fromStdString(title));
    window->setGeometry(x, y, width, height);
    window->create();
    if (!window->handle()) {
        QWindow* broken = window;
        window = nullptr;
        delete broken;
        delete host;
        showMessageBox("Error", "Window creation error.");
        return false;
    }
    window->setVisible(true);
    handle = window;
    return true;
}

void destroyGlChildWindow(QWindow*& handle)
{
    if (!handle)
        return;
    // The foreign parent was adopted for this child only; it goes with it
    // (deleting the adopted wrapper leaves the host's own window alone).
    QWindow* host = handle->parent();
    // The child goes before its parent: a QWindow deletes its children, so the other order would
    // delete this one twice.
    delete handle;
    handle = nullptr;
    if (host && host->type() == Qt::ForeignWindow)
        delete host;
}

} // namespace lumbra::inline platform
