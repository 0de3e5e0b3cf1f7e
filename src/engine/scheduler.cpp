#include "engine/scheduler.h"

#include "engine/app_context.h"
#include "engine/backgrounds.h"
#include "engine/engine_state.h"
#include "engine/scene_table.h"
#include "platform/random.h"
#include "render/texture_registry.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"

#include <GL/gl.h>
#include <algorithm>
#include <set>

namespace lumbra::inline engine {

namespace {
// The scene that the k-th checked entry of the random-screen list names; an
// entry whose name is no scene's stands for the k-th scene.
std::uint8_t sceneOfCheckedEntry(const CheckedListItem& item, std::int32_t k)
{
    for (std::uint8_t index = 0; index < sceneCount(); ++index)
        if (item.fileName == sceneKind(index).name)
            return index;
    return static_cast<std::uint8_t>(k);
}

bool isShowable(std::uint8_t scene) { return sceneKind(scene).choosable; }

// The different showable scenes that the checked entries give.
std::set<std::uint8_t> scenesOfCheckedEntries(const CheckedList* randomScreens)
{
    std::set<std::uint8_t> scenes;
    if (!randomScreens)
        return scenes;
    std::int32_t k = 0;
    for (int i = 0; i < randomScreens->count(); ++i) {
        if (!randomScreens->isChecked(i))
            continue;
        std::uint8_t scene = sceneOfCheckedEntry(randomScreens->item(i), k++);
        if (isShowable(scene))
            scenes.insert(scene);
    }
    return scenes;
}

// How many different scenes a choice can give: one for a fixed mode.
std::size_t countChoosableScenes(const Settings& settings, const CheckedList* randomScreens)
{
    if (!modePicksAtRandom(effectiveMode(settings)))
        return 1;
    return scenesOfCheckedEntries(randomScreens).size();
}

// With nothing to choose from, the first two scenes (the cube or the logo).
std::uint8_t fallbackScene() { return static_cast<std::uint8_t>(randomBelow(2)); }

Drawable* blockOfType(const EngineState& engine, std::int32_t setting)
{
    std::int32_t type = effectiveBlockType(setting);
    if (type == 0)
        return engine.blocks.randomBlock(engine.context.blockTypes, nullptr);
    const std::vector<Drawable*>& blocks = engine.blocks.byType();
    return static_cast<std::size_t>(type) < blocks.size() ? blocks[static_cast<std::size_t>(type)] : nullptr;
}
} // namespace

void buildDefaultRandomScreens(CheckedList* randomScreens)
{
    if (!randomScreens)
        return;
    randomScreens->clear();
    for (std::uint8_t index = 0; index < sceneCount(); ++index)
        randomScreens->add(sceneKind(index).name, sceneKind(index).choosable);
}

std::int32_t countCheckedScenes(const CheckedList* randomScreens)
{
    if (!randomScreens)
        return 0;
    std::int32_t count = 0;
    for (int i = 0; i < randomScreens->count(); ++i)
        if (randomScreens->isChecked(i))
            ++count;
    return count;
}

std::uint8_t pickRandomScene(const CheckedList* randomScreens)
{
    std::int32_t n = countCheckedScenes(randomScreens);
    if (n == 0)
        return fallbackScene();
    std::int32_t k = randomBelow(n);
    std::int32_t seen = 0;
    for (int i = 0; i < randomScreens->count(); ++i) {
        if (!randomScreens->isChecked(i))
            continue;
        if (seen == k)
            return sceneOfCheckedEntry(randomScreens->item(i), k);
        ++seen;
    }
    return static_cast<std::uint8_t>(k);
}

void chooseScene(EngineState& engine)
{
    const CheckedList* randomScreens = engine.context.lists.randomScreens.get();
    const std::uint8_t mode = effectiveMode(engine.context.settings);
    std::uint8_t scene =
        modePicksAtRandom(mode) ? pickRandomScene(randomScreens) : static_cast<std::uint8_t>(mode - 1);
    // When every checked entry gives a scene that cannot be shown, picking
    // again would never end: the fallback is shown, as with nothing checked.
    if (!isShowable(scene) && scenesOfCheckedEntries(randomScreens).empty())
        scene = fallbackScene();
    while (!isShowable(scene))
        scene = pickRandomScene(randomScreens);
    engine.currentScene = scene;
    const std::int8_t mipmaps = sceneKind(scene).mipmapSetting;
    engine.sceneMipmaps =
        mipmaps < 0 ? true : engine.context.settings.mipMaps[static_cast<std::size_t>(mipmaps)];
}

bool sceneUsesBackground(const Settings& settings, std::int32_t scene)
{
    if (scene < 0)
        return false;
    const SceneKind& kind = sceneKind(static_cast<std::uint8_t>(std::min(scene, 255)));
    if (!kind.choosable)
        return false;
    return kind.menuBackgroundSetting < 0 ||
           !settings.menuBackground[static_cast<std::size_t>(kind.menuBackgroundSetting)];
}

bool anySceneUsesBackground(const Settings& settings, const CheckedList* randomScreens)
{
    const std::uint8_t mode = effectiveMode(settings);
    if (!modePicksAtRandom(mode))
        return sceneUsesBackground(settings, mode - 1);
    if (!randomScreens)
        return false;
    std::int32_t k = 0;
    for (int i = 0; i < randomScreens->count(); ++i) {
        if (!randomScreens->isChecked(i))
            continue;
        if (sceneUsesBackground(settings, sceneOfCheckedEntry(randomScreens->item(i), k)))
            return true;
        ++k;
    }
    return false;
}

void pickSceneBlocks(EngineState& engine)
{
    engine.cubeBlock = blockOfType(engine, engine.context.settings.mode1BlockType);
    engine.logoBlock = blockOfType(engine, engine.context.settings.mode2BlockType);
}

void freeSceneObjects(EngineState& engine)
{
    // Every scene's objects go, not only the current one's: a scene set up
    // before a change of the current scene is never left behind.
    for (std::uint8_t index = 0; index < sceneCount(); ++index)
        if (sceneKind(index).free)
            sceneKind(index).free(engine);
    engine.sceneState.reset();
}

void chooseAndSetUpScene(EngineState& engine, bool keepScreenshot, bool mustChange)
{
    const std::uint8_t previous = engine.currentScene;
    // Counted as different scenes, not checked entries: two entries of one
    // scene, or a fixed mode, leave nothing to change to.
    const std::size_t n =
        countChoosableScenes(engine.context.settings, engine.context.lists.randomScreens.get());
    do {
        chooseScene(engine);
    } while (mustChange && n >= 2 && engine.currentScene == previous);

    chooseBackground(engine, keepScreenshot);
    engine.blockChangeDue = false;
    pickSceneBlocks(engine);

    freeSceneObjects(engine);
    glDisable(GL_CULL_FACE);
    if (const SceneKind& kind = sceneKind(engine.currentScene); kind.setup)
        kind.setup(engine);
    glDisable(GL_FOG);
    engine.switchTime = 0;
    engine.blockChangeTime = 0;
    engine.subtitle.time = 0;
    checkGlError("SetupScreensaver");
}

} // namespace lumbra::inline engine
