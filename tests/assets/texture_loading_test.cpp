#include "assets/texture_loading.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "assets/terrain_atlas.h"
#include "assets/zip_file_system.h"
#include "assets_test_helpers.h"
#include "render/texture.h"
#include "render/texture_system.h"
#include "support/gl_test_window.h"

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
    void TearDown() override
    {
        if (!Window)
            return;
        Registry.Clear();
    }

    // The texture's pixels as RGBA, rows bottom row first.
    std::vector<std::uint8_t> ReadBack(TOGL_Texture* texture)
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(texture->Width) * texture->Height * 4);
        glBindTexture(GL_TEXTURE_2D, texture->TextureID);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return pixels;
    }

    // Compares a texture with a picture (top row first) pixel for pixel.
    void ExpectTexture(TOGL_Texture* texture, const TPicture& picture, bool alpha)
    {
        ASSERT_NE(texture, nullptr);
        ASSERT_EQ(texture->Width, picture.Width);
        ASSERT_EQ(texture->Height, picture.Height);
        std::vector<std::uint8_t> pixels = ReadBack(texture);
        for (int row = 0; row < picture.Height; ++row)
            for (int x = 0; x < picture.Width; ++x) {
                const std::uint8_t* p = &pixels[(static_cast<std::size_t>(row) * picture.Width + x) * 4];
                TRGBA want = picture.At(x, picture.Height - 1 - row);
                TRGBA got{p[0], p[1], p[2], p[3]};
                if (!alpha)
                    want.A = 255;
                ASSERT_EQ(got, want) << "texel " << x << "," << row << " (from the bottom)";
            }
    }

    TempDir App;
    ScopedEnv AppDir{"LUMBRA_APP_DIR", App.Path()};
    TOGL_TextureSystem Registry;
    TMC_ZIPFileSystem Zip{App / "Lumbra_Data/Images/"};
};

} // namespace

TEST_F(TextureLoading, PaddedTwentyFourBitRowsComeOutStraight)
{
    // 5 pixels of 3 bytes make 15-byte rows, which FreeImage pads to 16.
    for (int width : {5, 6, 7, 8}) {
        TPicture picture = Gradient(width, 3);
        TBitmapPtr bitmap(DecodeImage(EncodePng(picture, false)));
        ASSERT_EQ(FreeImage_GetBPP(bitmap.get()), 24u);
        TOGL_Texture* texture =
            TextureFromBitmap(Registry, "rgb" + std::to_string(width), bitmap.get(), false, false, true);
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->Components, 3);
        EXPECT_EQ(texture->InternalFormat, GL_RGB);
        ExpectTexture(texture, picture, false);
    }
}

TEST_F(TextureLoading, DepthsAreConvertedBeforeUpload)
{
    TPicture rgba = Gradient(4, 4, 77);
    TBitmapPtr bitmap(DecodeImage(EncodePng(rgba, true)));
    TOGL_Texture* texture = TextureFromBitmap(Registry, "rgba", bitmap.get(), false, false, false);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->Components, 4);
    ExpectTexture(texture, rgba, true);

    // An 8-bit palette picture: 24 bits, or 32 when it has transparency.
    for (bool transparent : {false, true}) {
        TBitmapPtr palette(FreeImage_Allocate(4, 2, 8));
        RGBQUAD* colours = FreeImage_GetPalette(palette.get());
        colours[0] = RGBQUAD{30, 20, 10, 0};
        colours[1] = RGBQUAD{60, 50, 40, 0};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                FreeImage_GetScanLine(palette.get(), y)[x] = static_cast<BYTE>(x % 2);
        if (transparent) {
            BYTE table[2] = {255, 0};
            FreeImage_SetTransparencyTable(palette.get(), table, 2);
        }
        TOGL_Texture* t =
            TextureFromBitmap(Registry, transparent ? "pal32" : "pal24", palette.get(), false, false, false);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Components, transparent ? 4 : 3);
        std::vector<std::uint8_t> pixels = ReadBack(t);
        EXPECT_EQ(pixels[0], 10);
        EXPECT_EQ(pixels[4], 40);
        EXPECT_EQ(pixels[7], transparent ? 0 : 255);
    }
}

