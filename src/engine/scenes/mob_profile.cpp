// The game's creatures, one at a time, walking on a turntable.
#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/scene_drawing.h"
#include "engine/scene_table.h"
#include "engine/subtitles.h"
#include "scene/creature.h"
#include "scene/creature_registry.h"
#include "settings/settings.h"

#include <GL/gl.h>

namespace lumbra::inline engine {

namespace
{
const char* const kInvalidGameFolderMessage = "Mode Disabled. Minecraft Directory is Invalid!";

// No setting fixes the creature, so the timed change applies whatever the settings are.
bool alwaysChanges(const Settings&) { return true; }

void draw(EngineState& engine)
{
    placeCamera(engine, 60);
    glRotated(engine.spinAngle, 0, 1, 0);
    blendOn(engine.view);
    setBindCache(engine, true);
    if (engine.gameFolderValid) {
        // Clearing the flag keeps the creature until the next change falls due. While the game
        // folder is invalid this draw leaves the flag as it is.
        if (engine.blockChangeDue) {
            engine.shownMob =
                engine.context.creatures ? randomCreature(*engine.context.creatures, engine.shownMob) : nullptr;
            engine.blockChangeDue = false;
        }
        if (engine.shownMob)
            engine.shownMob->draw();
    } else {
        // The message loads the identity matrix first, so the turntable's rotation above does not
        // turn the text.
        drawCentredMessage(engine, kInvalidGameFolderMessage);
    }
    setBindCache(engine, false);
    blendOff(engine.view);
}
} // namespace

// The creatures come from engine.context, so this row needs no set-up or free step; the scheduler
// skips steps that are null.
extern const SceneKind kMobProfileScene = {
    .name = "Mob Profile",
    .changesItsObject = alwaysChanges,
    .draw = draw,
};

} // namespace lumbra::inline engine
