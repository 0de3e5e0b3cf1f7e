#include "platform/wayland/wayland_display.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lumbra;

namespace {

struct Reported {
    int buttons = 0;
    int keys = 0;
    std::vector<std::pair<double, double>> moves;
};

void listen(WaylandDisplay& display, Reported& reported)
{
    display.setInputHandlers({.button = [&reported] { ++reported.buttons; },
                              .characterKey = [&reported] { ++reported.keys; },
                              .pointerMoved = [&reported](wl_surface*, double x, double y) {
                                  reported.moves.emplace_back(x, y);
                              }});
}

} // namespace

// A compositor gives no enter to a pointer that a client made after its
// surface had the pointer's focus (the seat's first pointer device appearing
// while the saver runs); the motion that follows is still ours to judge.
TEST(WaylandDisplayInput, MotionWithoutAnEnterIsReported)
{
    WaylandDisplay display;
    Reported reported;
    listen(display, reported);
    display.pointerMoved(10.5, 20);
    display.pointerMoved(12, 20);
    ASSERT_EQ(reported.moves.size(), 2u);
    EXPECT_EQ(reported.moves[0], std::make_pair(10.5, 20.0));
    EXPECT_EQ(reported.moves[1], std::make_pair(12.0, 20.0));
}

// Presses count, releases do not; without a keymap any key counts, since no
// key can be told to make a character.
TEST(WaylandDisplayInput, PressesOfButtonsAndKeysAreReportedOnce)
{
    WaylandDisplay display;
    Reported reported;
    listen(display, reported);
    constexpr std::uint32_t kPressed = 1;
    constexpr std::uint32_t kReleased = 0;
    display.pointerButton(kPressed);
    display.pointerButton(kReleased);
    display.key(30, kPressed);
    display.key(30, kReleased);
    EXPECT_EQ(reported.buttons, 1);
    EXPECT_EQ(reported.keys, 1);
}
