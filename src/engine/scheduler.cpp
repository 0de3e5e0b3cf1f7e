#include "engine/scheduler.h"

#include "engine/app_context.h"
#include "engine/backgrounds.h"
#include "engine/engine_state.h"
#include "engine/scene_table.h"
#include "platform/random.h"
#include "render/texture_system.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"

#include <GL/gl.h>
#include <algorithm>
#include <set>

namespace {
// The scene that the k-th checked entry of the random-screen list names; an
// entry whose name is no scene's stands for the k-th scene.
std::uint8_t SceneOfCheckedEntry(const TCheckedFileListItem& item, std::int32_t k)
{
    for (std::uint8_t index = 0; index < SceneCount(); ++index)
        if (item.FileName == SceneKind(index).Name)
            return index;
    return static_cast<std::uint8_t>(k);
}

bool IsShowable(std::uint8_t scene) { return SceneKind(scene).Choosable; }

// The different showable scenes that the checked entries give.
std::set<std::uint8_t> ScenesOfCheckedEntries(const TCheckedFileList* randomScreens)
{
    std::set<std::uint8_t> scenes;
    if (!randomScreens)
        return scenes;
    std::int32_t k = 0;
    for (int i = 0; i < randomScreens->Count(); ++i) {
        if (!randomScreens->GetChecked(i))
            continue;
        std::uint8_t scene = SceneOfCheckedEntry(randomScreens->GetItem(i), k++);
        if (IsShowable(scene))
            scenes.insert(scene);
    }
    return scenes;
}

// How many different scenes a choice can give: one for a fixed mode.
std::size_t CountChoosableScenes(const TOptions& settings, const TCheckedFileList* randomScreens)
{
    if (!ModePicksAtRandom(EffectiveMode(settings)))
        return 1;
    return ScenesOfCheckedEntries(randomScreens).size();
}

// With nothing to choose from, the first two scenes (the cube or the logo).
std::uint8_t FallbackScene() { return static_cast<std::uint8_t>(Random(2)); }

TMC_Object_Basic* BlockOfType(const TEngineState& engine, std::int32_t setting)
{
    std::int32_t type = EffectiveBlockType(setting);
    if (type == 0)
        return engine.blocks.random(engine.context.blockTypes, nullptr);
    const std::vector<TMC_Object_Basic*>& blocks = engine.blocks.byType();
    return static_cast<std::size_t>(type) < blocks.size() ? blocks[static_cast<std::size_t>(type)] : nullptr;
}
} // namespace

void BuildDefaultRandomScreens(TCheckedFileList* randomScreens)
{
    if (!randomScreens)
        return;
    randomScreens->Clear();
    for (std::uint8_t index = 0; index < SceneCount(); ++index)
        randomScreens->Add(SceneKind(index).Name, SceneKind(index).Choosable);
}

std::int32_t CountCheckedScenes(const TCheckedFileList* randomScreens)
{
    if (!randomScreens)
        return 0;
    std::int32_t count = 0;
    for (int i = 0; i < randomScreens->Count(); ++i)
        if (randomScreens->GetChecked(i))
            ++count;
    return count;
}

std::uint8_t PickRandomScene(const TCheckedFileList* randomScreens)
{
    std::int32_t n = CountCheckedScenes(randomScreens);
    if (n == 0)
        return FallbackScene();
    std::int32_t k = Random(n);
    std::int32_t seen = 0;
    for (int i = 0; i < randomScreens->Count(); ++i) {
        if (!randomScreens->GetChecked(i))
            continue;
        if (seen == k)
            return SceneOfCheckedEntry(randomScreens->GetItem(i), k);
        ++seen;
    }
    return static_cast<std::uint8_t>(k);
}

void ChooseScene(TEngineState& engine)
{
    const TCheckedFileList* randomScreens = engine.context.lists.randomScreens.get();
    const std::uint8_t mode = EffectiveMode(engine.context.settings);
    std::uint8_t scene =
        ModePicksAtRandom(mode) ? PickRandomScene(randomScreens) : static_cast<std::uint8_t>(mode - 1);
    // When every checked entry gives a scene that cannot be shown, picking
    // again would never end: the fallback is shown, as with nothing checked.
    if (!IsShowable(scene) && ScenesOfCheckedEntries(randomScreens).empty())
        scene = FallbackScene();
    while (!IsShowable(scene))
        scene = PickRandomScene(randomScreens);
    engine.CurrentScene = scene;
    const std::int8_t mipmaps = SceneKind(scene).MipmapSetting;
    engine.SceneMipmaps =
        mipmaps < 0 ? true : engine.context.settings.MipMaps[static_cast<std::size_t>(mipmaps)];
}

bool SceneUsesBackground(const TOptions& settings, std::int32_t scene)
{
    if (scene < 0)
        return false;
    const TSceneKind& kind = SceneKind(static_cast<std::uint8_t>(std::min(scene, 255)));
    if (!kind.Choosable)
        return false;
    return kind.MenuBackgroundSetting < 0 ||
           !settings.MenuBackground[static_cast<std::size_t>(kind.MenuBackgroundSetting)];
}

bool AnySceneUsesBackground(const TOptions& settings, const TCheckedFileList* randomScreens)
{
    const std::uint8_t mode = EffectiveMode(settings);
    if (!ModePicksAtRandom(mode))
        return SceneUsesBackground(settings, mode - 1);
    if (!randomScreens)
        return false;
    std::int32_t k = 0;
    for (int i = 0; i < randomScreens->Count(); ++i) {
        if (!randomScreens->GetChecked(i))
            continue;
        if (SceneUsesBackground(settings, SceneOfCheckedEntry(randomScreens->GetItem(i), k)))
            return true;
        ++k;
    }
    return false;
}

void PickSceneBlocks(TEngineState& engine)
{
    engine.CubeBlock = BlockOfType(engine, engine.context.settings.Mode1BlockType);
    engine.LogoBlock = BlockOfType(engine, engine.context.settings.Mode2BlockType);
}

void FreeSceneObjects(TEngineState& engine)
{
    // Every scene's objects go, not only the current one's: a scene set up
    // before a change of the current scene is never left behind.
    for (std::uint8_t index = 0; index < SceneCount(); ++index)
        if (SceneKind(index).Free)
            SceneKind(index).Free(engine);
    engine.sceneState.reset();
}

void SetupScreensaver(TEngineState& engine, bool keepScreenshot, bool mustChange)
{
    const std::uint8_t previous = engine.CurrentScene;
    // Counted as different scenes, not checked entries: two entries of one
    // scene, or a fixed mode, leave nothing to change to.
    const std::size_t n =
        CountChoosableScenes(engine.context.settings, engine.context.lists.randomScreens.get());
    do {
        ChooseScene(engine);
    } while (mustChange && n >= 2 && engine.CurrentScene == previous);

    ChooseBackground(engine, keepScreenshot);
    engine.BlockChangeDue = false;
    PickSceneBlocks(engine);

    FreeSceneObjects(engine);
    glDisable(GL_CULL_FACE);
    if (const TSceneKind& kind = SceneKind(engine.CurrentScene); kind.Setup)
        kind.Setup(engine);
    glDisable(GL_FOG);
    engine.SwitchTime = 0;
    engine.BlockChangeTime = 0;
    engine.Subtitle.Time = 0;
    CheckGLError("SetupScreensaver");
}
