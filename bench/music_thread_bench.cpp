// Processor time of the music thread while a song plays, as a share of one
// core. The thread runs a pass about every millisecond, so its own cost per
// pass is what matters; OpenAL's mixer runs on a thread of its own and is
// shown apart.
//
// A plain thread that only pauses the same way is measured as well: on a
// busy machine the wake-ups alone cost a good part of the figure.
//
// Usage: bench_music_thread_bench [seconds [pause ms]]   (defaults 10 and 1)

#include "audio/music_pause.h"
#include "audio/music_thread.h"

#include "game_folder.h"

#include <pthread.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>

using namespace lumbra;

namespace
{

double Seconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double ProcessSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A stereo sine tone as Ogg Vorbis, 44,100 Hz, as a typical song is.
bool WriteTone(const std::string& path, double seconds)
{
    return WriteOggTone(path, seconds, 44100, std::vector<double>{440.0, 554.4});
}

// A thread that does nothing but pause, for the cost of the wake-ups alone.
double PauseLoopShare(const MusicPause& pause, double window)
{
    double share = 0;
    std::thread pauser([&] {
        const double cpu0 = Seconds(CLOCK_THREAD_CPUTIME_ID), wall0 = Seconds(CLOCK_MONOTONIC);
        while (Seconds(CLOCK_MONOTONIC) - wall0 < window)
            pause.wait();
        share = (Seconds(CLOCK_THREAD_CPUTIME_ID) - cpu0) / (Seconds(CLOCK_MONOTONIC) - wall0);
    });
    pauser.join();
    return share;
}

} // namespace

int main(int argc, char** argv)
{
    const double window = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 10.0;
    const int pause = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, 1000) : 1;

    std::string folder = (std::filesystem::temp_directory_path() / "lumbra-bench-XXXXXX").string();
    if (!mkdtemp(folder.data())) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        return 1;
    }
    // OpenAL's silent output device, so the run needs no sound card.
    const std::string config = folder + "/alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers=null\nfrequency=44100\nchannels=stereo\n";
    setenv("ALSOFT_CONF", config.c_str(), 1);
    const std::string song = folder + "/song.ogg";
    if (!WriteTone(song, window + 5.0)) {
        std::fprintf(stderr, "cannot encode the test song\n");
        return 1;
    }

    int result = 0;
    {
        MusicThread thread(12345);
        // As the entry sets them before any run mode starts.
        thread.musicPause().busyWait = false;
        thread.musicPause().milliseconds = static_cast<std::uint16_t>(pause);
        if (!thread.waitUntilStarted(5000) || !thread.failureMessage().empty()) {
            std::fprintf(stderr, "music thread did not start: %s\n", thread.failureMessage().c_str());
            result = 1;
        } else {
            thread.addSong(song, 0);
            // Let the song start and its first chunks decode before measuring.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            clockid_t clock{};
            pthread_getcpuclockid(thread.nativeHandle(), &clock);
            const double cpu0 = Seconds(clock), wall0 = Seconds(CLOCK_MONOTONIC), process0 = ProcessSeconds();
            const std::uint64_t passes0 = thread.passCount();
            std::this_thread::sleep_for(std::chrono::duration<double>(window));
            const double cpu = Seconds(clock) - cpu0, wall = Seconds(CLOCK_MONOTONIC) - wall0;
            const double process = ProcessSeconds() - process0;
            const std::uint64_t passes = thread.passCount() - passes0;
            SoundChannel* channel = thread.playlist() ? thread.playlist()->channel() : nullptr;
            const bool stillPlaying = channel && channel->wasPlaying();
            std::printf(
                "music thread: %.3f%% of one core (%.1f ms over %.2f s, %llu passes, %.1f us per pass)\n",
                100.0 * cpu / wall, cpu * 1000.0, wall, static_cast<unsigned long long>(passes),
                passes ? cpu * 1e6 / static_cast<double>(passes) : 0.0);
            std::printf("whole process (with OpenAL's mixer): %.3f%% of one core\n", 100.0 * process / wall);
            std::printf("a bare %d ms pause loop alone: %.3f%% of one core\n", pause,
                        100.0 * PauseLoopShare(thread.musicPause(), window));
            std::printf("song playing at the end: %s\n", stillPlaying ? "yes" : "no");
            if (!stillPlaying)
                result = 1;
        }
    }
    std::filesystem::remove_all(folder);
    return result;
}
