// make_game_folder [--modern [--loader NAME]] <dir> [packs]: writes a
// synthetic game folder for trying the saver without the game. The old
// layout has the game archive with terrain and skins, texture packs and
// music tones; with --modern, today's layout: versions of three eras of
// picture names (the newest release chosen, as the launcher's
// "latest-release" asks), a snapshot, an asset index with its music objects,
// and resource packs. --loader adds a mod loader's version (fabric, quilt,
// forge, legacy-forge, neoforge, optifine) on 1.20.1 as its installer writes
// it, with a launcher profile of its own that was used last.
#include "game_folder.h"
#include "modern_install.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace lumbra;

namespace
{

struct LoaderName {
    const char* Name;
    ModLoader Loader;
};
constexpr LoaderName kLoaders[] = {{"fabric", ModLoader::Fabric},      {"quilt", ModLoader::Quilt},
                                   {"forge", ModLoader::Forge},        {"legacy-forge", ModLoader::LegacyForge},
                                   {"neoforge", ModLoader::NeoForge}, {"optifine", ModLoader::OptiFine}};

void AddLoader(ModernInstallOptions& options, ModLoader loader)
{
    for (const VersionOptions& version : options.Versions)
        if (version.Id == "1.20.1") {
            const VersionOptions added = LoaderVersion(loader, version);
            options.Versions.push_back(added);
            options.Profiles.push_back({"Mod loader", "custom", added.Id, "2024-06-01T10:00:00.000Z"});
            return;
        }
}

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
    std::vector<std::string> args(argv + 1, argv + argc);
    const bool modern = !args.empty() && args.front() == "--modern";
    if (modern)
        args.erase(args.begin());
    const LoaderName* loader = nullptr;
    if (modern && args.size() >= 2 && args.front() == "--loader") {
        for (const LoaderName& known : kLoaders)
            if (args[1] == known.Name)
                loader = &known;
        if (!loader) {
            std::fprintf(stderr, "make_game_folder: unknown loader %s\n", args[1].c_str());
            return 2;
        }
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args.size() > 2) {
        std::fprintf(stderr, "usage: make_game_folder [--modern [--loader fabric|quilt|forge|legacy-forge|"
                             "neoforge|optifine]] <dir> [number of texture packs]\n");
        return 2;
    }
    const std::string dir = args[0];
    int packs = args.size() == 2 ? std::atoi(args[1].c_str()) : 2;
    if (packs < 0 || packs > 50) {
        std::fprintf(stderr, "make_game_folder: the number of packs must be 0 to 50\n");
        return 2;
    }
    bool ok = false;
    if (modern) {
        ModernInstallOptions options = ModernOptions(packs);
        if (loader)
            AddLoader(options, loader->Loader);
        ok = MakeModernInstall(dir, options);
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
        std::fprintf(stderr, "make_game_folder: cannot write the game folder %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
