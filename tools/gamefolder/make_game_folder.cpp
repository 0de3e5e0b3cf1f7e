// make_game_folder [--modern] <dir> [packs]: writes a synthetic game folder
// for trying the saver without the game. The old layout has the game archive
// with terrain and skins, texture packs and music tones; with --modern,
// today's layout: versions of three eras of picture names (the newest
// release chosen, as the launcher's "latest-release" asks), a snapshot, an
// asset index with its music objects, and resource packs.
#include "game_folder.h"
#include "modern_install.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace lumbra;

namespace
{

ModernInstallOptions ModernOptions(int packs)
{
    ModernInstallOptions options;
    options.Versions.clear();
    auto add = [&options](const char* id, JarEra era, const char* type, const char* time,
                          const char* index) {
        VersionOptions version;
        version.Id = id;
        version.Era = era;
        version.Type = type;
        version.ReleaseTime = time;
        version.AssetIndex = index;
        options.Versions.push_back(version);
    };
    add("1.5.2", JarEra::Flat, "release", "2013-04-25T15:45:00+00:00", "pre-1.6");
    add("1.8.9", JarEra::Blocks, "release", "2015-12-03T09:24:39+00:00", "1.8");
    add("1.20.1", JarEra::Block, "release", "2023-06-12T13:25:51+00:00", "5");
    add("23w31a", JarEra::Block, "snapshot", "2023-08-01T11:03:20+00:00", "6");
    options.LastVersionId = "latest-release";
    for (int i = 0; i < packs; ++i) {
        ResourcePackOptions pack;
        pack.FileName = "Pack" + std::to_string(i + 1) + ".zip";
        options.Packs.push_back(pack);
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const bool modern = argc > 1 && std::strcmp(argv[1], "--modern") == 0;
    const int first = modern ? 2 : 1;
    if (argc < first + 1 || argc > first + 2) {
        std::fprintf(stderr, "usage: make_game_folder [--modern] <dir> [number of texture packs]\n");
        return 2;
    }
    const char* dir = argv[first];
    int packs = argc == first + 2 ? std::atoi(argv[first + 1]) : 2;
    if (packs < 0 || packs > 50) {
        std::fprintf(stderr, "make_game_folder: the number of packs must be 0 to 50\n");
        return 2;
    }
    bool ok = false;
    if (modern) {
        ok = MakeModernInstall(dir, ModernOptions(packs));
    } else {
        GameFolderOptions options;
        for (int i = 0; i < packs; ++i) {
            TexturePackOptions pack;
            pack.FileName = "Pack" + std::to_string(i + 1) + ".zip";
            pack.Description = "Test pack " + std::to_string(i + 1);
            pack.Skins = (i % 2) == 1;
            options.Packs.push_back(pack);
        }
        ok = MakeGameFolder(dir, options);
    }
    if (!ok) {
        std::fprintf(stderr, "make_game_folder: cannot write the game folder %s\n", dir);
        return 1;
    }
    return 0;
}
