// The game's creatures, one at a time, walking on a turntable.
#include "engine/app_context.h"
#include "engine/engine_state.h"
#include "engine/scene_drawing.h"
#include "engine/scene_table.h"
#include "engine/subtitles.h"
#include "scene/mob.h"
#include "scene/mob_manager.h"
#include "settings/settings.h"

#include <GL/gl.h>

namespace
{
const char* const InvalidGameFolderMessage = "Mode Disabled. Minecraft Directory is Invalid!";

// No block type setting applies here, so the change clock runs whenever this scene's duration is
// not 0.
bool AlwaysChanges(const TOptions&) { return true; }

void Draw(TEngineState& engine)
{
    PlaceCamera(engine, 60);
    glRotated(engine.SpinAngle, 0, 1, 0);
    BlendOn(engine.view);
    SetBindCache(engine, true);
    if (engine.GameFolderValid) {
        // With an invalid game folder the flag stays raised, which also holds the change clock
        // still.
        if (engine.BlockChangeDue) {
            // The creature is borrowed from the context's collection and not freed here. Without a
            // collection the pointer becomes null and nothing is rendered.
            engine.ShownMob =
                engine.context.creatures ? RandomMob(*engine.context.creatures, engine.ShownMob) : nullptr;
            engine.BlockChangeDue = false;
        }
        if (engine.ShownMob)
            engine.ShownMob->Render();
    } else {
        DrawCentredMessage(engine, InvalidGameFolderMessage);
    }
    SetBindCache(engine, false);
    BlendOff(engine.view);
}
} // namespace

extern const TSceneKind MobProfileScene = {
    .Name = "Mob Profile",
    .ChangesItsObject = AlwaysChanges,
    .Draw = Draw,
};
