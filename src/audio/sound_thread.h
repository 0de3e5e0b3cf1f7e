#pragma once
#include "audio/music_pause.h"
#include "audio/play_list.h"
#include "audio/sound_system.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// The music thread "lumbra-music": it makes the play list and the sound
// system, then runs one pass of the play list after each pause (musicPause)
// until Quit, which wakes it at once. Every
// operation takes the thread's lock, then the play list's (always in that
// order), so an operation and a pass never overlap.
class TSoundThread
{
public:
    // Starts the thread at once. It creates the play list (its random
    // generator seeded with seed) and a sound system of channelCount
    // channels, which opens the audio device. No device, or any error of the
    // sound system later, ends the thread quietly: the lists keep working,
    // nothing plays for the rest of the run.
    explicit TSoundThread(std::uint32_t seed, int channelCount = 15);
    // Quits and waits for the thread, then frees the play list and the sound system.
    ~TSoundThread();
    TSoundThread(const TSoundThread&) = delete;
    TSoundThread& operator=(const TSoundThread&) = delete;

    void Quit();
    // Waits until the thread has ended (after Quit, or after an error). Safe to call twice.
    void WaitFor();
    // Quit, wait for the thread, then free the play list and the sound system
    // in that order. The destructor does the same.
    void Shutdown();

    void SetStopped(bool value);
    void SetShuffle(bool value);
    void SetVolume(float value);
    void AddSong(const std::string& fileName, std::int32_t listIndex);
    void AddList();
    void SelectList(std::int32_t listIndex);
    void ClearList(std::int32_t listIndex);
    void ShuffleList(std::int32_t listIndex);
    void SeedRandom(std::uint32_t seed);

    // True once the thread has made its play list and tried to open the device.
    bool WaitUntilStarted(int timeoutMs);
    bool IsRunning() const { return Running.load(); }
    // The message of the error that ended the thread, or empty.
    std::string FailureMessage() const;
    // For the owner's tests and reports: null until the thread made them.
    TPlayList* GetPlayList() const;
    TSSoundSystem* GetSoundSystem() const;
    std::uint64_t PassCount() const { return Passes.load(); }
    // The thread itself, for measuring its processor time.
    std::thread::native_handle_type NativeHandle() { return Thread.native_handle(); }
    // The pause between passes, read by the thread at each pass.
    MusicPause& musicPause() { return Pause; }

private:
    void Execute(std::uint32_t seed, int channelCount);
    // The pause between passes; returns early when Quit is asked for.
    void PauseBetweenPasses();

    MusicPause Pause;
    mutable std::mutex Lock;
    std::unique_ptr<TPlayList> PlayList;
    std::unique_ptr<TSSoundSystem> SoundSystem;
    std::thread Thread;
    bool QuitRequested = false;
    std::condition_variable QuitWake;
    std::atomic<bool> Running{false};
    std::atomic<bool> Started{false};
    std::atomic<std::uint64_t> Passes{0};
    std::string Failure;
};
