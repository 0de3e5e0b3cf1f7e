/*
 * Checks the way from a picture or file name to an OpenGL texture by uploading it and reading the
 * texels back. The tests share a fixture that opens a small window for the GL context and gives
 * each test its own registry, data folder and archive stack. Loading goes through the registry,
 * which finds a texture by name and counts its users, so several tests load twice and compare
 * pointers. OpenGL counts rows from the bottom while the test pictures count from the top, and the
 * comparisons turn the rows round.
 */
#include "assets/texture_loading.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/terrain_atlas.h"
#include "assets/archive_stack.h"
#include "assets_test_helpers.h"
#include "render/texture.h"
#include "render/texture_registry.h"
#include "support/gl_test_window.h"

using namespace lumbra;

namespace
{

// A GL context, a registry of our own as the global one, an executable
// folder of our own and an empty archive file system over its data folder.
class TextureLoading : public GLWindowFixture<>
{
protected:
    void SetUp() override
    {
        OpenWindow(32, 32);
        if (!WindowReady())
            return;
    }
    // Empties the registry while the window is still there, as deleting GL textures needs a
    // current context. Without a window there is nothing to release.
    void TearDown() override
    {
        if (!Window)
            return;
        Registry.clear();
    }

    // The texture's pixels as RGBA, rows bottom row first.
    std::vector<std::uint8_t> ReadBack(Texture* texture)
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture->width) * texture->height * 4);
        glBindTexture(GL_TEXTURE_2D, texture->textureId);
        // Packs the rows without padding, to match the size of the vector exactly.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        // Asks for RGBA whatever the texture's own format. For an RGB texture OpenGL fills in full
        // alpha, which reads back as 255.
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return pixels;
    }

    // Compares a texture with a picture (top row first) pixel for pixel.
    void ExpectTexture(Texture* texture, const TestPicture& picture, bool alpha)
    {
        // An ASSERT leaves only this function, so the calling test runs on after a failure;
        // callers that go on to use the texture check the pointer themselves.
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->width, picture.Width);
        ASSERT_EQ(texture->height, picture.Height);
        std::vector<std::uint8_t> pixels = ReadBack(texture);
        for (int row = 0; row < picture.Height; ++row)
            for (int x = 0; x < picture.Width; ++x) {
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(row) * picture.Width + x) * 4];
                // Row 0 of the texture is the picture's last row: with a height of 3, texture rows
                // 0, 1 and 2 are picture rows 2, 1 and 0.
                Rgba want = picture.At(x, picture.Height - 1 - row);
                Rgba got{p[0], p[1], p[2], p[3]};
                if (!alpha)
                    want.A = 255;
                ASSERT_EQ(got, want) << "texel " << x << "," << row << " (from the bottom)";
            }
    }

    // App has to stay first, because AppDir and Zip below are initialised from its path.
    TempDir App;
    ScopedEnv AppDir{"LUMBRA_APP_DIR", App.Path()};
    TextureRegistry Registry;
    ArchiveStack Zip{App / "Lumbra_Data/Images/"};
};

} // namespace

TEST_F(TextureLoading, PaddedTwentyFourBitRowsComeOutStraight)
{
    // 5 pixels of 3 bytes make 15-byte rows, which a picture pads to 16.
    for (int width : {5, 6, 7, 8}) {
        // The four widths cover every amount of padding: rows of 15, 18, 21 and 24 bytes need 1,
        // 2, 3 and 0 bytes to reach a multiple of 4. An upload that ignored the padding would
        // slant the picture at the first three.
        TestPicture picture = Gradient(width, 3);
        QImage bitmap = decodeImage(EncodePng(picture, false));
        ASSERT_FALSE(bitmap.hasAlphaChannel());
        Texture* texture =
            textureFromPicture(Registry, "rgb" + std::to_string(width), bitmap, false, false, true);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->components, 3);
        EXPECT_EQ(texture->internalFormat, GL_RGB);
        ExpectTexture(texture, picture, false);
    }
}

