/*
 * Picks the skins and fills the registry with the starting creatures. The overload taking a
 * TextureRegistry only wraps loadSkinTexture as a loader and calls the other one. The order of the
 * add calls sets the indices, which makes the player character the fallback choice.
 */
#include "scene/creature_setup.h"

#include "assets/game_mount.h"
#include "assets/paths.h"
#include "assets/texture_loading.h"
#include "game/game_layout.h"
#include "platform/app_paths.h"
#include "scene/creeper.h"
#include "scene/human.h"
#include "scene/creature_registry.h"
#include "scene/zombie.h"
#include "settings/settings.h"

#include <memory>

namespace lumbra::inline scene {

std::string playerSkinName(const Settings& settings, const ArchiveStack* archives)
{
    // An empty setting or a missing file falls through to the game's own skin.
    if (settings.useCustomSteveSkin && !settings.customSteveSkin.empty()) {
        const std::string path = makeAbsolutePath(settings.customSteveSkin);
        if (fileExists(path))
            return path;
    }
    return gameSkinName(archives, "mob/char.png");
}

Creature* createCreatures(CreatureRegistry& creatures, const Settings& settings, const ArchiveStack* archives,
                    const SkinLoader& loadSkin)
{
    // Clearing precedes the folder test, so an invalid folder leaves the registry empty.
    creatures.clear();
    if (!isMinecraftDirValid(settings.minecraftDir))
        return nullptr;

    std::uint8_t frames = 1;
    Texture* skin = loadSkin ? loadSkin(playerSkinName(settings, archives), frames) : nullptr;
    creatures.add<Human>(skin, frames);
    // Reset before each load, so a loader that leaves frames untouched gives 1, not the previous
    // skin's value.
    frames = 1;
    skin = loadSkin ? loadSkin(gameSkinName(archives, "mob/zombie.png"), frames) : nullptr;
    creatures.add<Zombie>(skin, frames);
    frames = 1;
    skin = loadSkin ? loadSkin(gameSkinName(archives, "mob/creeper.png"), frames) : nullptr;
    creatures.add<Creeper>(skin, frames);

    if (Creature* named = creatures.findByName(settings.mobName))
        return named;
    return creatures.creature(0);
}

Creature* createCreatures(CreatureRegistry& creatures, const Settings& settings, const ArchiveStack* archives,
                    TextureRegistry& registry)
{
    // Capturing registry by reference is enough, since the loader is called only before this call
    // returns.
    return createCreatures(creatures, settings, archives,
                      [&registry, archives](const std::string& name, std::uint8_t& frames) {
                          return loadSkinTexture(registry, archives, name, frames);
                      });
}

} // namespace lumbra::inline scene
