#include "config/dialog_services.h"

#include "engine/app_context.h"
#include "settings/settings.h"

DialogServices dialogServices(AppContext& context)
{
    return {context.settings,    context.textureSwitches, context.lists,
            context.music.get(), context.archives.get(),  context.blockTypes};
}
