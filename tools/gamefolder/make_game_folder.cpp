// make_game_folder <dir> [packs]: writes a synthetic game folder (the game
// archive with terrain and skins, texture packs, music tones) for trying the
// saver without the game.
#include "game_folder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: make_game_folder <dir> [number of texture packs]\n");
        return 2;
    }
    TGameFolderOptions options;
    int packs = argc == 3 ? std::atoi(argv[2]) : 2;
    if (packs < 0 || packs > 50) {
        std::fprintf(stderr, "make_game_folder: the number of packs must be 0 to 50\n");
        return 2;
    }
    for (int i = 0; i < packs; ++i) {
        TTexturePackOptions pack;
        pack.FileName = "Pack" + std::to_string(i + 1) + ".zip";
        pack.Description = "Test pack " + std::to_string(i + 1);
        pack.Skins = (i % 2) == 1;
        options.Packs.push_back(pack);
    }
    if (!MakeGameFolder(argv[1], options)) {
        std::fprintf(stderr, "make_game_folder: cannot write the game folder %s\n", argv[1]);
        return 1;
    }
    return 0;
}
