#pragma once
#include <QImage>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/desktop_capture.h"
#include "render/frame_clock.h"
#include "scene/block_types.h"
#include "settings/checked_lists.h"
#include "settings/settings.h"
#include "settings/texture_switches.h"

namespace lumbra::inline assets { class ArchiveStack; }
namespace lumbra::inline scene { class CreatureRegistry; }
namespace lumbra::inline render { class TextureRegistry; }
namespace lumbra::inline audio { class MusicThread; }

namespace lumbra::inline engine {

// What the context is made with. The entry makes every service; a test
// leaves out what it does not exercise (the music thread opens the audio
// device, the archives need a pictures folder).
struct AppContextParts {
    bool music = true;
    // The data folder's pictures, under which the archive stack mounts; empty: no archives.
    std::filesystem::path imagesFolder;
    // The clock the frame clock reads; none: the steady clock.
    TimerSource frameClock;
};

// Neither music thread nor archives: what a test of one part needs.
inline AppContextParts partsWithoutMusic()
{
    AppContextParts parts;
    parts.music = false;
    return parts;
}

// The screen a run shows on, as the desktop background sees it: its picture
// (taken before a saver covers it) and its size in pixels. Qt's primary
// screen unless the run mode knows better: a Wayland output's saver takes
// its own output's copy through the compositor before it covers it.
struct DesktopSource {
    // The picture, or a null image with the problem said.
    std::function<QImage(std::string& problem)> capture = captureDesktop;
    // 0 x 0 when there is no screen to ask.
    std::function<std::pair<std::int32_t, std::int32_t>()> pixels = primaryScreenPixels;
};

// The process's services, made once by the entry for its run mode and passed
// by reference to what needs them. The members are made in the order they
// are declared and freed in the reverse order by the destructor: the one way
// they end. What lives for one engine run belongs to the engine instead.
class AppContext
{
public:
    explicit AppContext(const AppContextParts& parts = {});
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // Frees the creatures, then what is left of the textures: while an
    // OpenGL context where they were made is still current.
    void releaseDrawn();

    // The settings the process runs with: loaded by the entry, changed by the
    // hack options and the dialog, read by the engine, the scenes and the
    // windows. First, so that it outlives every other member.
    Settings settings;
    // Saved with the settings; the texture registry uploads as they say.
    TextureSwitches textureSwitches;
    // Loaded by the engine's full start or the dialog, given back at their end.
    CheckedLists lists;
    std::unique_ptr<TextureRegistry> textures;
    std::unique_ptr<FrameClock> frameClock;
    std::unique_ptr<CreatureRegistry> creatures;
    // The block types the dialog edits and each engine run builds its blocks from.
    BlockTypeTable blockTypes{};
    // Null in a context made without music.
    std::unique_ptr<MusicThread> music;
    // Null in a context made without a pictures folder.
    std::unique_ptr<ArchiveStack> archives;
    // Where the desktop background comes from.
    DesktopSource desktop;
};

} // namespace lumbra::inline engine
