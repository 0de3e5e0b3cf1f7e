#include "host/process_singletons.h"

#include "audio/sound_thread.h"
#include "platform/random.h"
#include "render/soft_timer.h"
#include "render/texture_system.h"
#include "scene/mob_manager.h"
#include "settings/settings.h"


namespace {
bool Created = false;
}

void CreateProcessSingletons()
{
    if (Created)
        return;
    Created = true;
    TextureSystem = new TOGL_TextureSystem();
    CreateGlobalTimer();
    MobManager = new TMob_Manager();
    ResetSettings();
    // The music thread opens the audio device at once; the engine's music
    // start reseeds its play list from the main generator after Randomize.
    SoundThread = new TSoundThread(SharedRandom().GetSeed());
}

void FreeProcessSingletons()
{
    if (!Created)
        return;
    Created = false;
    delete SoundThread;
    SoundThread = nullptr;
    ResetSettings();
    delete MobManager;
    MobManager = nullptr;
    FreeGlobalTimer();
    delete TextureSystem;
    TextureSystem = nullptr;
}
