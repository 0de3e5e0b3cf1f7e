/*
 * Checks textures against a real GL context: what an upload stores, which way it takes, and where
 * a draw puts the texels. The helpers turn readable colours into upload bytes and read textures
 * back through GL itself. One fixture supplies the window, a registry with its switches and a
 * captured error log; a second builds on it with a small picture of eight different colours, drawn
 * to the window and compared pixel by pixel. Pictures and windows both count rows from the bottom.
 */
#include "render/texture.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <vector>

#include "render/texture_registry.h"
#include "render_test_support.h"
#include "support/gl_test_window.h"

using namespace lumbra;

namespace
{

using RGB = std::array<std::uint8_t, 3>;

// Pixels in blue, green, red order, rows bottom first, as uploadBgr takes them.
std::vector<std::uint8_t> BGRPicture(const std::vector<RGB>& rgbRowsBottomFirst)
{
    std::vector<std::uint8_t> bytes;
    for (const RGB& c : rgbRowsBottomFirst) {
        // The colours are written as red, green, blue and uploaded the other way round.
        bytes.push_back(c[2]);
        bytes.push_back(c[1]);
        bytes.push_back(c[0]);
    }
    return bytes;
}

// Level 0 of the bound texture as RGB, rows bottom first.
std::vector<RGB> TextureContents(Texture& texture)
{
    // Binds through GL directly, past the registry, and leaves nothing bound. The tests here do
    // not turn the bind cache on, so there is no remembered binding to contradict.
    glBindTexture(GL_TEXTURE_2D, texture.textureId);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &h);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(w * h * 3));
    // GL pads rows to 4 bytes by default. A row of three texels would then take 12 bytes instead
    // of 9, and the read would run past the end of the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGB, GL_UNSIGNED_BYTE, bytes.data());
    std::vector<RGB> result;
    for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
        result.push_back(RGB{bytes[i], bytes[i + 1], bytes[i + 2]});
    glBindTexture(GL_TEXTURE_2D, 0);
    return result;
}

// A level that was never defined has width 0, which is how the tests tell whether mipmaps exist.
GLint LevelWidth(Texture& texture, int level)
{
    glBindTexture(GL_TEXTURE_2D, texture.textureId);
    GLint w = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glBindTexture(GL_TEXTURE_2D, 0);
    return w;
}

GLint TexParameter(Texture& texture, GLenum name)
{
    glBindTexture(GL_TEXTURE_2D, texture.textureId);
    GLint value = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, name, &value);
    glBindTexture(GL_TEXTURE_2D, 0);
    return value;
}

constexpr RGB Red{255, 0, 0}, Green{0, 255, 0}, Blue{0, 0, 255}, White{255, 255, 255};
constexpr RGB Yellow{255, 255, 0}, Cyan{0, 255, 255}, Magenta{255, 0, 255}, Orange{255, 128, 0};
constexpr RGB Background{50, 50, 50};

// 4 x 2 texels, bottom row first.
const std::vector<RGB> Texels = {Red, Green, Blue, White, Yellow, Cyan, Magenta, Orange};
// Four texels to a row: Texel(1, 1) is entry 1 * 4 + 1 = 5, Cyan.
RGB Texel(int s, int t)
{
    return Texels[static_cast<std::size_t>(t * 4 + s)];
}

class TextureGL : public GLWindowFixture<>
{
protected:
    void SetUp() override { OpenWindow(64, 64); }
    void TearDown() override
    {
        // The textures have to go while the window's GL context still exists, so the registry is
        // emptied first.
        Registry.clear();
        Window.reset();
    }

    // Stands before Registry, which is built from it. The tests change it later and the registry
    // follows, so it must live as long as the registry does.
    TextureSwitches Switches;
    TextureRegistry Registry{Switches};
    CapturedErrorLog Log;
};