TEST_F(TextureLoading, TextureFromBitmapSharesAndReports)
{
    CapturedLog log;
    EXPECT_EQ(TextureFromBitmap(Registry, "nothing", nullptr, false, false, false), nullptr);
    EXPECT_TRUE(log.Has("Unable to load: <nothing>")) << log.All();

    TBitmapPtr bitmap(DecodeImage(EncodePng(Gradient(2, 2))));
    TOGL_Texture* first = TextureFromBitmap(Registry, "Shared", bitmap.get(), false, true, false);
    TOGL_Texture* again =
        TextureFromBitmap(Registry, "SHARED", nullptr, true, false, true); // bitmap not looked at
    EXPECT_EQ(first, again);
    EXPECT_EQ(Registry.GetItem(first->Index).RefCount, 2);
    EXPECT_TRUE(first->Mipmaps);
    EXPECT_FALSE(first->Nearest);
}

TEST_F(TextureLoading, LoadTextureDecodesOnceAndSharesByRelativePath)
{
    TPicture picture = Gradient(4, 2);
    ASSERT_TRUE(WritePng(App / "Lumbra_Data/Images/a.png", picture));
    TOGL_Texture* first = LoadTexture(Registry, "Lumbra_Data/Images/a.png", false, true);
    ExpectTexture(first, picture, true);
    EXPECT_EQ(first->GetName(), "Lumbra_Data/Images/a.png");
    EXPECT_TRUE(TestFileExists(App / "Lumbra_Data/Images/a.stf"));

    // The files are gone: a second load can only come from the registry.
    std::filesystem::remove(App / "Lumbra_Data/Images/a.png");
    std::filesystem::remove(App / "Lumbra_Data/Images/a.stf");
    CapturedLog log;
    TOGL_Texture* second = LoadTexture(Registry, App / "Lumbra_Data/Images/A.png", true, false);
    EXPECT_EQ(second, first);
    EXPECT_EQ(Registry.GetItem(first->Index).RefCount, 2);
    EXPECT_FALSE(first->Mipmaps); // the flags of the first load stay
    EXPECT_TRUE(first->Nearest);
    EXPECT_TRUE(log.Messages().empty()) << log.All();
}

TEST_F(TextureLoading, LoadTextureOfAMissingFileLogsBothMessages)
{
    CapturedLog log;
    EXPECT_EQ(LoadTexture(Registry, "Lumbra_Data/Images/none.png", false, false), nullptr);
    std::string absolute = App / "Lumbra_Data/Images/none.png";
    EXPECT_TRUE(log.Has("Unable to find: <" + absolute + ">")) << log.All();
    EXPECT_TRUE(log.Has("Unable to load: <" + absolute + ">")) << log.All();
    EXPECT_EQ(Registry.Find("Lumbra_Data/Images/none.png"), -1);
}

TEST_F(TextureLoading, SkinFramesDecideMipmaps)
{
    ASSERT_TRUE(WriteZip(App / "skins.zip", {{"mob/wide.png", EncodePng(Skin("char", -1, 2))},
                                             {"mob/char.png", EncodePng(Skin("char"))},
                                             {"mob/narrow.png", EncodePng(TPicture(32, 32))}}));
    Zip.AddArchive(App / "skins.zip");
    struct Case {
        const char* Name;
        int Frames;
        bool Mipmaps;
    };
    for (const Case& c :
         {Case{"mob/wide.png", 2, false}, Case{"mob/char.png", 1, true}, Case{"mob/narrow.png", 0, true}}) {
        std::uint8_t frames = 99;
        TOGL_Texture* texture = LoadSkinTexture(Registry, &Zip, c.Name, frames);
        ASSERT_NE(texture, nullptr) << c.Name;
        EXPECT_EQ(frames, c.Frames) << c.Name;
        EXPECT_EQ(texture->Mipmaps, c.Mipmaps) << c.Name;
        EXPECT_TRUE(texture->Nearest) << c.Name;
        EXPECT_EQ(texture->GetName(), c.Name);
    }
    std::uint8_t frames = 99;
    CapturedLog log;
    EXPECT_EQ(LoadSkinTexture(Registry, &Zip, "mob/ghast.png", frames), nullptr);
    EXPECT_EQ(frames, 1);
}

