// TOGL_FontManager: finding, sharing and reporting fonts.
#include <gtest/gtest.h>

#include "font_test_fonts.h"
#include "render/font_manager.h"
#include "render_test_support.h"
#include "support/gl_test_window.h"

// Exercises TOGL_FontManager from name to shared font: GetFont completes the path, FindFont looks
// for it among the loaded fonts, and FindFreeSlot supplies a place when it is new. The tests
// follow the slots in Fonts, where an empty one is reused before the list grows and a filled one
// counts its users. Tests that read a font file use the fixture's GL window, while the others do
// without. After a failed request the caller gets null and finds the text in LastError.
TEST(FontManager, MissingFontGivesNothingAndItsError)
{
    TempDir folder;
    TOGL_FontManager manager(folder.Path());
    EXPECT_EQ(manager.GetFont("Minecraft"), nullptr);
    EXPECT_EQ(manager.LastError, "Unable To Find Font - " + folder.Path() + "Minecraft.fnt");
    EXPECT_TRUE(manager.Fonts.empty());

    // A folder without its trailing "/" (or with a "\") gets one.
    TOGL_FontManager bare(folder.Path().substr(0, folder.Path().size() - 1) + "\\");
    EXPECT_EQ(bare.GetFont("X"), nullptr);
    EXPECT_EQ(bare.LastError, "Unable To Find Font - " + folder.Path() + "X.fnt");
}

TEST(FontManager, FreeSlotIsTheFirstWithoutAFont)
{
    TOGL_FontManager manager("/nowhere/");
    // On an empty list the call itself creates slot 0, so asking for a slot changes the list.
    EXPECT_EQ(manager.FindFreeSlot(), 0);
    EXPECT_EQ(manager.Fonts.size(), 1u);
    EXPECT_EQ(manager.FindFreeSlot(), 0); // still empty, so reused
    // Putting any TOGL_Font into the slot is enough to take it; no file has to be loaded.
    manager.Fonts[0].Font = std::make_unique<TOGL_Font>(0);
    EXPECT_EQ(manager.FindFreeSlot(), 1);
    EXPECT_EQ(manager.Fonts.size(), 2u);
    // The font in slot 0 has no file name, so it matches no path and the search gives -1.
    EXPECT_EQ(manager.FindFont("/nowhere/a.fnt"), -1);
}

// GetFont creates a texture for a font it loads, which requires the window opened in SetUp.
class FontManagerLoading : public GLWindowFixture<>
{
protected:
    void SetUp() override { OpenWindow(16, 16); }

    TCapturedErrorLog Log;
    TempDir Folder;
};

TEST_F(FontManagerLoading, SecondRequestSharesTheLoadedFont)
{
    SaveTestFont(Folder, "Two.fnt", TwoGlyphFontFile(true));
    TOGL_FontManager manager(Folder.Path());
    TOGL_Font* first = manager.GetFont("Two");
    ASSERT_NE(first, nullptr);
    // A successful request leaves no error text behind.
    EXPECT_TRUE(manager.LastError.empty());
    EXPECT_EQ(first->FileName, Folder.Path() + "Two.fnt");
    ASSERT_EQ(manager.Fonts.size(), 1u);
    EXPECT_EQ(manager.Fonts[0].RefCount, 1);

    // Same file by another spelling of the name, and by a path already in the folder.
    EXPECT_EQ(manager.GetFont("two"), first);
    // The folder is put in front only when the name lacks it, so a full path finds the same font.
    EXPECT_EQ(manager.GetFont(Folder.Path() + "Two"), first);
    EXPECT_EQ(manager.Fonts.size(), 1u);
    EXPECT_EQ(manager.Fonts[0].RefCount, 3);
    // FindFont takes the complete path with its extension, ignores case, and returns the slot
    // number rather than the font.
    EXPECT_EQ(manager.FindFont(Folder.Path() + "TWO.FNT"), 0);
}

TEST_F(FontManagerLoading, BrokenFontKeepsTheErrorAndFreesItsSlot)
{
    std::string versionMismatch = TwoGlyphFontFile(false);
    // Byte 146, after an 18-byte header and 128 raw pixel bytes, is where the block's tag begins.
    // Keeping "FS" and changing the rest makes it another version instead of an invalid file.
    versionMismatch.replace(18 + 128, 4, "FS03");
    SaveTestFont(Folder, "Broken.fnt", versionMismatch);
    SaveTestFont(Folder, "Two.fnt", TwoGlyphFontFile(false));
    TOGL_FontManager manager(Folder.Path());

    EXPECT_EQ(manager.GetFont("Broken"), nullptr);
    EXPECT_EQ(manager.LastError, "Unable To Find Font - " + Folder.Path() + "Broken.fnt");
    ASSERT_EQ(manager.Fonts.size(), 1u);
    // The slot was taken for the attempt and then emptied, so the list keeps its length of 1 for
    // the next font.
    EXPECT_EQ(manager.Fonts[0].Font, nullptr);
    ASSERT_EQ(Log.GetErrors().size(), 1u);
    // LastError reports only that the font was not found; the cause is in the log entry.
    EXPECT_NE(Log.GetErrors()[0].find("Version Mismatch"), std::string::npos);

    // The good font takes the slot the broken one left.
    TOGL_Font* font = manager.GetFont("Two");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->Index, 0);
    EXPECT_EQ(manager.Fonts.size(), 1u);
    // The success also clears the text left by the broken font.
    EXPECT_TRUE(manager.LastError.empty());
}
