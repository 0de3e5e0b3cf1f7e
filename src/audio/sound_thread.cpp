/*
 * Runs the music on a thread of its own and lets other threads steer it. The constructor starts
 * Execute, which builds the play list and the sound system, then repeats PlayList->Update() until
 * it sees QuitRequested or an exception ends the loop. The steering methods forward to the same
 * play list under Lock, so they wait while a pass runs. Shutdown has to raise the flag, join the
 * thread and only then free the objects, because the loop uses them to its end.
 */
#include "audio/sound_thread.h"

#include "audio/music_pause.h"
#include "platform/thread_name.h"

#include <chrono>

TSoundThread::TSoundThread(std::uint32_t seed, int channelCount)
{
    // Set before the thread exists, so it cannot overwrite the false that Execute stores at its
    // end.
    Running = true;
    Thread = std::thread([this, seed, channelCount] { Execute(seed, channelCount); });
}

TSoundThread::~TSoundThread()
{
    Shutdown();
}

void TSoundThread::Execute(std::uint32_t seed, int channelCount)
{
    // QuitRequested is not reset here: a Quit that comes before the thread
    // gets going must still end it.
    NameCurrentThread("lumbra-music");
    try {
        {
            std::lock_guard<std::mutex> guard(Lock);
            PlayList = std::make_unique<TPlayList>(nullptr, seed);
            // The play list exists before the device opens, so the lists
            // still work when there is no device.
            SoundSystem = std::make_unique<TSSoundSystem>(channelCount);
            // Skipped when the sound system's constructor throws; the play list then keeps the
            // null it was made with.
            PlayList->SetSoundSystem(SoundSystem.get());
        }
        Started = true;
        bool quit = false;
        while (!quit) {
            {
                std::lock_guard<std::mutex> guard(Lock);
                // Read before the pass, so one last Update still runs in the round that sees the
                // flag, even when Quit came before the first pass.
                quit = QuitRequested;
                PlayList->Update();
            }
            ++Passes;
            if (!quit)
                PauseBetweenPasses();
        }
        std::lock_guard<std::mutex> guard(Lock);
        PlayList.reset();
    } catch (const std::exception& error) {
        // Music stops for the rest of the run; the lists stay usable.
        std::lock_guard<std::mutex> guard(Lock);
        Failure = error.what();
        if (Failure.empty())
            Failure = "unknown sound error";
    } catch (...) {
        std::lock_guard<std::mutex> guard(Lock);
        Failure = "unknown sound error";
    }
    // Set on the failure path too, so WaitUntilStarted does not sit out its timeout when the
    // device cannot be opened.
    Started = true;
    Running = false;
}

void TSoundThread::PauseBetweenPasses()
{
    if (Pause.busyWait.load()) {
        Pause.wait();
        return;
    }
    // Streaming buffers hold far more than a pass, so a pass every few
    // milliseconds keeps the sound whole while the thread mostly sleeps.
    std::unique_lock<std::mutex> guard(Lock);
    // The wait gives up Lock while it sleeps, which lets the steering methods in. The flag is
    // tested before sleeping, so a Quit that came just after the pass is not missed.
    QuitWake.wait_for(guard, std::chrono::milliseconds(Pause.milliseconds.load()),
                      [this] { return QuitRequested; });
}

void TSoundThread::Quit()
{
    {
        std::lock_guard<std::mutex> guard(Lock);
        QuitRequested = true;
    }
    QuitWake.notify_all();
}

void TSoundThread::WaitFor()
{
    if (Thread.joinable() && Thread.get_id() != std::this_thread::get_id())
        Thread.join();
}

void TSoundThread::Shutdown()
{
    Quit();
    WaitFor();
    // Taken only after the join: the thread needs Lock for its last pass, so holding it during
    // WaitFor would block both sides for good.
    std::lock_guard<std::mutex> guard(Lock);
    // The current sound detaches from its channel, so the play list goes before the channels.
    PlayList.reset();
    SoundSystem.reset();
}

// A call made before the play list exists, or after a normal end has freed it, is dropped and not
// made up for later. The steering methods below do the same.
void TSoundThread::SetStopped(bool value)
{
    std::lock_guard<std::mutex> guard(Lock);
    if (PlayList)
        PlayList->SetStopped(value);
}

void TSoundThread::SetShuffle(bool value)
{
    std::lock_guard<std::mutex> guard(Lock);
    if (PlayList)
        PlayList->SetShuffle(value);
}

void TSoundThread::SetVolume(float value)
{
    std::lock_guard<std::mutex> guard(Lock);
    if (PlayList)
        PlayList->SetVolume(value);
}

void TSoundThread::AddSong(const std::string& fileName, std::int32_t listIndex)
{
    std::lock_guard<std::mutex> guard(Lock);
    if (PlayList)
        PlayList->AddSong(fileName, listIndex);
}

void TSoundThread::AddList()
{
    std::lock_guard<std::mutex> guard(Lock);
    if (PlayList)
        PlayList->AddList();
}

void TSoundThread::SelectList(std::int32_t listIndex)
{
    std::lock_guard<std::mutex> guard(Lock);
    if (PlayList)
        PlayList->SelectList(listIndex);
}

void TSoundThread::ClearList(std::int32_t listIndex)
{
    std::lock_guard<std::mutex> guard(Lock);
    if (PlayList)
        PlayList->ClearList(listIndex);
}

void TSoundThread::ShuffleList(std::int32_t listIndex)
{
    std::lock_guard<std::mutex> guard(Lock);
    if (PlayList)
        PlayList->ShuffleList(listIndex);
}

void TSoundThread::SeedRandom(std::uint32_t seed)
{
    std::lock_guard<std::mutex> guard(Lock);
    if (PlayList)
        PlayList->SeedRandom(seed);
}

bool TSoundThread::WaitUntilStarted(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!Started.load()) {
        // Started is tested first, so a timeout of 0 still gives true when the thread is already
        // up.
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string TSoundThread::FailureMessage() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return Failure;
}

// Lock covers only the reading of the pointer. The object goes away when the loop ends normally or
// in Shutdown, so the caller must not keep the pointer past a Quit.
TPlayList* TSoundThread::GetPlayList() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return PlayList.get();
}

TSSoundSystem* TSoundThread::GetSoundSystem() const
{
    std::lock_guard<std::mutex> guard(Lock);
    return SoundSystem.get();
}
