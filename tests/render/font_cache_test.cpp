// FontCache: finding, sharing and reporting fonts.
#include <gtest/gtest.h>

#include "font_test_fonts.h"
#include "render/font_cache.h"
#include "render_test_support.h"
#include "support/gl_test_window.h"

using namespace lumbra;

// Checks how FontCache turns a name into a file path, loads the font once and hands the same
// object to later requests. A request first looks for a font already loaded from that path, and
// otherwise fills the first empty slot, so slot numbers and reference counts show which way it
// went. The first two tests load no font and need no window; the fixture opens one for those that
// do. Failures show in lastError, and a file that cannot be read is also logged.
TEST(FontCache, MissingFontGivesNothingAndItsError)
{
    TempDir folder;
    FontCache manager(folder.Path());
    EXPECT_EQ(manager.font("Minecraft"), nullptr);
    EXPECT_EQ(manager.lastError, "Unable To Find Font - " + folder.Path() + "Minecraft.fnt");
    EXPECT_TRUE(manager.fonts.empty());

    // A folder without its trailing "/" (or with a "\") gets one.
    FontCache bare(folder.Path().substr(0, folder.Path().size() - 1) + "\\");
    EXPECT_EQ(bare.font("X"), nullptr);
    EXPECT_EQ(bare.lastError, "Unable To Find Font - " + folder.Path() + "X.fnt");
}

TEST(FontCache, FreeSlotIsTheFirstWithoutAFont)
{
    FontCache manager("/nowhere/");
    // With no empty slot to offer, the call adds one, which is why the size is 1 afterwards.
    EXPECT_EQ(manager.findFreeSlot(), 0);
    EXPECT_EQ(manager.fonts.size(), 1u);
    EXPECT_EQ(manager.findFreeSlot(), 0); // still empty, so reused
    // A slot counts as taken once it holds a Font object, even one that has loaded nothing.
    manager.fonts[0].font = std::make_unique<Font>(0);
    EXPECT_EQ(manager.findFreeSlot(), 1);
    EXPECT_EQ(manager.fonts.size(), 2u);
    EXPECT_EQ(manager.findFont("/nowhere/a.fnt"), -1);
}

// Loading a font through the cache makes a texture, so these tests need a current GL context.
class FontCacheLoading : public GLWindowFixture<>
{
protected:
    void SetUp() override { OpenWindow(16, 16); }

    CapturedErrorLog Log;
    TempDir Folder;
};

TEST_F(FontCacheLoading, SecondRequestSharesTheLoadedFont)
{
    SaveTestFont(Folder, "Two.fnt", TwoGlyphFontFile(true));
    FontCache manager(Folder.Path());
    Font* first = manager.font("Two");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(manager.lastError.empty());
    EXPECT_EQ(first->fileName, Folder.Path() + "Two.fnt");
    ASSERT_EQ(manager.fonts.size(), 1u);
    EXPECT_EQ(manager.fonts[0].refCount, 1);

    // Same file by another spelling of the name, and by a path already in the folder.
    EXPECT_EQ(manager.font("two"), first);
    // A name that already starts with the folder must not get it a second time, or this would look
    // for another file.
    EXPECT_EQ(manager.font(Folder.Path() + "Two"), first);
    EXPECT_EQ(manager.fonts.size(), 1u);
    // Each successful request adds one: the load itself and the two shared requests make 3.
    EXPECT_EQ(manager.fonts[0].refCount, 3);
    EXPECT_EQ(manager.findFont(Folder.Path() + "TWO.FNT"), 0);
}

TEST_F(FontCacheLoading, BrokenFontKeepsTheErrorAndFreesItsSlot)
{
    std::string versionMismatch = TwoGlyphFontFile(false);
    // The tag sits after the 18-byte header and 8 x 4 x 4 = 128 pixel bytes. This holds only for
    // the raw form, as run-length packets would move it.
    versionMismatch.replace(18 + 128, 4, "FS03");
    SaveTestFont(Folder, "Broken.fnt", versionMismatch);
    SaveTestFont(Folder, "Two.fnt", TwoGlyphFontFile(false));
    FontCache manager(Folder.Path());

    EXPECT_EQ(manager.font("Broken"), nullptr);
    EXPECT_EQ(manager.lastError, "Unable To Find Font - " + Folder.Path() + "Broken.fnt");
    // The slot stays in the list but empty, whereas a missing file adds no slot.
    ASSERT_EQ(manager.fonts.size(), 1u);
    EXPECT_EQ(manager.fonts[0].font, nullptr);
    // lastError has the same text as for a missing file, so the real reason is found only in the
    // log.
    ASSERT_EQ(Log.errors().size(), 1u);
    EXPECT_NE(Log.errors()[0].find("Version Mismatch"), std::string::npos);

    // The good font takes the slot the broken one left.
    Font* font = manager.font("Two");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->index, 0);
    EXPECT_EQ(manager.fonts.size(), 1u);
    EXPECT_TRUE(manager.lastError.empty());
}
