#pragma once
#include <functional>

class QRect;

namespace lumbra::inline settings { struct Settings; }

namespace lumbra::inline config {

// A setting that a running preview follows at once, without a restart.
enum class PreviewSetting {
    SubtitleColours,
    ShownCreature,
    // A live option of the running scene's own table.
    SceneOptions,
};

// What the dialog needs of the preview window. The host supplies the
// window itself, so the dialog does not depend on the host library; the
// window alone starts and stops the engine that draws in it.
class PreviewControl
{
public:
    virtual ~PreviewControl() = default;

    // True while the preview window is shown.
    virtual bool showing() const = 0;
    // Closes the preview window: its engine is shut down and its context freed.
    virtual void closePreview() = 0;
    // True unless the preview covers the whole screen.
    virtual bool normalState() const = 0;
    // Centres the preview window over the given frame (screen coordinates).
    virtual void centreOver(const QRect& frame) = 0;
    // Starts the engine in the drawing panel with these settings and shows the frames.
    virtual void startPreview(const Settings& settings) = 0;
    // The running engine takes the changed setting from settings; nothing while none runs.
    virtual void applySetting(const Settings& settings, PreviewSetting setting) = 0;
    // The running engine reads the subtitle lines again.
    virtual void reloadSubtitles() = 0;
    // The running engine takes the cube's and the logo's blocks from the settings again.
    virtual void pickBlocks() = 0;

    // Run by the preview once it has closed and its engine is shut down.
    std::function<void()> afterClose;
};

} // namespace lumbra::inline config
