#pragma once
#include "audio/music_pause.h"
#include "audio/playlist.h"
#include "audio/sound_system.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace lumbra::inline audio {

// The music thread "lumbra-music": it makes the play list and the sound
// system, then runs one pass of the play list after each pause (musicPause)
// until Quit, which wakes it at once. Every
// operation takes the thread's lock, then the play list's (always in that
// order), so an operation and a pass never overlap.
class MusicThread
{
public:
    // Starts the thread at once. It creates the play list (its random
    // generator seeded with seed) and a sound system of channelCount
    // channels, which opens the audio device. No device, or any error of the
    // sound system later, ends the thread quietly: the lists keep working,
    // nothing plays for the rest of the run.
    explicit MusicThread(std::uint32_t seed, int channelCount = 15);
    // Quits and waits for the thread, then frees the play list and the sound system.
    ~MusicThread();
    MusicThread(const MusicThread&) = delete;
    MusicThread& operator=(const MusicThread&) = delete;

    void quit();
    // Waits until the thread has ended (after Quit, or after an error). Safe to call twice.
    void waitFor();
    // Quit, wait for the thread, then free the play list and the sound system
    // in that order. The destructor does the same.
    void shutdown();

    void setStopped(bool value);
    void setShuffle(bool value);
    void setVolume(float value);
    void addSong(const std::string& fileName, std::int32_t listIndex);
    void addList();
    void selectList(std::int32_t listIndex);
    void clearList(std::int32_t listIndex);
    void shuffleList(std::int32_t listIndex);
    void seedRandom(std::uint32_t seed);

    // True once the thread has made its play list and tried to open the device.
    bool waitUntilStarted(int timeoutMs);
    bool isRunning() const { return m_running.load(); }
    // The message of the error that ended the thread, or empty.
    std::string failureMessage() const;
    // For the owner's tests and reports: null until the thread made them.
    Playlist* playlist() const;
    SoundSystem* soundSystem() const;
    std::uint64_t passCount() const { return m_passes.load(); }
    // The thread itself, for measuring its processor time.
    std::thread::native_handle_type nativeHandle() { return m_thread.native_handle(); }
    // The pause between passes, read by the thread at each pass.
    MusicPause& musicPause() { return m_pause; }

private:
    void execute(std::uint32_t seed, int channelCount);
    // The pause between passes; returns early when Quit is asked for.
    void pauseBetweenPasses();

    MusicPause m_pause;
    mutable std::mutex m_lock;
    std::unique_ptr<Playlist> m_playList;
    std::unique_ptr<SoundSystem> m_soundSystem;
    std::thread m_thread;
    bool m_quitRequested = false;
    std::condition_variable m_quitWake;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_started{false};
    std::atomic<std::uint64_t> m_passes{0};
    std::string m_failure;
};

} // namespace lumbra::inline audio
