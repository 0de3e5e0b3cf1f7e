/*
 * Answers questions about X11 windows, and draws a picture into one, over a private Xlib
 * connection. Each public function takes xLock first, then gets the connection from
 * sharedDisplay(), which may be null. Calls that name a window run under an XErrorTrap, since the
 * window can vanish at any moment. The helpers in the unnamed namespaces take no lock and rely on
 * their caller holding it; the mutex is not recursive, so the public functions must not call one
 * another.
 */
#include "platform/x11_windows.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <mutex>

namespace lumbra::inline platform {

namespace {
// A connection of our own, so these queries never disturb Qt's.
Display* sharedDisplay()
{
    // Opened on the first call and kept until the process ends. A failed open is remembered too:
    // later calls get the same null and do not try again.
    static Display* display = XOpenDisplay(nullptr);
    return display;
}

// Vanished windows are an answer ("hidden"), not an error that ends the process.
int ignoreXError(Display*, XErrorEvent*) { return 0; }

// Swaps in the quiet error handler for one scope. It needs a non-null display, and must be
// declared after the lock guard, so that the old handler is back before another thread can take
// the lock.
struct XErrorTrap {
    Display* dpy;
    int (*previous)(Display*, XErrorEvent*);
    explicit XErrorTrap(Display* dpy) : dpy(dpy), previous(XSetErrorHandler(ignoreXError)) {}
    ~XErrorTrap()
    {
        // Xlib sends requests in batches and errors come back later; the sync brings them in while
        // the quiet handler is still set. Without it they would reach the previous handler, and
        // Xlib's default one ends the process.
        XSync(dpy, False);
        XSetErrorHandler(previous);
    }
};

// Stays process-wide, as the connection it guards and Xlib's error handler
// are: whichever thread asks, one query at a time uses them.
std::mutex xLock;

} // namespace

bool x11DisplayAvailable()
{
    std::lock_guard<std::mutex> guard(xLock);
    return sharedDisplay() != nullptr;
}

namespace {
bool windowAttributes(Window window, XWindowAttributes& attributes)
{
    Display* display = sharedDisplay();
    if (!display || window == 0)
        return false;
    XErrorTrap trap(display);
    return XGetWindowAttributes(display, window, &attributes) != 0;
}

Window activeWindow(Display* display)
{
    // True means "only if it exists": when no client has ever named this atom, the result is None
    // and there is no active window to report.
    Atom property = XInternAtom(display, "_NET_ACTIVE_WINDOW", True);
    if (property == None)
        return 0;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window active = 0;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        // Xlib hands over format 32 items as unsigned long, which is 8 bytes on 64-bit Linux, so
        // the value is read as a long and not as a 32-bit integer.
        if (type == XA_WINDOW && format == 32 && count == 1)
            active = static_cast<Window>(*reinterpret_cast<unsigned long*>(data));
        XFree(data);
    }
    return active;
}

// The outer size: the frame window that a window manager put around it, when there is one.
bool outerSize(Display* display, Window window, int& width, int& height)
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int childCount = 0;
    Window outer = window;
    // Climbs from parent to parent until the next one is the root. A client inside a title frame
    // ends at the frame; a window directly under the root ends at itself. The child list is
    // allocated on each step and must be freed each time.
    while (XQueryTree(display, outer, &root, &parent, &children, &childCount)) {
        if (children)
            XFree(children);
        if (parent == 0 || parent == root)
            break;
        outer = parent;
    }
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, outer, &attributes))
        return false;
    // X leaves the border out of width and height, and it lies on both sides: 1916 with a border
    // of 2 makes 1920.
    width = attributes.width + 2 * attributes.border_width;
    height = attributes.height + 2 * attributes.border_width;
    return true;
}
} // namespace

bool foregroundIsFullScreen()
{
    std::lock_guard<std::mutex> guard(xLock);
    Display* display = sharedDisplay();
    if (!display)
        return false;
    XErrorTrap trap(display);
    Window active = activeWindow(display);
    if (active == 0)
        return false;
    int width = 0, height = 0;
    if (!outerSize(display, active, width, height))
        return false;
    int screenWidth = DisplayWidth(display, DefaultScreen(display));
    int screenHeight = DisplayHeight(display, DefaultScreen(display));
    // The cast gives null when there is no application object or it is not a GUI one; the default
    // X screen's size then stands.
    if (QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::primaryScreen()
                              : nullptr) {
        QRect geometry = screen->geometry();
        qreal ratio = screen->devicePixelRatio();
        // Qt's geometry is in logical units and X sizes are in pixels: 1280 units at a ratio of
        // 1.5 are 1920 pixels.
        screenWidth = static_cast<int>(geometry.width() * ratio);
        screenHeight = static_cast<int>(geometry.height() * ratio);
    }
    return width == screenWidth && height == screenHeight;
}

bool hostWindowVisible(std::uint64_t window)
{
    std::lock_guard<std::mutex> guard(xLock);
    XWindowAttributes attributes;
    // IsViewable also requires mapped ancestors, so a mapped window inside an unmapped parent
    // counts as hidden.
    return windowAttributes(static_cast<Window>(window), attributes) && attributes.map_state == IsViewable;
}

bool hostClientSize(std::uint64_t window, int& width, int& height)
{
    std::lock_guard<std::mutex> guard(xLock);
    XWindowAttributes attributes;
    if (!windowAttributes(static_cast<Window>(window), attributes))
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

bool putPictureInWindow(std::uint64_t window, const QImage& picture)
{
    std::lock_guard<std::mutex> guard(xLock);
    Display* display = sharedDisplay();
    if (!display || window == 0 || picture.isNull())
        return false;
    XErrorTrap trap(display);
    const auto target = static_cast<Window>(window);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, target, &attributes))
        return false;
    // 32 bits a pixel holding 0x00RRGGBB, as QImage::Format_RGB32 does.
    const Visual* visual = attributes.visual;
    // The pixels are sent without translating colours, so the visual must keep red, green and blue
    // in the same bits as the picture does.
    if ((attributes.depth != 24 && attributes.depth != 32) || visual->red_mask != 0xff0000 ||
        visual->green_mask != 0xff00 || visual->blue_mask != 0xff)
        return false;
    QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
    // The XImage only points at the rows of pixels, so that QImage must outlive the XPutImage
    // call.
    XImage* image =
        XCreateImage(display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap, 0,
                     reinterpret_cast<char*>(pixels.bits()), static_cast<unsigned>(pixels.width()),
                     static_cast<unsigned>(pixels.height()), 32, static_cast<int>(pixels.bytesPerLine()));
    if (!image)
        return false;
    // The pixels are 32-bit words in this machine's order; Xlib swaps them if the server's differs.
    image->byte_order = QSysInfo::ByteOrder == QSysInfo::LittleEndian ? LSBFirst : MSBFirst;
    GC gc = XCreateGC(display, target, 0, nullptr);
    XPutImage(display, target, gc, image, 0, 0, 0, 0, static_cast<unsigned>(pixels.width()),
              static_cast<unsigned>(pixels.height()));
    XFreeGC(display, gc);
    // The pixels belong to the QImage.
    image->data = nullptr;
    // XDestroyImage would also free() a data pointer left in place, and this one was not allocated
    // for Xlib.
    XDestroyImage(image);
    return true;
}

std::uint64_t rootWindowId()
{
    std::lock_guard<std::mutex> guard(xLock);
    Display* display = sharedDisplay();
    return display ? static_cast<std::uint64_t>(DefaultRootWindow(display)) : 0;
}

} // namespace lumbra::inline platform
