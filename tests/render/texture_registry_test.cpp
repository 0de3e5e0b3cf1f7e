/*
 * Checks the list of named, reference-counted textures and the bind cache kept beside it.
 * Acquiring a name either raises the count of a live shared entry or fills a slot, the first free
 * one before the list grows; the last release frees the texture but keeps the slot. A texture's
 * index ties it to its slot, so slots do not move while textures are held. The bookkeeping tests
 * need no GL, since a GL name first appears with an upload; the last three tests upload, and are
 * skipped without a display.
 */
#include "render/texture_registry.h"

#include <gtest/gtest.h>

#include "render_test_support.h"
#include "support/gl_test_window.h"

using namespace lumbra;

namespace
{

TEST(TextureRegistry, SameNameSharesOneTextureAndItsLastReleaseFreesTheSlotForReuse)
{
    TextureRegistry registry;
    Texture* a = registry.acquire("A", false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->index, 0);
    EXPECT_EQ(a->textureId, 0u) << "no GL texture before the first upload";
    EXPECT_EQ(registry.acquire("A", false), a);
    EXPECT_EQ(registry.entry(0).refCount, 2);

    registry.release(a);
    EXPECT_EQ(registry.entry(0).refCount, 1);
    EXPECT_EQ(registry.find("A"), 0);

    registry.release(a);
    // The entry outlives its texture: the slot stays in the list with a count of 0 and a null
    // pointer. The pointer a is not used again from here on.
    const TextureEntry freed = registry.entry(0);
    EXPECT_EQ(freed.refCount, 0);
    EXPECT_EQ(freed.texture, nullptr);
    EXPECT_EQ(freed.name, "A") << "the name stays but lookups ignore it";
    EXPECT_EQ(registry.find("A"), -1);
    EXPECT_EQ(registry.findFreeSlot(), 0);

    Texture* b = registry.acquire("B", false);
    EXPECT_EQ(b->index, 0);
    // B went into A's old slot, so the list did not grow.
    EXPECT_EQ(registry.entries().size(), 1u);
    EXPECT_EQ(b->name(), "B");
}

TEST(TextureRegistry, NamesAreFoundIgnoringCase)
{
    TextureRegistry registry;
    registry.acquire("Screenshot", false);
    registry.acquire("Lumbra_Data/Images/terrain.png", false);
    registry.acquire("mob/char.png", false);
    const struct {
        const char* Name;
        std::int32_t Expected;
    } cases[] = {
        {"Lumbra_Data/Images/Terrain.PNG", 1},
        {"LUMBRA_DATA/IMAGES/TERRAIN.PNG", 1},
        {"MOB/Char.png", 2},
        {"screenshot", 0},
        {"terrain.png", -1},
        {"Lumbra_Data/Images/terrain.pn", -1},
        {"", -1},
    };
    // The whole path is compared, letter case aside. A bare file name does not match the end of a
    // longer path, nor does a path one letter short.
    for (const auto& c : cases)
        EXPECT_EQ(registry.find(c.Name), c.Expected) << c.Name;
    // Acquiring follows the same rule as finding: another spelling joins the existing entry and
    // keeps one texture for both.
    EXPECT_EQ(registry.acquire("MOB/CHAR.PNG", false), registry.entry(2).texture);
    EXPECT_EQ(registry.entry(2).refCount, 2);
}

TEST(TextureRegistry, UniqueTexturesAreInvisibleToLookups)
{
    TextureRegistry registry;
    Texture* first = registry.acquire("U", true);
    Texture* second = registry.acquire("U", true);
    EXPECT_NE(first, second);
    EXPECT_EQ(registry.find("U"), -1);
    EXPECT_EQ(registry.entry(0).refCount, 1);
    EXPECT_EQ(registry.entry(1).refCount, 1);
    EXPECT_TRUE(registry.entry(1).unique);
    // Two live entries already carry this name, but both are unique, so a shared request passes
    // them by and opens slot 2.
    Texture* shared = registry.acquire("U", false);
    EXPECT_EQ(shared->index, 2);
}

TEST(TextureRegistry, FreeSlotsAreTakenFirstToLast)
{
    TextureRegistry registry;
    Texture* t[3] = {registry.acquire("0"), registry.acquire("1"), registry.acquire("2")};
    // -1 means that no slot is free and the next acquire has to extend the list.
    EXPECT_EQ(registry.findFreeSlot(), -1);
    registry.release(t[2]);
    registry.release(t[1]);
    EXPECT_EQ(registry.findFreeSlot(), 1);
    // The search runs from the front: x gets 1 and y gets 2, although 2 was released first. With
    // both taken again, z extends the list to four.
    EXPECT_EQ(registry.acquire("x")->index, 1);
    EXPECT_EQ(registry.acquire("y")->index, 2);
    EXPECT_EQ(registry.acquire("z")->index, 3);
    EXPECT_EQ(registry.entries().size(), 4u);
}

TEST(TextureRegistry, GetItemOutsideTheListIsEmpty)
{
    TextureRegistry registry;
    registry.acquire("A");
    // The list has one entry, so 1 is the first index past its end. -1 is what find returns for an
    // unknown name; passing it on gives an empty entry, not a read outside the list.
    for (std::int32_t index : {-1, 1, 7}) {
        const TextureEntry item = registry.entry(index);
        EXPECT_TRUE(item.name.empty()) << index;
        EXPECT_EQ(item.refCount, 0) << index;
        EXPECT_EQ(item.texture, nullptr) << index;
    }
}

TEST(TextureRegistry, ReleaseIgnoresWhatItDoesNotOwn)
{
    TextureRegistry registry;
    Texture* held = registry.acquire("A");
    Texture stranger(0); // claims slot 0 but is not the registry's
    // A matching index is not enough: the slot must hold this very texture, or a foreign object
    // could take away a reference that belongs to held.
    registry.release(&stranger);
    registry.release(nullptr);
    Texture outside(5);
    // Index 5 is past the end of a one-entry list, so the index has to be checked before the slot
    // is looked at.
    registry.release(&outside);
    EXPECT_EQ(registry.entry(0).refCount, 1);
    EXPECT_EQ(registry.entry(0).texture, held);
    stranger.release(); // unregistered: nothing happens
    EXPECT_EQ(stranger.name(), "");
}

TEST(TextureRegistry, TextureReleaseGivesItsReferenceBack)
{
    TextureRegistry registry;
    Texture* a = registry.acquire("A");
    // Without a second argument the texture is shared, so this raises the count to 2 and two
    // releases are needed below.
    registry.acquire("A");
    a->release();
    EXPECT_EQ(registry.entry(0).refCount, 1);
    a->release();
    EXPECT_EQ(registry.entry(0).texture, nullptr);
}

TEST(TextureRegistry, ClearFreesEverythingAndEmptiesTheList)
{
    TextureRegistry registry;
    registry.acquire("A");
    registry.acquire("A");
    registry.acquire("B");
    // A still has two references; clear does not wait for them. Unlike a release it drops the
    // slots as well, so numbering starts again at 0 and pointers handed out earlier must not be
    // used.
    registry.clear();
    EXPECT_TRUE(registry.entries().empty());
    EXPECT_EQ(registry.find("A"), -1);
    EXPECT_EQ(registry.acquire("C")->index, 0);
}

TEST(TextureRegistry, BindCacheBindsOnceWhileOn)
{
    // Declared before the registry and therefore destroyed after it, so the window outlives the
    // textures.
    GLTestWindow window(16, 16);
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(window.Ok());
    TextureRegistry registry;
    const std::uint8_t pixel[3] = {1, 2, 3};
    Texture* a = registry.acquire("A");
    Texture* b = registry.acquire("B");
    a->uploadBgr(1, 1, 24, pixel);
    b->uploadBgr(1, 1, 24, pixel);
    // Asks GL itself, so a cache that disagrees with the real binding is noticed.
    auto bound = [] {
        GLint id = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
        return static_cast<GLuint>(id);
    };

    registry.setBindCache(true);
    EXPECT_EQ(registry.lastBound(), 0);
    std::uint64_t before = registry.bindCalls();
    a->bind();
    a->bind();
    // Spelling out the target changes nothing: this is the third bind of the same texture, and one
    // call has reached GL.
    a->bind(GL_TEXTURE_2D, -1);
    EXPECT_EQ(registry.bindCalls() - before, 1u);
    EXPECT_EQ(bound(), a->textureId);
    EXPECT_EQ(registry.lastBound(), a->textureId);
    b->bind();
    a->bind();
    // The cache remembers one texture, so going to b and back costs two more calls, 1 + 2 = 3.
    EXPECT_EQ(registry.bindCalls() - before, 3u);
    EXPECT_EQ(bound(), a->textureId);

    registry.setBindCache(false);
    EXPECT_EQ(registry.lastBound(), 0);
    before = registry.bindCalls();
    a->bind();
    // With the cache off a bind leaves -1 here, which is no texture's name, and each of the four
    // binds reaches GL.
    EXPECT_EQ(registry.lastBound(), -1);
    a->bind();
    b->bind();
    b->bind();
    EXPECT_EQ(registry.bindCalls() - before, 4u);
    EXPECT_EQ(bound(), b->textureId);
}

TEST(TextureRegistry, ANewTextureIsBoundAfterTheCachedOneWasFreed)
{
    GLTestWindow window(16, 16);
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(window.Ok());
    TextureRegistry registry;
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    registry.setBindCache(true);
    Texture* old = registry.acquire("old");
    old->uploadBgr(1, 1, 32, pixel);
    old->bind();
    // Deleting a bound texture makes GL fall back to texture 0. The cache has to follow, or a new
    // texture given the same name would look bound already and its bind would be skipped.
    registry.release(old); // its GL name becomes free for the next texture
    // Drivers may hand the freed name out again at once (not all do); the
    // cache must not keep claiming it is bound.
    EXPECT_EQ(registry.lastBound(), 0);
    Texture* fresh = registry.acquire("fresh");
    // Two by two texels of 4 bytes. The size differs from the old 1 x 1 picture, so the width read
    // back tells which texture took the upload.
    const std::uint8_t bigger[4 * 2 * 2] = {};
    fresh->uploadBgr(2, 2, 32, bigger);
    fresh->bind();
    GLint id = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
    EXPECT_EQ(static_cast<GLuint>(id), fresh->textureId);
    EXPECT_NE(fresh->textureId, 0u);
    // The upload went into the new texture, not into whatever the stale cache left bound.
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 2);
}

TEST(TextureRegistry, FreeingTexturesDeletesTheirGLNames)
{
    GLTestWindow window(16, 16);
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(window.Ok());
    TextureRegistry registry;
    const std::uint8_t pixel[3] = {9, 9, 9};
    Texture* a = registry.acquire("A");
    Texture* b = registry.acquire("B");
    a->uploadBgr(1, 1, 24, pixel);
    b->uploadBgr(1, 1, 24, pixel);
    const GLuint nameA = a->textureId;
    const GLuint nameB = b->textureId;
    // GL knows a name as a texture once it has been bound, which the upload has done. Checking
    // this first gives the later false its meaning.
    ASSERT_TRUE(glIsTexture(nameA));
    registry.release(a);
    EXPECT_FALSE(glIsTexture(nameA));
    EXPECT_TRUE(glIsTexture(nameB));
    registry.clear();
    EXPECT_FALSE(glIsTexture(nameB));
}

} // namespace
