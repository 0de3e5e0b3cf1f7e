#pragma once
// The process-wide registries a dialog or engine test uses, over a private
// copy of the built data folder. Header-only, so that only the tests that
// include it link the libraries it names.
#include <filesystem>
#include <memory>

#include "assets/zip_file_system.h"
#include "render/texture_system.h"
#include "scene/mob_manager.h"
#include "support/test_support.h"

// Copies the built data folder into appDir and makes fresh registries the
// process's own: textures, creatures, and archives over the copy's pictures.
class TestRegistries
{
public:
    explicit TestRegistries(const TempDir& appDir)
    {
        std::filesystem::copy(BuildDir() + "/Lumbra_Data", appDir / "Lumbra_Data",
                              std::filesystem::copy_options::recursive);
        textures = std::make_unique<TOGL_TextureSystem>();
        TextureSystem = textures.get();
        mobs = std::make_unique<TMob_Manager>();
        MobManager = mobs.get();
        archives = std::make_unique<TMC_ZIPFileSystem>(appDir / "Lumbra_Data/Images/");
        ZipFileSystem = archives.get();
    }
    ~TestRegistries()
    {
        freeDrawn();
        ZipFileSystem = nullptr;
        archives.reset();
    }
    TestRegistries(const TestRegistries&) = delete;
    TestRegistries& operator=(const TestRegistries&) = delete;

    // Frees the creatures, then the textures: while a context where they
    // were drawn still exists.
    void freeDrawn()
    {
        MobManager = nullptr;
        mobs.reset();
        TextureSystem = nullptr;
        textures.reset();
    }

    TMC_ZIPFileSystem& zips() { return *archives; }

private:
    std::unique_ptr<TOGL_TextureSystem> textures;
    std::unique_ptr<TMob_Manager> mobs;
    std::unique_ptr<TMC_ZIPFileSystem> archives;
};