// The number of components follows from whether the picture has transparency, not from its stored
// depth.
TEST_F(TextureLoading, DepthsAreConvertedBeforeUpload)
{
    TestPicture rgba = Gradient(4, 4, 77);
    QImage bitmap = decodeImage(EncodePng(rgba, true));
    Texture* texture = textureFromPicture(Registry, "rgba", bitmap, false, false, false);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->components, 4);
    ExpectTexture(texture, rgba, true);

    // An 8-bit palette picture: 24 bits, or 32 when it has transparency.
    for (bool transparent : {false, true}) {
        QImage palette(4, 2, QImage::Format_Indexed8);
        // The two pictures differ only in the alpha of the second entry, which alone decides
        // between 3 and 4 components.
        palette.setColorTable({qRgba(10, 20, 30, 255), qRgba(40, 50, 60, transparent ? 0 : 255)});
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                palette.scanLine(y)[x] = static_cast<uchar>(x % 2);
        Texture* t =
            textureFromPicture(Registry, transparent ? "pal32" : "pal24", palette, false, false, false);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->components, transparent ? 4 : 3);
        std::vector<std::uint8_t> pixels = ReadBack(t);
        // Four bytes per texel: index 0 is the red of texel 0, and 4 and 7 are the red and alpha
        // of texel 1. Both rows are alike, so their order does not matter here.
        EXPECT_EQ(pixels[0], 10);
        EXPECT_EQ(pixels[4], 40);
        EXPECT_EQ(pixels[7], transparent ? 0 : 255);
    }
}

// Looks a name up before it touches the picture, so a null image fails only under a name that is
// not registered yet.
TEST_F(TextureLoading, TextureFromPictureSharesAndReports)
{
    CapturedLog log;
    EXPECT_EQ(textureFromPicture(Registry, "nothing", QImage(), false, false, false), nullptr);
    EXPECT_TRUE(log.Has("Unable to load: <nothing>")) << log.All();

    QImage bitmap = decodeImage(EncodePng(Gradient(2, 2)));
    Texture* first = textureFromPicture(Registry, "Shared", bitmap, false, true, false);
    // Differs from the first call in letter case and in all three flags. The same texture comes
    // back with one more user, and its settings stay those of the first load.
    Texture* again =
        textureFromPicture(Registry, "SHARED", QImage(), true, false, true); // picture not looked at
    EXPECT_EQ(first, again);
    EXPECT_EQ(Registry.entry(first->index).refCount, 2);
    EXPECT_TRUE(first->mipmaps);
    EXPECT_FALSE(first->nearest);
}

TEST_F(TextureLoading, LoadTextureDecodesOnceAndSharesByRelativePath)
{
    TestPicture picture = Gradient(4, 2);
    ASSERT_TRUE(WritePng(App / "Lumbra_Data/Images/a.png", picture));
    Texture* first = loadTexture(Registry, "Lumbra_Data/Images/a.png", false, true);
    ExpectTexture(first, picture, true);
    EXPECT_EQ(first->name(), "Lumbra_Data/Images/a.png");
    // Loading a picture also leaves an .stf file beside it. Both are removed below, as either one
    // could otherwise serve the second load.
    EXPECT_TRUE(TestFileExists(App / "Lumbra_Data/Images/a.stf"));

    // The files are gone: a second load can only come from the registry.
    std::filesystem::remove(App / "Lumbra_Data/Images/a.png");
    std::filesystem::remove(App / "Lumbra_Data/Images/a.stf");
    CapturedLog log;
    // An absolute path in other letter case finds the entry, so names are made relative to the
    // application folder and compared without regard to case.
    Texture* second = loadTexture(Registry, App / "Lumbra_Data/Images/A.png", true, false);
    EXPECT_EQ(second, first);
    EXPECT_EQ(Registry.entry(first->index).refCount, 2);
    EXPECT_FALSE(first->mipmaps); // the flags of the first load stay
    EXPECT_TRUE(first->nearest);
    EXPECT_TRUE(log.Messages().empty()) << log.All();
}

TEST_F(TextureLoading, LoadTextureOfAMissingFileLogsBothMessages)
{
    CapturedLog log;
    EXPECT_EQ(loadTexture(Registry, "Lumbra_Data/Images/none.png", false, false), nullptr);
    std::string absolute = App / "Lumbra_Data/Images/none.png";
    EXPECT_TRUE(log.Has("Unable to find: <" + absolute + ">")) << log.All();
    EXPECT_TRUE(log.Has("Unable to load: <" + absolute + ">")) << log.All();
    // A failed load leaves no entry behind; find returns -1 for an unknown name.
    EXPECT_EQ(Registry.find("Lumbra_Data/Images/none.png"), -1);
}

