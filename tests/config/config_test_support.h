#pragma once
// The configuration dialog on a private copy of the built data folder, with
// the process-wide objects it uses, a collecting error log and HOME pointing
// at an empty folder (so the default game folder is never the real one).
#include <gtest/gtest.h>

#include <QApplication>

#include <filesystem>
#include <memory>
#include <vector>
#include <string>

#include "assets/archive_stack.h"
#include "audio/music_thread.h"
#include "config/settings_dialog.h"
#include "config/dialog_services.h"
#include "config/preview_control.h"
#include "engine/scene_table.h"
#include "render/render_test_support.h"
#include "render/frame_clock.h"
#include "render/texture_registry.h"
#include "scene/creature_registry.h"
#include "settings/checked_lists.h"
#include "settings/settings.h"
#include "support/gl_test_window.h"
#include "support/test_registries.h"
#include "support/test_support.h"

namespace lumbra {

// A preview that is showing or not and counts how often it re-picks its blocks.
class FakePreview : public PreviewControl
{
public:
    bool showing() const override { return Shown; }
    void closePreview() override { Shown = false; }
    bool normalState() const override { return true; }
    void centreOver(const QRect&) override {}
    void startPreview(const Settings&) override {}
    void applySetting(const Settings&, PreviewSetting setting) override { Applied.push_back(setting); }
    void reloadSubtitles() override {}
    // settings: the record whose block type a re-pick records; none leaves PickedWith as it is.
    explicit FakePreview(const Settings* settings = nullptr) : Record(settings) {}
    void pickBlocks() override
    {
        ++Picks;
        if (Record)
            PickedWith = Record->mode1BlockType;
    }
    const Settings* Record;
    bool Shown = false;
    std::vector<PreviewSetting> Applied;
    int Picks = 0;
    int PickedWith = -100;
};

// The one QApplication of the test process; false without a display.
inline bool EnsureWidgetsApplication() { return EnsureApplication<QApplication>(); }

class ConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!EnsureWidgetsApplication())
            GTEST_SKIP() << "no X display";
        Registries = std::make_unique<TestRegistries>(AppDir);
    }

    void TearDown() override
    {
        Dialog.reset();
        Registries.reset();
    }

    // The settings the dialog edits: its context's record.
    Settings& Options() const { return Registries->context().settings; }

    // The context's checked lists, which the dialog loads and gives back.
    CheckedLists& Lists() const { return Registries->context().lists; }

    std::string DataFile(const std::string& name) const { return AppDir / ("Lumbra_Data/" + name); }

    // Writes the settings file, loads it and opens the dialog as configuration mode does.
    void OpenDialog(const std::string& settingsText, PreviewControl* preview = nullptr)
    {
        WriteTestFile(DataFile("SSConfig.cfg"), settingsText);
        loadSettings(Options(), Registries->context().textureSwitches, allSceneOptions());
        Dialog = std::make_unique<SettingsDialog>(dialogServices(Registries->context()), preview);
        Dialog->loadIntoPages();
    }

    TempDir AppDir;
    TempDir Home;
    ScopedEnv AppDirEnv{"LUMBRA_APP_DIR", AppDir.Path()};
    ScopedEnv HomeEnv{"HOME", Home.Path()};
    ScopedEnv DataHomeEnv{"XDG_DATA_HOME", Home / ".local/share"};
    CapturedErrorLog Log;
    std::unique_ptr<TestRegistries> Registries;
    std::unique_ptr<SettingsDialog> Dialog;
};

} // namespace lumbra
