#include "audio/my_sleep.h"

#include <chrono>
#include <thread>

std::atomic<bool> MySleepBusyWait{true};
std::atomic<std::uint16_t> MySleepLength{1};

void MySleep()
{
    const auto length = std::chrono::milliseconds(MySleepLength.load());
    if (!MySleepBusyWait.load()) {
        std::this_thread::sleep_for(length);
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < length)
        std::this_thread::yield();
}
