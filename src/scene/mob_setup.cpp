/*
 * Fills the creature list at start-up and picks the mob to show. CreateMobs empties the list,
 * loads one skin after the other through the given loader and passes each reference to the mob
 * made from it. The overload taking a registry only wraps LoadSkinTexture as such a loader.
 */
#include "scene/mob_setup.h"

#include "assets/game_mount.h"
#include "assets/paths.h"
#include "assets/texture_loading.h"
#include "game/game_layout.h"
#include "platform/app_paths.h"
#include "scene/mob_creeper.h"
#include "scene/mob_human.h"
#include "scene/mob_manager.h"
#include "scene/mob_zombie.h"
#include "settings/settings.h"

#include <memory>

std::string SteveSkinName(const TOptions& settings, const TMC_ZIPFileSystem* archives)
{
    // A custom path that names no existing file falls through to the game's skin.
    if (settings.UseCustomSteveSkin && !settings.CustomSteveSkin.empty()) {
        const std::string path = MakeAbsolutePath(settings.CustomSteveSkin);
        if (FileExists(path))
            return path;
    }
    return GameSkinName(archives, "mob/char.png");
}

TMC_Mob* CreateMobs(TMob_Manager& creatures, const TOptions& settings, const TMC_ZIPFileSystem* archives,
                    const TSkinLoader& loadSkin)
{
    // Comes before the folder check, so an invalid folder leaves an empty list, and pointers to
    // earlier mobs dangle either way.
    creatures.Clear();
    if (!IsMinecraftDirValid(settings.MinecraftDir))
        return nullptr;

    std::uint8_t frames = 1;
    TOGL_Texture* skin = loadSkin ? loadSkin(SteveSkinName(settings, archives), frames) : nullptr;
    creatures.add<TMC_Mob_Human>(skin, frames);
    // Set back to 1 so that a loader which leaves frames alone does not pass on the previous
    // skin's width.
    frames = 1;
    skin = loadSkin ? loadSkin(GameSkinName(archives, "mob/zombie.png"), frames) : nullptr;
    creatures.add<TMC_Mob_Zombie>(skin, frames);
    frames = 1;
    skin = loadSkin ? loadSkin(GameSkinName(archives, "mob/creeper.png"), frames) : nullptr;
    creatures.add<TMC_Mob_Creeper>(skin, frames);

    if (TMC_Mob* named = creatures.FindByName(settings.MobName))
        return named;
    return creatures.GetMob(0);
}

TMC_Mob* CreateMobs(TMob_Manager& creatures, const TOptions& settings, const TMC_ZIPFileSystem* archives,
                    TOGL_TextureSystem& registry)
{
    return CreateMobs(creatures, settings, archives,
                      [&registry, archives](const std::string& name, std::uint8_t& frames) {
                          return LoadSkinTexture(registry, archives, name, frames);
                      });
}