// Skins with more than one frame go without mipmaps, while one or no full frame keeps them. The
// 32-pixel-wide picture counts as 0 frames and still loads.
TEST_F(TextureLoading, SkinFramesDecideMipmaps)
{
    ASSERT_TRUE(WriteZip(App / "skins.zip", {{"mob/wide.png", EncodePng(Skin("char", -1, 2))},
                                             {"mob/char.png", EncodePng(Skin("char"))},
                                             {"mob/narrow.png", EncodePng(TestPicture(32, 32))}}));
    Zip.mount(App / "skins.zip");
    struct Case {
        const char* Name;
        int Frames;
        bool Mipmaps;
    };
    for (const Case& c :
         {Case{"mob/wide.png", 2, false}, Case{"mob/char.png", 1, true}, Case{"mob/narrow.png", 0, true}}) {
        // An impossible start value, which shows that the loader writes the frame count each time.
        std::uint8_t frames = 99;
        Texture* texture = loadSkinTexture(Registry, &Zip, c.Name, frames);
        ASSERT_NE(texture, nullptr) << c.Name;
        EXPECT_EQ(frames, c.Frames) << c.Name;
        EXPECT_EQ(texture->mipmaps, c.Mipmaps) << c.Name;
        EXPECT_TRUE(texture->nearest) << c.Name;
        EXPECT_EQ(texture->name(), c.Name);
    }
    std::uint8_t frames = 99;
    CapturedLog log;
    EXPECT_EQ(loadSkinTexture(Registry, &Zip, "mob/ghast.png", frames), nullptr);
    // A missing skin still reports one frame, so a caller never goes on with an unset count.
    EXPECT_EQ(frames, 1);
}

TEST_F(TextureLoading, AtlasIsRegisteredUnderTheDataFoldersTerrainPath)
{
    GameFolderOptions options;
    options.JarSkins = false;
    options.Music = false;
    ASSERT_TRUE(MakeGameFolder(App / "game", options));
    Zip.mount(App / "game/bin/minecraft.jar");
    addGapsToAtlas(Registry, &Zip, "terrain.png", true);
    // The pixels come from the mounted jar, but the name is that of the data folder's file,
    // because later loads ask for that path.
    int index = Registry.find("Lumbra_Data/Images/terrain.png");
    ASSERT_GE(index, 0);
    Texture* atlas = Registry.entry(index).texture;
    EXPECT_EQ(atlas->width, 512);
    EXPECT_EQ(atlas->height, 512);
    EXPECT_EQ(atlas->components, 4);
    EXPECT_TRUE(atlas->nearest);
    EXPECT_TRUE(atlas->mipmaps);

    // Rows count from the bottom: tile (c, r) of the picture sits in the
    // cell whose lower left corner is (32c, 32(15 - r)).
    std::vector<std::uint8_t> pixels = ReadBack(atlas);
    auto texel = [&pixels](int x, int row) {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(row) * 512 + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    // Tile (5, 2) has its cell's lower left corner at (160, 416). An offset of 12 is inside the
    // tile, 2 falls in the 8-pixel border, and 2 in both directions is a clear corner.
    EXPECT_EQ(texel(32 * 5 + 12, 32 * (15 - 2) + 12), GameTileColour(5, 2));
    EXPECT_EQ(texel(32 * 5 + 2, 32 * (15 - 2) + 12), GameTileColour(5, 2)); // a strip
    EXPECT_EQ(texel(32 * 5 + 2, 32 * (15 - 2) + 2), (Rgba{0, 0, 0, 0}));   // a corner

    // The blocks' later load of that path shares the atlas.
    EXPECT_EQ(loadTexture(Registry, "Lumbra_Data/Images/terrain.png", false, false), atlas);
}

TEST_F(TextureLoading, NoAtlasWithoutATerrainPicture)
{
    CapturedLog log;
    addGapsToAtlas(Registry, &Zip, "terrain.png");
    // With neither an archive nor a data file to read, the call only logs the name it was given
    // and registers nothing.
    EXPECT_TRUE(log.Has("Unable to AddGapsToAtlas: <terrain.png>")) << log.All();
    EXPECT_EQ(Registry.find("Lumbra_Data/Images/terrain.png"), -1);
}

TEST_F(TextureLoading, ASquareSkinDrawsWithItsTopHalf)
{
    // The lower half stays magenta, so any of it that got into the texture would show at once.
    TestPicture square(64, 64, Rgba{255, 0, 255, 255});
    const TestPicture classic = Skin("char");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            square.At(x, y) = classic.At(x, y);
    ASSERT_TRUE(WriteZip(App / "skins.zip", {{"entity/steve.png", EncodePng(square)}}));
    Zip.mount(App / "skins.zip");
    std::uint8_t frames = 99;
    Texture* texture = loadSkinTexture(Registry, &Zip, "entity/steve.png", frames);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(texture->width, 64);
    // The 64 x 64 picture is cut to 32 rows and not squeezed, which would move the face away from
    // row 8.
    EXPECT_EQ(texture->height, 32);
    // Rows count from the bottom: the top row of the face (y 8 from the top) is row 23.
    std::vector<std::uint8_t> pixels = ReadBack(texture);
    const std::uint8_t* face = &pixels[(static_cast<std::size_t>(23) * 64 + 10) * 4];
    const Rgba expected = SkinFaceColour("char");
    EXPECT_EQ((Rgba{face[0], face[1], face[2], face[3]}), expected);
}
