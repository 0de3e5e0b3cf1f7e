#pragma once
#include <QString>

namespace lumbra {

// True for an accessible name a person would not say: one word with a
// lower-case letter followed by an upper-case one ("ColourPanel"), a digit
// glued to a letter ("Side0"), or an underscore. Names of several words pass
// ("Use MipMaps", "OpenGL 1.0 calls").
bool looksLikeIdentifier(const QString& name);

} // namespace lumbra
