#pragma once
#include "scene/block_types.h"

class TCheckedFileList;
class TMC_ZIPFileSystem;
class TSoundThread;
struct TOptions;
struct TextureSwitches;

// The five checked lists the dialog edits. Each slot holds the list the
// engine reads as well: the dialog loads them when it opens and frees them
// once everything is saved.
struct DialogLists {
    TCheckedFileList*& backgrounds;
    TCheckedFileList*& terrains;
    TCheckedFileList*& randomScreens;
    TCheckedFileList*& music;
    TCheckedFileList*& customMusic;
};

// What the settings dialog works on, given by its maker: the settings
// record it loads its pages from and saves them to, the lists, and the
// process services it uses (either may be null, e.g. in tests).
struct DialogServices {
    TOptions& settings;
    // The texture module's two switches, saved with the settings.
    TextureSwitches& textureSwitches;
    DialogLists lists;
    TSoundThread* music = nullptr;
    TMC_ZIPFileSystem* archives = nullptr;
    // The block types the block editor edits and the mode pages list.
    BlockTypeTable& blockTypes;
};

class AppContext;

// The services of the process's context, with the settings record and the
// lists the whole process shares.
DialogServices dialogServices(AppContext& context);
