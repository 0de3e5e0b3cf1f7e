/*
 * Hands the dialog references and raw pointers into the AppContext, which keeps ownership and must
 * outlive them.
 */
#include "config/dialog_services.h"

#include "engine/app_context.h"
#include "settings/settings.h"

namespace lumbra::inline config {

DialogServices dialogServices(AppContext& context)
{
    return {context.settings,    context.textureSwitches, context.lists,
            context.music.get(), context.archives.get(),  context.blockTypes};
}

} // namespace lumbra::inline config
