#pragma once
#include "scene/block_types.h"

namespace lumbra::inline settings { struct CheckedLists; }
namespace lumbra::inline assets { class ArchiveStack; }
namespace lumbra::inline audio { class MusicThread; }
namespace lumbra::inline settings { struct Settings; }
namespace lumbra::inline settings { struct TextureSwitches; }
namespace lumbra::inline engine { class AppContext; }

namespace lumbra::inline config {

// What the settings dialog works on, given by its maker: the settings
// record it loads its pages from and saves them to, the lists, and the
// process services it uses (either may be null, e.g. in tests).
struct DialogServices {
    Settings& settings;
    // The texture module's two switches, saved with the settings.
    TextureSwitches& textureSwitches;
    // The five checked lists, which the engine reads as well: the dialog
    // loads them when it opens and gives them back once everything is saved.
    CheckedLists& lists;
    MusicThread* music = nullptr;
    ArchiveStack* archives = nullptr;
    // The block types the block editor edits and the mode pages list.
    BlockTypeTable& blockTypes;
};


// The services of the process's context, with its settings record: the one
// the engine and the windows read.
DialogServices dialogServices(AppContext& context);

} // namespace lumbra::inline config
