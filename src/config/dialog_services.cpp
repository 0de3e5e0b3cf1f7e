#include "config/dialog_services.h"

#include "engine/app_context.h"
#include "settings/checked_file_list.h"
#include "settings/settings.h"

DialogServices dialogServices(AppContext& context)
{
    return {SaverSettings,
            context.textureSwitches,
            {BackgroundList, TerrainList, RandomScreenList, MusicList, CustomMusicList},
            context.music.get(),
            context.archives.get(),
            context.blockTypes};
}