TEST_F(TextureLoading, AtlasIsRegisteredUnderTheDataFoldersTerrainPath)
{
    TGameFolderOptions options;
    options.JarSkins = false;
    options.Music = false;
    ASSERT_TRUE(MakeGameFolder(App / "game", options));
    Zip.AddArchive(App / "game/bin/minecraft.jar");
    AddGapsToAtlas(Registry, &Zip, "terrain.png", true);
    int index = Registry.Find("Lumbra_Data/Images/terrain.png");
    ASSERT_GE(index, 0);
    TOGL_Texture* atlas = Registry.GetItem(index).Texture;
    EXPECT_EQ(atlas->Width, 512);
    EXPECT_EQ(atlas->Height, 512);
    EXPECT_EQ(atlas->Components, 4);
    EXPECT_TRUE(atlas->Nearest);
    EXPECT_TRUE(atlas->Mipmaps);

    // Rows count from the bottom: tile (c, r) of the picture sits in the
    // cell whose lower left corner is (32c, 32(15 - r)).
    std::vector<std::uint8_t> pixels = ReadBack(atlas);
    auto texel = [&pixels](int x, int row) {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(row) * 512 + x) * 4];
        return TRGBA{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(texel(32 * 5 + 12, 32 * (15 - 2) + 12), GameTileColour(5, 2));
    EXPECT_EQ(texel(32 * 5 + 2, 32 * (15 - 2) + 12), GameTileColour(5, 2)); // a strip
    EXPECT_EQ(texel(32 * 5 + 2, 32 * (15 - 2) + 2), (TRGBA{0, 0, 0, 0}));   // a corner

    // The blocks' later load of that path shares the atlas.
    EXPECT_EQ(LoadTexture(Registry, "Lumbra_Data/Images/terrain.png", false, false), atlas);
}

TEST_F(TextureLoading, NoAtlasWithoutATerrainPicture)
{
    CapturedLog log;
    AddGapsToAtlas(Registry, &Zip, "terrain.png");
    EXPECT_TRUE(log.Has("Unable to AddGapsToAtlas: <terrain.png>")) << log.All();
    EXPECT_EQ(Registry.Find("Lumbra_Data/Images/terrain.png"), -1);
}

TEST_F(TextureLoading, ASquareSkinDrawsWithItsTopHalf)
{
    TPicture square(64, 64, TRGBA{255, 0, 255, 255});
    const TPicture classic = Skin("char");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            square.At(x, y) = classic.At(x, y);
    ASSERT_TRUE(WriteZip(App / "skins.zip", {{"entity/steve.png", EncodePng(square)}}));
    Zip.AddArchive(App / "skins.zip");
    std::uint8_t frames = 99;
    TOGL_Texture* texture = LoadSkinTexture(Registry, &Zip, "entity/steve.png", frames);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(texture->Width, 64);
    EXPECT_EQ(texture->Height, 32);
    // Rows count from the bottom: the top row of the face (y 8 from the top) is row 23.
    std::vector<std::uint8_t> pixels = ReadBack(texture);
    const std::uint8_t* face = &pixels[(static_cast<std::size_t>(23) * 64 + 10) * 4];
    const TRGBA expected = SkinFaceColour("char");
    EXPECT_EQ((TRGBA{face[0], face[1], face[2], face[3]}), expected);
}
