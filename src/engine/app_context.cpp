#include "engine/app_context.h"

#include "assets/archive_stack.h"
#include "audio/music_thread.h"
#include "platform/random.h"
#include "render/frame_clock.h"
#include "render/texture_registry.h"
#include "scene/creature_registry.h"

namespace lumbra::inline engine {

AppContext::AppContext(const AppContextParts& parts)
{
    textures = std::make_unique<TextureRegistry>(textureSwitches);
    frameClock = std::make_unique<FrameClock>(parts.frameClock);
    frameClock->clampFrameTime = true;
    creatures = std::make_unique<CreatureRegistry>();
    if (parts.music) {
        // The music thread opens the audio device at once; the engine's music
        // start reseeds its play list from the main generator after seedRandomFromClock.
        music = std::make_unique<MusicThread>(sharedRandom().seed());
    }
    if (!parts.imagesFolder.empty()) {
        archives = std::make_unique<ArchiveStack>(parts.imagesFolder.string());
    }
}

AppContext::~AppContext()
{
    // The members go in the reverse of the order of making.
}

void AppContext::releaseDrawn()
{
    creatures.reset();
    textures.reset();
}

} // namespace lumbra::inline engine
