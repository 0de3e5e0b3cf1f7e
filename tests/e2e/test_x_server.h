#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

namespace lumbra {

// A colour read back from the screen.
struct ScreenPixel {
    int R = 0, G = 0, B = 0;
    bool operator==(const ScreenPixel&) const = default;
};

// True when every channel of a is within tolerance of b.
bool NearColour(ScreenPixel a, ScreenPixel b, int tolerance = 8);

// A rectangle of pixels read from a window, row by row from the top.
struct ScreenGrab {
    int Width = 0;
    int Height = 0;
    std::vector<ScreenPixel> Pixels;
    ScreenPixel At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// A private X server (Xvfb, with GLX and a black root window) for one test,
// so that tests never see each other's windows or input, and a connection
// to it for reading pixels back and for making host windows.
class TestXServer
{
public:
    TestXServer(int width, int height);
    ~TestXServer();
    TestXServer(const TestXServer&) = delete;
    TestXServer& operator=(const TestXServer&) = delete;

    // False when the server could not be started; Error() says why.
    bool Ok() const { return Connection != nullptr; }
    const std::string& Error() const { return Failure; }
    // The display name for DISPLAY, e.g. ":3".
    const std::string& Name() const { return DisplayName; }
    int Width() const { return ScreenWidth; }
    int Height() const { return ScreenHeight; }

    // One pixel of the screen as it is shown.
    ScreenPixel Pixel(int x, int y);
    // A rectangle of the screen, or of a window when window is not 0.
    ScreenGrab Grab(int x, int y, int width, int height, std::uint64_t window = 0);
    ScreenGrab GrabScreen() { return Grab(0, 0, ScreenWidth, ScreenHeight); }

    // A plain top-level window filled with colour, mapped, and viewable on return.
    std::uint64_t CreateWindow(int x, int y, int width, int height, ScreenPixel colour);
    void UnmapWindow(std::uint64_t window);
    void ResizeWindow(std::uint64_t window, int width, int height);
    // The root window's id.
    std::uint64_t RootWindowId();
    void DestroyWindow(std::uint64_t window);
    // Top-level windows that are viewable now.
    int ViewableTopLevelWindows();

    // Runs xdotool against this display; true when it ran and succeeded.
    bool Xdotool(const std::vector<std::string>& arguments);
    // Runs xrandr against this display; true when it ran and succeeded.
    bool Xrandr(const std::vector<std::string>& arguments);

private:
    bool RunTool(const std::string& tool, const std::vector<std::string>& arguments);

    pid_t ServerPid = -1;
    _XDisplay* Connection = nullptr;
    std::string DisplayName;
    std::string Failure;
    int ScreenWidth = 0;
    int ScreenHeight = 0;
};

// Polls condition every 20 ms until it holds or seconds have passed; the
// result is the condition's last value.
bool WaitUntil(const std::function<bool()>& condition, double seconds);

} // namespace lumbra