TEST_F(TextureGL, UploadsFollowTheTwoSettings)
{
    // Expected is the way the second upload takes. With mipmaps and Safe the levels are built
    // anew, whatever Optimised says. Otherwise Optimised replaces the texels in place if the size
    // is unchanged; the third row goes from 64 x 32 to 64 x 64 and so needs a full image again.
    const struct {
        bool Mipmaps, Safe, Optimised;
        int FirstW, FirstH, SecondW, SecondH;
        TextureUpload Expected;
        bool Levels;
    } cases[] = {
        {false, true, false, 4, 4, 4, 4, TextureUpload::Image, false},
        {false, true, true, 4, 4, 4, 4, TextureUpload::SubImage, false},
        {false, false, true, 64, 32, 64, 64, TextureUpload::Image, false},
        {true, true, true, 4, 4, 4, 4, TextureUpload::BuiltMipmaps, true},
        {true, false, false, 4, 4, 4, 4, TextureUpload::Image, true},
        {true, false, true, 4, 4, 4, 4, TextureUpload::SubImage, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(n++);
        Switches = {.optimisedTextures = c.Optimised, .safeMipmaps = c.Safe};
        // The number has already gone up, so the row traced as 0 uses case1. A new name for each
        // row gives it a texture with no earlier upload.
        Texture* texture = Registry.acquire("case" + std::to_string(n));
        texture->mipmaps = c.Mipmaps;
        const std::vector<RGB> first(static_cast<std::size_t>(c.FirstW * c.FirstH), Red);
        texture->uploadBgr(c.FirstW, c.FirstH, 24, BGRPicture(first).data());
        const GLuint name = texture->textureId;
        ASSERT_NE(name, 0u);

        std::vector<RGB> second(static_cast<std::size_t>(c.SecondW * c.SecondH), Blue);
        // One odd texel in a plain picture shows up if rows or columns land in the wrong place.
        second[1] = Green;
        texture->uploadBgr(c.SecondW, c.SecondH, 24, BGRPicture(second).data());
        EXPECT_EQ(texture->lastUpload, c.Expected);
        EXPECT_EQ(texture->textureId, name) << "a new upload keeps the texture's name";
        EXPECT_EQ(texture->width, c.SecondW);
        EXPECT_EQ(texture->height, c.SecondH);
        EXPECT_EQ(TextureContents(*texture), second);
        // Level 1 is half as wide as level 0: 4 gives 2, and no level gives 0.
        EXPECT_EQ(LevelWidth(*texture, 1) > 0, c.Levels);
        if (c.Levels) {
            EXPECT_EQ(LevelWidth(*texture, 1), c.SecondW / 2);
        }
    }
    // The message is built when the check fails, so front is not called on an empty list.
    EXPECT_TRUE(Log.errors().empty()) << Log.errors().front();
}

TEST_F(TextureGL, FiltersAndWrapFollowNearestAndMipmaps)
{
    const struct {
        bool Mipmaps, Nearest;
        GLint Min, Mag;
    } cases[] = {
        {false, false, GL_LINEAR, GL_LINEAR},
        {false, true, GL_NEAREST, GL_NEAREST},
        {true, false, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {true, true, GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST},
    };
    const std::vector<std::uint8_t> pixels = BGRPicture({Red, Green, Blue, White});
    for (const auto& c : cases) {
        // Unique, because the same name is used for each row and a shared texture would carry its
        // settings over to the next.
        Texture* texture = Registry.acquire("filters", true);
        texture->mipmaps = c.Mipmaps;
        texture->nearest = c.Nearest;
        texture->uploadBgr(2, 2, 24, pixels.data());
        EXPECT_EQ(TexParameter(*texture, GL_TEXTURE_MIN_FILTER), c.Min);
        EXPECT_EQ(TexParameter(*texture, GL_TEXTURE_MAG_FILTER), c.Mag);
        EXPECT_EQ(TexParameter(*texture, GL_TEXTURE_WRAP_S), GL_REPEAT);
        EXPECT_EQ(TexParameter(*texture, GL_TEXTURE_WRAP_T), GL_REPEAT);
    }
}

TEST_F(TextureGL, UploadsThirtyTwoBitPicturesWithAlphaAndOddRowLengths)
{
    // 3 x 1 in blue, green, red, alpha: rows of 12 bytes, and 3 x 2 at 24
    // bits: rows of 9 bytes, which only come out straight with tight packing.
    const std::uint8_t bgra[] = {0, 0, 255, 255, 0, 255, 0, 128, 255, 0, 0, 0};
    Texture* rgba = Registry.acquire("rgba");
    ASSERT_TRUE(rgba->uploadBgr(3, 1, 32, bgra));
    EXPECT_EQ(rgba->components, 4);
    EXPECT_EQ(rgba->internalFormat, GL_RGBA);
    glBindTexture(GL_TEXTURE_2D, rgba->textureId);
    std::uint8_t out[12] = {};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, out);
    const std::uint8_t expected[12] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0};
    // Red and blue change places while alpha stays put. The last texel keeps its full blue at
    // alpha 0, so colours are not multiplied by alpha.
    EXPECT_EQ(std::vector<std::uint8_t>(out, out + 12), std::vector<std::uint8_t>(expected, expected + 12));

    Texture* odd = Registry.acquire("odd");
    const std::vector<RGB> picture = {Red, Green, Blue, Yellow, Cyan, Magenta};
    ASSERT_TRUE(odd->uploadBgr(3, 2, 24, BGRPicture(picture).data()));
    EXPECT_EQ(odd->components, 3);
    EXPECT_EQ(odd->internalFormat, GL_RGB);
    // The second row starts at byte 9. Read as rows of 12 bytes, it would begin with Magenta's
    // bytes instead of Yellow's.
    EXPECT_EQ(TextureContents(*odd), picture);
}

