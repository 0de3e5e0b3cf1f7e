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

#include "assets/zip_file_system.h"
#include "audio/sound_thread.h"
#include "config/config_dialog.h"
#include "config/dialog_services.h"
#include "config/preview_control.h"
#include "engine/scene_table.h"
#include "render/render_test_support.h"
#include "render/soft_timer.h"
#include "render/texture_system.h"
#include "scene/mob_manager.h"
#include "settings/checked_lists.h"
#include "settings/settings.h"
#include "support/gl_test_window.h"
#include "support/test_registries.h"
#include "support/test_support.h"

// A preview that is showing or not and counts how often it re-picks its blocks.
class TFakePreview : public TPreviewControl
{
public:
    bool Showing() const override { return Shown; }
    void ClosePreview() override { Shown = false; }
    bool NormalState() const override { return true; }
    void CentreOver(const QRect&) override {}
    void startPreview(const TOptions&) override {}
    void applySetting(const TOptions&, PreviewSetting setting) override { Applied.push_back(setting); }
    void reloadSubtitles() override {}
    // settings: the record whose block type a re-pick records; none leaves PickedWith as it is.
    explicit TFakePreview(const TOptions* settings = nullptr) : Settings(settings) {}
    void PickBlocks() override
    {
        ++Picks;
        if (Settings)
            PickedWith = Settings->Mode1BlockType;
    }
    const TOptions* Settings;
    bool Shown = false;
    std::vector<PreviewSetting> Applied;
    int Picks = 0;
    int PickedWith = -100;
};

// The one QApplication of the test process; false without a display.
inline bool EnsureWidgetsApplication() { return EnsureApplication<QApplication>(); }

class TConfigTest : public ::testing::Test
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
    TOptions& Settings() const { return Registries->context().settings; }

    // The context's checked lists, which the dialog loads and gives back.
    CheckedLists& Lists() const { return Registries->context().lists; }

    std::string DataFile(const std::string& name) const { return AppDir / ("Lumbra_Data/" + name); }

    // Writes the settings file, loads it and opens the dialog as configuration mode does.
    void OpenDialog(const std::string& settingsText, TPreviewControl* preview = nullptr)
    {
        WriteTestFile(DataFile("SSConfig.cfg"), settingsText);
        LoadSettings(Settings(), Registries->context().textureSwitches, AllSceneOptions());
        Dialog = std::make_unique<TFrmConfig>(dialogServices(Registries->context()), preview);
        Dialog->FormCreate();
    }

    TempDir AppDir;
    TempDir Home;
    ScopedEnv AppDirEnv{"LUMBRA_APP_DIR", AppDir.Path()};
    ScopedEnv HomeEnv{"HOME", Home.Path()};
    ScopedEnv DataHomeEnv{"XDG_DATA_HOME", Home / ".local/share"};
    TCapturedErrorLog Log;
    std::unique_ptr<TestRegistries> Registries;
    std::unique_ptr<TFrmConfig> Dialog;
};
