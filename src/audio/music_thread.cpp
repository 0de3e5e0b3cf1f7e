/*
 * Runs the play list on a thread of its own and lets other threads control it through calls that
 * share one mutex. The constructor starts execute, which builds the play list and sound system and
 * then alternates an update with a pause. quit sets a flag that the loop reads under the mutex,
 * and shutdown joins the thread before freeing what is left.
 */
#include "audio/music_thread.h"

#include "audio/music_pause.h"
#include "platform/thread_name.h"

#include <chrono>

namespace lumbra::inline audio {

MusicThread::MusicThread(std::uint32_t seed, int channelCount)
{
    // Set before the thread exists, so isRunning is true at once and cannot overwrite the false
    // that execute stores at its end.
    m_running = true;
    // Started in the body, when every member is built. m_thread is declared before members that
    // execute uses, so starting it in an initialiser would let the thread reach them too early.
    m_thread = std::thread([this, seed, channelCount] { execute(seed, channelCount); });
}

MusicThread::~MusicThread()
{
    shutdown();
}

void MusicThread::execute(std::uint32_t seed, int channelCount)
{
    // QuitRequested is not reset here: a Quit that comes before the thread
    // gets going must still end it.
    nameCurrentThread("lumbra-music");
    try {
        {
            // Held while the device opens, so other calls block until that is done. A call that
            // gets the lock earlier finds no play list and is lost; waitUntilStarted avoids this.
            std::lock_guard<std::mutex> guard(m_lock);
            m_playList = std::make_unique<Playlist>(nullptr, seed);
            // The play list exists before the device opens, so the lists
            // still work when there is no device.
            m_soundSystem = std::make_unique<SoundSystem>(channelCount);
            m_playList->setSoundSystem(m_soundSystem.get());
        }
        m_started = true;
        bool quit = false;
        while (!quit) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                // Read before the update, so the pass that sees the request still updates once
                // more and only the pause is skipped.
                quit = m_quitRequested;
                m_playList->update();
            }
            ++m_passes;
            if (!quit)
                pauseBetweenPasses();
        }
        std::lock_guard<std::mutex> guard(m_lock);
        m_playList.reset();
    } catch (const std::exception& error) {
        // Music stops for the rest of the run; the lists stay usable.
        std::lock_guard<std::mutex> guard(m_lock);
        // Unwinding has already released the guard held when the error was thrown, so taking the
        // same mutex here does not deadlock.
        m_failure = error.what();
        // An empty message would read as no error at all.
        if (m_failure.empty())
            m_failure = "unknown sound error";
    } catch (...) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_failure = "unknown sound error";
    }
    // Also set after a failure, so waitUntilStarted does not run to its timeout; its true result
    // therefore does not prove that a device opened.
    m_started = true;
    m_running = false;
}

void MusicThread::pauseBetweenPasses()
{
    // This way does not watch for quit, which is noticed only at the next pass.
    if (m_pause.busyWait.load()) {
        m_pause.wait();
        return;
    }
    // Streaming buffers hold far more than a pass, so a pass every few
    // milliseconds keeps the sound whole while the thread mostly sleeps.
    std::unique_lock<std::mutex> guard(m_lock);
    // The wait releases the lock, so other calls get through meanwhile. The condition is tested
    // before sleeping too, so a quit that came just before is not missed.
    m_quitWake.wait_for(guard, std::chrono::milliseconds(m_pause.milliseconds.load()),
                      [this] { return m_quitRequested; });
}

void MusicThread::quit()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        // Nothing sets this back to false, so the object cannot be started again.
        m_quitRequested = true;
    }
    m_quitWake.notify_all();
}

void MusicThread::waitFor()
{
    // After a join the thread is no longer joinable, so a second call returns at once. A thread
    // cannot join itself, hence the id test.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
        m_thread.join();
}

void MusicThread::shutdown()
{
    quit();
    waitFor();
    std::lock_guard<std::mutex> guard(m_lock);
    // The current sound detaches from its channel, so the play list goes before the channels.
    m_playList.reset();
    m_soundSystem.reset();
}

// Like the calls below, does nothing while there is no play list: before execute builds it and
// after a normal quit. An error during a pass leaves it in place.
void MusicThread::setStopped(bool value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_playList)
        m_playList->setStopped(value);
}

void MusicThread::setShuffle(bool value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_playList)
        m_playList->setShuffle(value);
}

void MusicThread::setVolume(float value)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_playList)
        m_playList->setVolume(value);
}

void MusicThread::addSong(const std::string& fileName, std::int32_t listIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_playList)
        m_playList->addSong(fileName, listIndex);
}

void MusicThread::addList()
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_playList)
        m_playList->addList();
}

void MusicThread::selectList(std::int32_t listIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_playList)
        m_playList->selectList(listIndex);
}

void MusicThread::clearList(std::int32_t listIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_playList)
        m_playList->clearList(listIndex);
}

void MusicThread::shuffleList(std::int32_t listIndex)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_playList)
        m_playList->shuffleList(listIndex);
}

void MusicThread::seedRandom(std::uint32_t seed)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_playList)
        m_playList->seedRandom(seed);
}

bool MusicThread::waitUntilStarted(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // The flag is tested before the deadline, so a timeout of 0 still reports a thread that has
    // already started.
    while (!m_started.load()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string MusicThread::failureMessage() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_failure;
}

// The lock covers only fetching the pointer. Ownership stays here, and the play list is freed as
// soon as the loop ends after quit.
Playlist* MusicThread::playlist() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_playList.get();
}

// Stays valid longer than the play list, until shutdown frees it.
SoundSystem* MusicThread::soundSystem() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_soundSystem.get();
}

} // namespace lumbra::inline audio