TEST_F(TextureGL, BadPicturesAreReportedAndChangeNothing)
{
    const std::uint8_t pixels[16] = {};
    Texture* texture = Registry.acquire("bad");
    // Six refusals follow, one for each bad argument: zero width, negative height, two bytes per
    // pixel, no pixels, 8 bits, and again no pixels.
    texture->upload(0, 4, 3, GL_BGR, GL_RGB, pixels);
    texture->upload(4, -1, 3, GL_BGR, GL_RGB, pixels);
    texture->upload(1, 1, 2, GL_BGR, GL_RGB, pixels);
    texture->upload(1, 1, 3, GL_BGR, GL_RGB, nullptr);
    EXPECT_FALSE(texture->uploadBgr(1, 1, 8, pixels));
    EXPECT_FALSE(texture->uploadBgr(1, 1, 24, nullptr));
    EXPECT_EQ(texture->textureId, 0u);
    EXPECT_EQ(texture->width, 0);
    EXPECT_EQ(texture->lastUpload, TextureUpload::None);
    // One line for each refusal, in order, so entry 4 belongs to the 8-bit picture. The count is
    // asserted because the lines below index into the list.
    ASSERT_EQ(Log.errors().size(), 6u);
    EXPECT_EQ(Log.errors()[0], "UpdateTexture - invalid picture: 0 x 4, 3 bytes per pixel");
    EXPECT_EQ(Log.errors()[4], "UpdateTexture - unsupported depth: 8 bits per pixel");
}

TEST_F(TextureGL, CheckGLErrorLogsThePendingErrorWithItsContext)
{
    const struct {
        const char* Context;
        const char* Expected;
    } cases[] = {
        {"SSSetup(1)", "SSSetup(1) - OpenGL ErrorID:1280"},
        {"", "OpenGL ErrorID:1280"},
    };
    for (const auto& c : cases) {
        // Starts each row with an empty log, so entry 0 is the row's own message. Without a
        // context the separating dash goes too.
        Log.clearErrors();
        glEnable(0xFFFF); // GL_INVALID_ENUM, 1280
        checkGlError(c.Context);
        ASSERT_EQ(Log.errors().size(), 1u);
        EXPECT_EQ(Log.errors()[0], c.Expected);
        checkGlError(c.Context); // the error was read: nothing more to say
        EXPECT_EQ(Log.errors().size(), 1u);
    }
}

class TextureDraw : public TextureGL
{
protected:
    void SetUp() override
    {
        TextureGL::SetUp();
        // A skip or a failed assertion in the base SetUp returns from that function alone. Without
        // this check the code below would go on without a usable window.
        if (IsSkipped() || HasFatalFailure())
            return;
        TestTexture = Registry.acquire("texels");
        // Set before the upload. Unblended texels keep their exact colours when scaled, which the
        // comparisons rely on.
        TestTexture->nearest = true;
        ASSERT_TRUE(TestTexture->uploadBgr(4, 2, 24, BGRPicture(Texels).data()));
        Helper().setClearColour(Background[0], Background[1], Background[2]);
        Helper().clear();
        Helper().begin2d(0, 0);
    }
    GlView& Helper() { return Window->Helper(); }
    RGB At(int x, int y) { return Window->RGB(x, y); }

