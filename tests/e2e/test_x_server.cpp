/*
 * Starts an Xvfb server as a child process, learns its display number through a pipe and keeps one
 * Xlib connection to it. Through that connection tests make windows and read pixels back, while
 * xdotool and xrrandr run as separate processes with DISPLAY pointing at the same server. A failed
 * start leaves Connection null and a reason in Failure, so callers check Ok() before using the
 * window methods. Calls that change a window wait for the server, so their effect is in place on
 * return.
 */
#include "e2e/test_x_server.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace lumbra {


namespace
{
// A window may vanish between two requests (a preview child, a closing
// saver); that must not end the test process, as Xlib's default handler would.
int IgnoreXError(Display*, XErrorEvent*)
{
    // Xlib ignores the value. The failed request then shows only in its own result, such as a null
    // image or a zero status, which is why the callers below test those.
    return 0;
}

// Copies the environment without the old entry and appends the new one. The "=" is part of the
// comparison, so replacing DISPLAY does not drop a variable whose name merely begins with it.
std::vector<std::string> EnvironmentWith(const std::string& name, const std::string& value)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, (name + "=").c_str(), name.size() + 1) != 0)
            env.emplace_back(*e);
    env.push_back(name + "=" + value);
    return env;
}

// The result points into the given strings, which must outlive it and stay unchanged. The closing
// null is what the exec and spawn calls need to find the end.
std::vector<char*> Pointers(std::vector<std::string>& strings)
{
    std::vector<char*> pointers;
    for (auto& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}
} // namespace

// The limit holds for each channel by itself: with tolerance 8, 200 matches 208 but not 209.
bool NearColour(ScreenPixel a, ScreenPixel b, int tolerance)
{
    return std::abs(a.R - b.R) <= tolerance && std::abs(a.G - b.G) <= tolerance &&
           std::abs(a.B - b.B) <= tolerance;
}

