// Moves the settings of the mode pages and the block editor into their
// controls when the dialog opens.
#include "config/block_editor_page.h"
#include "config/config_dialog.h"
#include "config/logo_page.h"
#include "config/mob_page.h"
#include "config/numeric_field.h"
#include "config/removed_mode_page.h"
#include "config/rotating_cube_page.h"
#include "config/setting_values.h"
#include "config/wake_rate_page.h"
#include "settings/settings.h"

void TFrmConfig::FillModePages()
{
    // 12
    page<BlockEditorPage>().load(Settings);
    RefreshBlockTypeLists();
    // 13: "-1" is an older file's "none chosen"; the lists start on the first blocks.
    if (Settings.Mode1BlockType == -1)
        Settings.Mode1BlockType = 1;
    if (Settings.Mode2BlockType == -1)
        Settings.Mode2BlockType = 2;
    page<RotatingCubePage>().load(Settings);
    page<LogoPage>().load(Settings);
    page<RemovedModePage>().load(Settings);
    page<WakeRatePage>(0).load(Settings);
    page<WakeRatePage>(1).load(Settings);
    // 17 and 20
    page<MobProfilePage>().load(Settings);
}
