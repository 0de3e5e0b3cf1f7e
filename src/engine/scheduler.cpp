#include "engine/scheduler.h"

#include "assets/image_loading.h"
#include "assets/paths.h"
#include "assets/texture_loading.h"
#include "engine/backgrounds.h"
#include "engine/engine_state.h"
#include "platform/app_paths.h"
#include "platform/random.h"
#include "render/texture.h"
#include "render/texture_system.h"
#include "scene/block_types.h"
#include "scene/falling_blocks.h"
#include "scene/logo.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"

#include <GL/gl.h>
#include <set>

namespace {
// The scene that the k-th checked entry of the random-screen list names.
std::uint8_t SceneOfCheckedEntry(const TCheckedFileListItem& item, std::int32_t k)
{
    for (int j = 1; j <= 6; ++j)
        if (item.FileName == ModeNames[j])
            return static_cast<std::uint8_t>(j - 1);
    return static_cast<std::uint8_t>(k);
}

// The different scenes other than the removed one that the checked entries give.
std::set<std::uint8_t> ScenesOfCheckedEntries()
{
    std::set<std::uint8_t> scenes;
    if (!RandomScreenList)
        return scenes;
    std::int32_t k = 0;
    for (int i = 0; i < RandomScreenList->Count(); ++i) {
        if (!RandomScreenList->GetChecked(i))
            continue;
        std::uint8_t scene = SceneOfCheckedEntry(RandomScreenList->GetItem(i), k++);
        if (scene != SceneRemoved)
            scenes.insert(scene);
    }
    return scenes;
}

// How many different scenes a choice can give: one for a fixed mode.
std::size_t CountChoosableScenes()
{
    std::uint8_t mode = EffectiveMode();
    if (mode != 0 && mode != 3)
        return 1;
    return ScenesOfCheckedEntries().size();
}

TMC_Object_Basic* BlockOfType(std::int32_t setting)
{
    std::int32_t type = EffectiveBlockType(setting);
    if (type == 0)
        return RandomBlock(nullptr);
    return static_cast<std::size_t>(type) < Blocks.size() ? Blocks[static_cast<std::size_t>(type)] : nullptr;
}

void FreeSceneObjects()
{
    delete Logo;
    Logo = nullptr;
    delete FallingBlocks;
    FallingBlocks = nullptr;
}

void CreateLogo()
{
    Logo = new TMC_Logo(LoadTexture("Lumbra_Data/Images/terrain.png", SceneMipmaps, true));
    std::string mapPath = "Lumbra_Data/Images/Minecraft_Logo.png";
    if (!FileExists(MakeAbsolutePath(mapPath)))
        mapPath = "Lumbra_Data/Images/Minecraft_Logo_Default.png";
    if (FIBITMAP* map = LoadImageFile(mapPath)) {
        Logo->LoadFromBitmap(map, 448.0f);
        FreeImage_Unload(map);
    }
}
} // namespace

void BuildDefaultRandomScreens()
{
    if (!RandomScreenList)
        return;
    RandomScreenList->Clear();
    for (int j = 1; j <= 6; ++j)
        RandomScreenList->Add(ModeNames[j], true);
    RandomScreenList->SetChecked(2, false);
}

std::int32_t CountCheckedScenes()
{
    if (!RandomScreenList)
        return 0;
    std::int32_t count = 0;
    for (int i = 0; i < RandomScreenList->Count(); ++i)
        if (RandomScreenList->GetChecked(i))
            ++count;
    return count;
}

std::uint8_t PickRandomScene()
{
    std::int32_t n = CountCheckedScenes();
    if (n == 0)
        return static_cast<std::uint8_t>(Random(2));
    std::int32_t k = Random(n);
    std::int32_t seen = 0;
    for (int i = 0; i < RandomScreenList->Count(); ++i) {
        if (!RandomScreenList->GetChecked(i))
            continue;
        if (seen == k)
            return SceneOfCheckedEntry(RandomScreenList->GetItem(i), k);
        ++seen;
    }
    return static_cast<std::uint8_t>(k);
}

void ChooseScene()
{
    std::uint8_t mode = EffectiveMode();
    CurrentScene = mode != 0 ? static_cast<std::uint8_t>(mode - 1) : PickRandomScene();
    // When every checked entry gives the removed scene, picking again would
    // never end: the cube or the logo is shown, as with nothing checked.
    if (CurrentScene == SceneRemoved && ScenesOfCheckedEntries().empty())
        CurrentScene = static_cast<std::uint8_t>(Random(2));
    while (CurrentScene == SceneRemoved)
        CurrentScene = PickRandomScene();
    SceneMipmaps = CurrentScene > 2 ? true : SaverSettings.MipMaps[CurrentScene];
}

bool SceneUsesBackground(std::int32_t scene)
{
    if (scene == SceneRemoved)
        return false;
    if (scene > SceneRemoved)
        return true;
    if (scene < 0)
        return false;
    return !SaverSettings.MenuBackground[static_cast<std::size_t>(scene)];
}

bool AnySceneUsesBackground()
{
    std::uint8_t mode = EffectiveMode();
    if (mode != 0 && mode != 3)
        return SceneUsesBackground(mode - 1);
    if (!RandomScreenList)
        return false;
    std::int32_t k = 0;
    for (int i = 0; i < RandomScreenList->Count(); ++i) {
        if (!RandomScreenList->GetChecked(i))
            continue;
        if (SceneUsesBackground(SceneOfCheckedEntry(RandomScreenList->GetItem(i), k)))
            return true;
        ++k;
    }
    return false;
}

void SetupScreensaver(bool keepScreenshot, bool mustChange)
{
    std::uint8_t previous = CurrentScene;
    // Counted as different scenes, not checked entries: two entries of one
    // scene, or a fixed mode, leave nothing to change to.
    std::size_t n = CountChoosableScenes();
    do {
        ChooseScene();
    } while (mustChange && n >= 2 && CurrentScene == previous);

    ChooseBackground(keepScreenshot);
    BlockChangeDue = false;
    CubeBlock = BlockOfType(SaverSettings.Mode1BlockType);
    LogoBlock = BlockOfType(SaverSettings.Mode2BlockType);

    FreeSceneObjects();
    if (CurrentScene == SceneLogo)
        CreateLogo();
    else if (CurrentScene == SceneFallingBlocks)
        FallingBlocks = new TFallingBlocks(Blocks, 0, SaverSettings.WakeRate[0]);
    else if (CurrentScene == SceneBlockfield)
        FallingBlocks = new TFallingBlocks(Blocks, 1, SaverSettings.WakeRate[1]);

    if (CurrentScene == SceneLogo)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
    glDisable(GL_FOG);
    SwitchTime = 0;
    BlockChangeTime = 0;
    SubtitleTime = 0;
    CheckGLError("SetupScreensaver");
}