    Texture* TestTexture = nullptr;
};

TEST_F(TextureDraw, WholeTextureAtItsOwnSizeBottomRowFirst)
{
    // Without a size the draw covers 4 x 2 pixels, x 10 to 13 and y 20 to 21. The four background
    // checks touch the pixels just outside each edge.
    TestTexture->draw(GL_TEXTURE_2D, 10, 20);
    for (int t = 0; t < 2; ++t) {
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(At(10 + s, 20 + t), Texel(s, t)) << s << "," << t;
    }
    EXPECT_EQ(At(9, 20), Background);
    EXPECT_EQ(At(14, 20), Background);
    EXPECT_EQ(At(10, 22), Background);
    EXPECT_EQ(At(10, 19), Background);
}

TEST_F(TextureDraw, ScaledToAGivenSize)
{
    TestTexture->draw(GL_TEXTURE_2D, 0, 0, 16, 8);
    for (int t = 0; t < 2; ++t) {
        for (int s = 0; s < 4; ++s) {
            // Each texel becomes a 4 x 4 block, checked at its first and last corner: Texel(3, 1)
            // runs from (12, 4) to (15, 7).
            EXPECT_EQ(At(4 * s, 4 * t), Texel(s, t)) << s << "," << t;
            EXPECT_EQ(At(4 * s + 3, 4 * t + 3), Texel(s, t)) << s << "," << t;
        }
    }
    EXPECT_EQ(At(16, 0), Background);
    EXPECT_EQ(At(0, 8), Background);
}

TEST_F(TextureDraw, SourceRectangleCountsFromTheBottomRow)
{
    // Two texels of the top row, starting at column 1.
    TestTexture->draw(GL_TEXTURE_2D, 30, 30, 2, 1, 1, 1, 2, 1);
    // The arguments are position, size, source corner and source size, so row 1 is the upper one
    // and the two pixels are Cyan and Magenta.
    EXPECT_EQ(At(30, 30), Texel(1, 1));
    EXPECT_EQ(At(31, 30), Texel(2, 1));
    EXPECT_EQ(At(32, 30), Background);
    EXPECT_EQ(At(30, 31), Background);
    // The bottom row's last texel alone, scaled to 3 x 3.
    TestTexture->draw(GL_TEXTURE_2D, 40, 40, 3, 3, 3, 0, 1, 1);
    for (int y = 40; y < 43; ++y) {
        for (int x = 40; x < 43; ++x)
            EXPECT_EQ(At(x, y), Texel(3, 0)) << x << "," << y;
    }
}

TEST_F(TextureDraw, ASourceWiderThanTheTextureRepeatsIt)
{
    // The source is three textures wide and two high. GL_REPEAT wraps it round: pixel (5, 3) shows
    // column 5 % 4 = 1 of row 3 % 2 = 1.
    TestTexture->draw(GL_TEXTURE_2D, 20, 5, 12, 4, 0, 0, 12, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 12; ++x)
            EXPECT_EQ(At(20 + x, 5 + y), Texel(x % 4, y % 2)) << x << "," << y;
    }
}

TEST_F(TextureDraw, ATextureNeverUploadedDrawsNothing)
{
    Texture* empty = Registry.acquire("empty");
    // There is no GL texture yet. The draw must leave the pixels alone and must not log an error
    // either.
    empty->draw(GL_TEXTURE_2D, 0, 0, 10, 10);
    EXPECT_EQ(At(5, 5), Background);
    EXPECT_TRUE(Log.errors().empty());
}

TEST_F(TextureDraw, DrawLeavesTheClientArraysOff)
{
    TestTexture->draw(GL_TEXTURE_2D, 0, 0);
    // An array left on would make later array draws read through a pointer set for this one.
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
}

} // namespace