bool WaitUntil(const std::function<bool()>& condition, double seconds)
{
    // The steady clock is not moved by changes to the system time.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        if (condition())
            return true;
        // One last look after the deadline, since the condition may have come true during the
        // sleep. It is therefore tested at least once even for zero seconds, and must bear being
        // called repeatedly.
        if (std::chrono::steady_clock::now() > deadline)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TestXServer::TestXServer(int width, int height) : ScreenWidth(width), ScreenHeight(height)
{
    // The handler applies to the whole process, not just to this connection.
    XSetErrorHandler(IgnoreXError);
    int ready[2];
    if (pipe(ready) != 0) {
        Failure = "no pipe";
        return;
    }
    // The server picks a free display number itself and writes it to the pipe once it accepts clients.
    std::vector<std::string> args{
        "Xvfb",       "-displayfd", std::to_string(ready[1]),
        "-screen",    "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
        "+extension", "GLX",        "-nolisten",
        "tcp",        "-br",        "-noreset"};
    // Built before the fork, so that the child has little left to do but redirect its files and
    // call exec.
    std::vector<char*> argv = Pointers(args);
    ServerPid = fork();
    if (ServerPid == 0) {
        close(ready[0]);
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        execvp("Xvfb", argv.data());
        // Unlike exit, _exit does not run the test process's exit handlers or flush its copied
        // buffers a second time. The child's end also closes the pipe, which ends the wait below
        // early.
        _exit(127);
    }
    // The parent must drop its copy of the write end, or read would never report end of file when
    // the server dies.
    close(ready[1]);
    if (ServerPid < 0) {
        close(ready[0]);
        Failure = "cannot fork";
        return;
    }
    std::string number;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits in slices of 100 ms so that the deadline is looked at regularly. The number may arrive
    // in pieces and counts as complete only with its newline.
    while (number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd p{ready[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buffer[16];
        ssize_t n = read(ready[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(n));
    }
    close(ready[0]);
    if (number.find('\n') == std::string::npos) {
        Failure = "Xvfb did not start";
        return;
    }
    // "3\n" from the pipe becomes ":3".
    DisplayName = ":" + number.substr(0, number.find('\n'));
    Connection = XOpenDisplay(DisplayName.c_str());
    if (!Connection)
        Failure = "cannot connect to " + DisplayName;
}

TestXServer::~TestXServer()
{
    // The connection is closed while the server still lives, because Xlib by default ends the
    // process when it loses a connection. The waitpid then reaps the child so that no zombie
    // stays.
    if (Connection)
        XCloseDisplay(Connection);
    if (ServerPid > 0) {
        kill(ServerPid, SIGTERM);
        int status = 0;
        waitpid(ServerPid, &status, 0);
    }
}

ScreenPixel TestXServer::Pixel(int x, int y)
{
    ScreenGrab grab = Grab(x, y, 1, 1);
    // No real channel is negative, so -1 marks a pixel that could not be read.
    return grab.Pixels.empty() ? ScreenPixel{-1, -1, -1} : grab.Pixels[0];
}

// Without a connection or an image the result has size 0 and no pixels. XGetImage fails, for
// example, when the rectangle reaches beyond the screen.
ScreenGrab TestXServer::Grab(int x, int y, int width, int height, std::uint64_t window)
{
    ScreenGrab grab;
    if (!Connection)
        return grab;
    Window target = window ? static_cast<Window>(window) : DefaultRootWindow(Connection);
    XImage* image = XGetImage(Connection, target, x, y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image)
        return grab;
    grab.Width = width;
    grab.Height = height;
    grab.Pixels.reserve(static_cast<std::size_t>(width) * height);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            // The shifts fit the 24-bit screen asked for in the constructor, with red in bits 16
            // to 23: 0xC86432 gives 200, 100, 50.
            unsigned long value = XGetPixel(image, column, row);
            grab.Pixels.push_back(ScreenPixel{static_cast<int>((value & image->red_mask) >> 16),
                                               static_cast<int>((value & image->green_mask) >> 8),
                                               static_cast<int>(value & image->blue_mask)});
        }
    XDestroyImage(image);
    return grab;
}

std::uint64_t TestXServer::CreateWindow(int x, int y, int width, int height, ScreenPixel colour)
{
    if (!Connection)
        return 0;
    // The reverse of the split in Grab.
    unsigned long pixel = (static_cast<unsigned long>(colour.R) << 16) |
                          (static_cast<unsigned long>(colour.G) << 8) | static_cast<unsigned long>(colour.B);
    Window window =
        XCreateSimpleWindow(Connection, DefaultRootWindow(Connection), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), 0, 0, pixel);
    XMapWindow(Connection, window);
    XSync(Connection, False);
    // Mapping is not necessarily finished after the sync, so the window's state is polled for up
    // to ten seconds.
    WaitUntil(
        [&] {
            XWindowAttributes attributes{};
            return XGetWindowAttributes(Connection, window, &attributes) &&
                   attributes.map_state == IsViewable;
        },
        10);
    return window;
}

void TestXServer::UnmapWindow(std::uint64_t window)
{
    XUnmapWindow(Connection, static_cast<Window>(window));
    XSync(Connection, False);
}

void TestXServer::ResizeWindow(std::uint64_t window, int width, int height)
{
    XResizeWindow(Connection, static_cast<Window>(window), static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(Connection, False);
}

std::uint64_t TestXServer::RootWindowId()
{
    return Connection ? DefaultRootWindow(Connection) : 0;
}

void TestXServer::DestroyWindow(std::uint64_t window)
{
    XDestroyWindow(Connection, static_cast<Window>(window));
    XSync(Connection, False);
}

// Counts only direct children of the root. A window that vanishes after the query fails its
// attribute request and is left out.
int TestXServer::ViewableTopLevelWindows()
{
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(Connection, DefaultRootWindow(Connection), &root, &parent, &children, &count))
        return 0;
    int viewable = 0;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(Connection, children[i], &attributes) && attributes.map_state == IsViewable)
            ++viewable;
    }
    // Xlib allocates the list, and leaves it null when there are no children.
    if (children)
        XFree(children);
    return viewable;
}

bool TestXServer::Xdotool(const std::vector<std::string>& arguments) { return RunTool("xdotool", arguments); }

bool TestXServer::Xrandr(const std::vector<std::string>& arguments) { return RunTool("xrandr", arguments); }

// Looks the tool up in PATH and blocks until it ends. DISPLAY is changed only in the tool's
// environment, not in the test process.
bool TestXServer::RunTool(const std::string& tool, const std::vector<std::string>& arguments)
{
    std::vector<std::string> args{tool};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv = Pointers(args);
    std::vector<std::string> env = EnvironmentWith("DISPLAY", DisplayName);
    std::vector<char*> envp = Pointers(env);
    pid_t pid = 0;
    if (posix_spawnp(&pid, tool.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return false;
    int status = 0;
    waitpid(pid, &status, 0);
    // A tool ended by a signal counts as failed, as does any status other than 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace lumbra
