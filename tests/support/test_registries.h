#pragma once
// The application context a dialog or engine test uses, over a private copy
// of the built data folder. Header-only, so that only the tests that include
// it link the libraries it names.
#include <filesystem>

#include "assets/archive_stack.h"
#include "engine/app_context.h"
#include "built_data_folder.h"
#include "support/test_support.h"

namespace lumbra {

// Copies the built data folder into appDir and makes a fresh context over the
// copy: textures, frame clock, creatures and archives over the copy's
// pictures, without the music thread (it would open the audio device).
class TestRegistries
{
public:
    explicit TestRegistries(const TempDir& appDir) : Context(copyDataFolder(appDir)) {}
    TestRegistries(const TestRegistries&) = delete;
    TestRegistries& operator=(const TestRegistries&) = delete;

    // Frees the creatures, then the textures: while a context where they
    // were drawn still exists.
    void freeDrawn() { Context.releaseDrawn(); }

    AppContext& context() { return Context; }
    ArchiveStack& zips() { return *Context.archives; }

private:
    static AppContextParts copyDataFolder(const TempDir& appDir)
    {
        CopyBuiltDataFolder(appDir / "Lumbra_Data");
        AppContextParts parts = partsWithoutMusic();
        parts.imagesFolder = appDir / "Lumbra_Data/Images/";
        return parts;
    }

    AppContext Context;
};

} // namespace lumbra
