#pragma once
#include <cstdint>
#include <functional>
#include <string>

struct TOptions;
class TMC_ZIPFileSystem;
class TMC_Mob;
class TMob_Manager;
class TOGL_Texture;
class TOGL_TextureSystem;

// Loads a skin by archive name or absolute path: a texture holding one
// reference (null when missing) and the skin's width in 64-pixel frames.
using TSkinLoader = std::function<TOGL_Texture*(const std::string& name, std::uint8_t& frames)>;

// The skin the player character is made from: the user's own file when
// useCustomSkin is on and the file exists (made absolute against the
// executable's folder), else the game's: "mob/char.png", or where the
// mounted game (archives, may be null) has none, its "entity/…/steve.png".
std::string SteveSkinName(const TOptions& settings, const TMC_ZIPFileSystem* archives);

// The engine's creature start-up: frees every mob of creatures; then, when
// the settings' game folder is valid, makes the player character, the zombie
// and the creeper from their skins (a missing skin gives a mob without one).
// Returns the mob to show first: the one named by MobName ignoring case, else
// the first; null when no mob exists. Needs, when skins load, the OpenGL
// context. The skins' names are those the mounted archives (may be null) hold.
TMC_Mob* CreateMobs(TMob_Manager& creatures, const TOptions& settings, const TMC_ZIPFileSystem* archives,
                    const TSkinLoader& loadSkin);
// The same with skins from LoadSkinTexture into registry.
TMC_Mob* CreateMobs(TMob_Manager& creatures, const TOptions& settings, const TMC_ZIPFileSystem* archives,
                    TOGL_TextureSystem& registry);
