/*
 * Holds TOGL_TextureSystem to the behaviour that texture_registry_test.cpp expects of
 * TextureRegistry, with the same steps and the same numbers, so a change to the expected behaviour
 * concerns both. Here the tests read the state straight from public fields such as Items,
 * LastBound and BindCalls. Textures move from AddTexture through uploads and binds to
 * ReleaseTexture or Clear, and the slot's count decides when the texture goes. The tests that
 * upload need a display and are skipped without one.
 */
#include "render/texture_system.h"

#include <gtest/gtest.h>

#include "render_test_support.h"
#include "support/gl_test_window.h"

namespace
{

TEST(TextureSystem, SameNameSharesOneTextureAndItsLastReleaseFreesTheSlotForReuse)
{
    TOGL_TextureSystem registry;
    TOGL_Texture* a = registry.AddTexture("A", false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Index, 0);
    EXPECT_EQ(a->TextureID, 0u) << "no GL texture before the first upload";
    // The same pointer comes back and the count goes from 1 to 2, so it takes two releases to free
    // the slot.
    EXPECT_EQ(registry.AddTexture("A", false), a);
    EXPECT_EQ(registry.GetItem(0).RefCount, 2);

    registry.ReleaseTexture(a);
    EXPECT_EQ(registry.GetItem(0).RefCount, 1);
    EXPECT_EQ(registry.Find("A"), 0);

    registry.ReleaseTexture(a);
    // The first release left the texture findable; this second one brings the count to 0. The name
    // is still in the slot, so Find must judge an entry by more than its name.
    const TTSItem freed = registry.GetItem(0);
    EXPECT_EQ(freed.RefCount, 0);
    EXPECT_EQ(freed.Texture, nullptr);
    EXPECT_EQ(freed.Name, "A") << "the name stays but lookups ignore it";
    EXPECT_EQ(registry.Find("A"), -1);
    EXPECT_EQ(registry.FindFreeSlot(), 0);

    TOGL_Texture* b = registry.AddTexture("B", false);
    // AddTexture refilled slot 0 and replaced the old name, leaving Items at its size of one.
    EXPECT_EQ(b->Index, 0);
    EXPECT_EQ(registry.Items.size(), 1u);
    EXPECT_EQ(b->GetName(), "B");
}

TEST(TextureSystem, NamesAreFoundIgnoringCase)
{
    TOGL_TextureSystem registry;
    registry.AddTexture("Screenshot", false);
    registry.AddTexture("Lumbra_Data/Images/terrain.png", false);
    registry.AddTexture("mob/char.png", false);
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
    // Four spellings differ from the stored names in case alone and are found. The others fail for
    // a missing folder, a missing last letter, or no name at all.
    for (const auto& c : cases)
        EXPECT_EQ(registry.Find(c.Name), c.Expected) << c.Name;
    // Had the lookup here been case sensitive, a second texture for the same picture would have
    // been opened in slot 3.
    EXPECT_EQ(registry.AddTexture("MOB/CHAR.PNG", false), registry.GetItem(2).Texture);
    EXPECT_EQ(registry.GetItem(2).RefCount, 2);
}

TEST(TextureSystem, UniqueTexturesAreInvisibleToLookups)
{
    TOGL_TextureSystem registry;
    TOGL_Texture* first = registry.AddTexture("U", true);
    TOGL_Texture* second = registry.AddTexture("U", true);
    // Unique textures may share a name because each has a slot and a count of its own; the pointer
    // or the index tells them apart, not the name.
    EXPECT_NE(first, second);
    EXPECT_EQ(registry.Find("U"), -1);
    EXPECT_EQ(registry.GetItem(0).RefCount, 1);
    EXPECT_EQ(registry.GetItem(1).RefCount, 1);
    EXPECT_TRUE(registry.GetItem(1).Unique);
    TOGL_Texture* shared = registry.AddTexture("U", false);
    // Slots 0 and 1 are held, so the first shared U is a new entry and not a third user of a
    // unique one.
    EXPECT_EQ(shared->Index, 2);
}

TEST(TextureSystem, FreeSlotsAreTakenFirstToLast)
{
    TOGL_TextureSystem registry;
    TOGL_Texture* t[3] = {registry.AddTexture("0"), registry.AddTexture("1"), registry.AddTexture("2")};
    EXPECT_EQ(registry.FindFreeSlot(), -1);
    registry.ReleaseTexture(t[2]);
    registry.ReleaseTexture(t[1]);
    // Slots 1 and 2 are both free, and the lower one is reported.
    EXPECT_EQ(registry.FindFreeSlot(), 1);
    EXPECT_EQ(registry.AddTexture("x")->Index, 1);
    EXPECT_EQ(registry.AddTexture("y")->Index, 2);
    // No hole is left after x and y, so Items grows from three to four and z takes the new last
    // index.
    EXPECT_EQ(registry.AddTexture("z")->Index, 3);
    EXPECT_EQ(registry.Items.size(), 4u);
}

TEST(TextureSystem, GetItemOutsideTheListIsEmpty)
{
    TOGL_TextureSystem registry;
    registry.AddTexture("A");
    // One index before the list, one just past its end and one far beyond. Each gives a blank item
    // with a null texture, so callers can test the item without checking the range first.
    for (std::int32_t index : {-1, 1, 7}) {
        const TTSItem item = registry.GetItem(index);
        EXPECT_TRUE(item.Name.empty()) << index;
        EXPECT_EQ(item.RefCount, 0) << index;
        EXPECT_EQ(item.Texture, nullptr) << index;
    }
}

TEST(TextureSystem, ReleaseIgnoresWhatItDoesNotOwn)
{
    TOGL_TextureSystem registry;
    TOGL_Texture* held = registry.AddTexture("A");
    TOGL_Texture stranger(0); // claims slot 0 but is not the registry's
    // Releasing by index alone would drop A's only reference here and leave held pointing to a
    // freed texture.
    registry.ReleaseTexture(&stranger);
    registry.ReleaseTexture(nullptr);
    TOGL_Texture outside(5);
    registry.ReleaseTexture(&outside);
    EXPECT_EQ(registry.GetItem(0).RefCount, 1);
    EXPECT_EQ(registry.GetItem(0).Texture, held);
    // With no system behind it the texture has no count to give back and no name to report.
    stranger.Release(); // unregistered: nothing happens
    EXPECT_EQ(stranger.GetName(), "");
}

TEST(TextureSystem, TextureReleaseGivesItsReferenceBack)
{
    TOGL_TextureSystem registry;
    TOGL_Texture* a = registry.AddTexture("A");
    registry.AddTexture("A");
    // Goes through the same count as ReleaseTexture: 2 becomes 1, and the texture stays alive for
    // its other user.
    a->Release();
    EXPECT_EQ(registry.GetItem(0).RefCount, 1);
    // This drops the last reference, so the texture is gone from its slot and the pointer must not
    // be used after it.
    a->Release();
    EXPECT_EQ(registry.GetItem(0).Texture, nullptr);
}

TEST(TextureSystem, ClearFreesEverythingAndEmptiesTheList)
{
    TOGL_TextureSystem registry;
    registry.AddTexture("A");
    registry.AddTexture("A");
    registry.AddTexture("B");
    registry.Clear();
    // Releasing one by one would have left two blank slots; Clear leaves none, whatever the counts
    // were.
    EXPECT_TRUE(registry.Items.empty());
    EXPECT_EQ(registry.Find("A"), -1);
    EXPECT_EQ(registry.AddTexture("C")->Index, 0);
}

TEST(TextureSystem, BindCacheBindsOnceWhileOn)
{
    // Locals are destroyed in reverse order, so the system and its textures go before the window
    // does.
    GLTestWindow window(16, 16);
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(window.Ok());
    TOGL_TextureSystem registry;
    const std::uint8_t pixel[3] = {1, 2, 3};
    TOGL_Texture* a = registry.AddTexture("A");
    TOGL_Texture* b = registry.AddTexture("B");
    a->UploadBGR(1, 1, 24, pixel);
    b->UploadBGR(1, 1, 24, pixel);
    auto bound = [] {
        GLint id = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
        return static_cast<GLuint>(id);
    };

    registry.SetBindCache(true);
    // Switching the cache on starts it from 0, so the uploads above cannot make the first Bind
    // look redundant.
    EXPECT_EQ(registry.LastBound, 0);
    std::uint64_t before = registry.BindCalls;
    a->Bind();
    a->Bind();
    a->Bind(GL_TEXTURE_2D, -1);
    // Counted as a difference, because the uploads may have added to BindCalls already.
    EXPECT_EQ(registry.BindCalls - before, 1u);
    EXPECT_EQ(bound(), a->TextureID);
    EXPECT_EQ(registry.LastBound, a->TextureID);
    b->Bind();
    a->Bind();
    EXPECT_EQ(registry.BindCalls - before, 3u);
    EXPECT_EQ(bound(), a->TextureID);

    registry.SetBindCache(false);
    // Switching off resets the value as well; it becomes -1 with the first uncached Bind.
    EXPECT_EQ(registry.LastBound, 0);
    before = registry.BindCalls;
    a->Bind();
    EXPECT_EQ(registry.LastBound, -1);
    a->Bind();
    b->Bind();
    b->Bind();
    // Two of these four binds repeat the one before, and they still count: nothing is skipped
    // while the cache is off.
    EXPECT_EQ(registry.BindCalls - before, 4u);
    EXPECT_EQ(bound(), b->TextureID);
}

TEST(TextureSystem, ANewTextureIsBoundAfterTheCachedOneWasFreed)
{
    GLTestWindow window(16, 16);
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(window.Ok());
    TOGL_TextureSystem registry;
    const std::uint8_t pixel[4] = {1, 2, 3, 4};
    registry.SetBindCache(true);
    TOGL_Texture* old = registry.AddTexture("old");
    old->UploadBGR(1, 1, 32, pixel);
    old->Bind();
    registry.ReleaseTexture(old); // its GL name becomes free for the next texture
    // Drivers may hand the freed name out again at once (not all do); the
    // cache must not keep claiming it is bound.
    EXPECT_EQ(registry.LastBound, 0);
    TOGL_Texture* fresh = registry.AddTexture("fresh");
    const std::uint8_t bigger[4 * 2 * 2] = {};
    fresh->UploadBGR(2, 2, 32, bigger);
    fresh->Bind();
    GLint id = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &id);
    EXPECT_EQ(static_cast<GLuint>(id), fresh->TextureID);
    EXPECT_NE(fresh->TextureID, 0u);
    // The upload went into the new texture, not into whatever the stale cache left bound.
    GLint width = 0;
    // The width comes from whatever GL has bound, so 2 shows that the 2 x 2 picture is in the
    // bound texture; 1 would be the old picture's width.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 2);
}

TEST(TextureSystem, FreeingTexturesDeletesTheirGLNames)
{
    GLTestWindow window(16, 16);
    if (!HaveDisplay())
        GTEST_SKIP() << "no X display";
    ASSERT_TRUE(window.Ok());
    TOGL_TextureSystem registry;
    const std::uint8_t pixel[3] = {9, 9, 9};
    TOGL_Texture* a = registry.AddTexture("A");
    TOGL_Texture* b = registry.AddTexture("B");
    a->UploadBGR(1, 1, 24, pixel);
    b->UploadBGR(1, 1, 24, pixel);
    const GLuint nameA = a->TextureID;
    const GLuint nameB = b->TextureID;
    ASSERT_TRUE(glIsTexture(nameA));
    registry.ReleaseTexture(a);
    // The last release deletes the GL texture at once, and b's is left alone until Clear.
    EXPECT_FALSE(glIsTexture(nameA));
    EXPECT_TRUE(glIsTexture(nameB));
    registry.Clear();
    EXPECT_FALSE(glIsTexture(nameB));
}

} // namespace
