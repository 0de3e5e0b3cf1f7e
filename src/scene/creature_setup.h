#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace lumbra::inline settings { struct Settings; }
namespace lumbra::inline assets { class ArchiveStack; }
namespace lumbra::inline render { class Texture; }
namespace lumbra::inline render { class TextureRegistry; }

namespace lumbra::inline scene {

class Creature;
class CreatureRegistry;

// Loads a skin by archive name or absolute path: a texture holding one
// reference (null when missing) and the skin's width in 64-pixel frames.
using SkinLoader = std::function<Texture*(const std::string& name, std::uint8_t& frames)>;

// The skin the player character is made from: the user's own file when
// useCustomSkin is on and the file exists (made absolute against the
// executable's folder), else the game's: "mob/char.png", or where the
// mounted game (archives, may be null) has none, its "entity/…/steve.png".
std::string playerSkinName(const Settings& settings, const ArchiveStack* archives);

// The engine's creature start-up: frees every mob of creatures; then, when
// the settings' game folder is valid, makes the player character, the zombie
// and the creeper from their skins (a missing skin gives a mob without one).
// Returns the mob to show first: the one named by MobName ignoring case, else
// the first; null when no mob exists. Needs, when skins load, the OpenGL
// context. The skins' names are those the mounted archives (may be null) hold.
Creature* createCreatures(CreatureRegistry& creatures, const Settings& settings, const ArchiveStack* archives,
                    const SkinLoader& loadSkin);
// The same with skins from loadSkinTexture into registry.
Creature* createCreatures(CreatureRegistry& creatures, const Settings& settings, const ArchiveStack* archives,
                    TextureRegistry& registry);

} // namespace lumbra::inline scene
