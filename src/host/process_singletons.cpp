#include "host/process_singletons.h"

#include "audio/sound_thread.h"
#include "platform/random.h"
#include "render/soft_timer.h"
#include "render/texture_system.h"
#include "scene/mob_manager.h"
#include "settings/settings.h"

#include <memory>

namespace
{
// What the process-wide pointers point at while the singletons exist; the
// holder is the one owner, so nothing is freed by hand.
struct ProcessServices {
    std::unique_ptr<TOGL_TextureSystem> textures;
    std::unique_ptr<TMob_Manager> mobs;
    std::unique_ptr<TSoundThread> music;
};

// Set between CreateProcessSingletons and FreeProcessSingletons.
std::unique_ptr<ProcessServices> Services;
} // namespace

void CreateProcessSingletons()
{
    if (Services)
        return;
    Services = std::make_unique<ProcessServices>();
    Services->textures = std::make_unique<TOGL_TextureSystem>();
    TextureSystem = Services->textures.get();
    CreateGlobalTimer();
    Services->mobs = std::make_unique<TMob_Manager>();
    MobManager = Services->mobs.get();
    ResetSettings();
    // The music thread opens the audio device at once; the engine's music
    // start reseeds its play list from the main generator after Randomize.
    Services->music = std::make_unique<TSoundThread>(SharedRandom().GetSeed());
    SoundThread = Services->music.get();
}

void FreeProcessSingletons()
{
    if (!Services)
        return;
    // The reverse of the order of making.
    Services->music.reset();
    SoundThread = nullptr;
    ResetSettings();
    Services->mobs.reset();
    MobManager = nullptr;
    FreeGlobalTimer();
    Services->textures.reset();
    TextureSystem = nullptr;
    Services.reset();
}
