#pragma once
#include <string>

namespace lumbra::inline game
{

// What a version's jar holds, as far as the saver cares: a mod loader's
// installer leaves an empty placeholder, or a jar of code without pictures,
// where the game's own jar holds the pictures.

enum class JarState {
    Missing, // no file (or not a regular file)
    Empty,   // a file of no bytes: a loader's placeholder
    Present, // a file with bytes; not yet opened
};

JarState jarState(const std::string& path);

// True when path opens as a zip archive with at least one picture of the
// game in it: "terrain.png" at its root, or an entry under "textures/" or
// "assets/minecraft/textures/" (names compared ignoring case).
bool isPictureJar(const std::string& path);

} // namespace lumbra::inline game
