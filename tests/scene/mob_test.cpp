/*
 * Tests how creatures are built, animated, listed and picked, using the real registries but no
 * OpenGL context. A MobWorld supplies a creature registry and a texture registry; a test registers
 * skins in the second and hands them to mobs made in the first, so one skin's reference count
 * shows who still holds it. Limb geometry is compared with hand-written tables through
 * ExpectLimbs, by index and exact value. The last tests run the start-up path, CreateMobs, with a
 * fake loader in place of the file reader. Mobs must go before the textures they refer to.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/app_paths.h"
#include "platform/random.h"
#include "render/soft_timer.h"
#include "render/texture.h"
#include "render/texture_system.h"
#include "scene/cube_stuff.h"
#include "scene/mob.h"
#include "scene/mob_creeper.h"
#include "scene/mob_human.h"
#include "scene/mob_manager.h"
#include "scene/mob_setup.h"
#include "scene/mob_zombie.h"
#include "settings/settings.h"
#include "support/test_support.h"

namespace
{

// A creature registry for one test, with a texture registry of its own, and
// frees the mobs before the textures they hold.
class MobWorld
{
public:
    MobWorld() = default;
    // Members are destroyed in reverse order of declaration, so Textures would go before Manager.
    // Clearing here lets each mob and limb give back its skin reference while the texture registry
    // still exists.
    ~MobWorld() { Manager.Clear(); }
    MobWorld(const MobWorld&) = delete;
    MobWorld& operator=(const MobWorld&) = delete;

    // A registered skin of that size holding one reference, as the skin
    // loader hands it over (never uploaded: no OpenGL needed).
    TOGL_Texture* Skin(const std::string& name, int width, int height)
    {
        // A name registered before gives the same texture with one more reference, so calling this
        // twice for one name shares the skin.
        TOGL_Texture* skin = Textures.AddTexture(name);
        skin->Width = width;
        skin->Height = height;
        return skin;
    }
    std::int32_t RefCount(const std::string& name) const
    {
        // An unknown name counts as 0, so a test can ask after a skin has gone without first
        // checking that it is still listed.
        const std::int32_t index = Textures.Find(name);
        return index < 0 ? 0 : Textures.GetItem(index).RefCount;
    }

    TMob_Manager Manager;
    TOGL_TextureSystem Textures;
};

// The expected state of one freshly built limb. Pivot is measured from the box's own origin, so
// the joint lies at Position + Pivot: for Steve's left leg, y = -12 + 6 = -6, the lower edge of
// the body. The limits are in degrees and Speed is a multiple of 60 degrees a second, so 5 means
// 300.
struct LimbRow {
    const char* Name;
    TVector3f Size, Position, Pivot;
    TVector3i LimitA, LimitB;
    TVector3f Speed, Rotation;
    const char* Skin; // key into SkinRects
};

// Rectangles of a 64 x 32 skin written as the layout is usually drawn, from
// the top row down (x, y from the top, w, h); the test turns them round.
struct TopRect {
    int X, Y, W, H;
};
// The six rectangles follow the order of TMC_Limb's Faces, so a row's position matters as much as
// its numbers: index 1 is the front, 3 the bottom and 4 the right side. Left and right limbs share
// one key and so show the same pixels.
const std::map<std::string, std::array<TopRect, 6>> SkinRects = {
    {"head", {{{24, 8, 8, 8}, {8, 8, 8, 8}, {8, 0, 8, 8}, {16, 0, 8, 8}, {0, 8, 8, 8}, {16, 8, 8, 8}}}},
    {"body",
     {{{32, 20, 8, 12}, {20, 20, 8, 12}, {20, 16, 8, 4}, {28, 16, 8, 4}, {16, 20, 4, 12}, {28, 20, 4, 12}}}},
    {"arm",
     {{{52, 20, 4, 12}, {44, 20, 4, 12}, {44, 16, 4, 4}, {48, 16, 4, 4}, {40, 20, 4, 12}, {48, 20, 4, 12}}}},
    {"leg",
     {{{12, 20, 4, 12}, {4, 20, 4, 12}, {4, 16, 4, 4}, {8, 16, 4, 4}, {0, 20, 4, 12}, {8, 20, 4, 12}}}},
    {"creeper leg",
     {{{12, 20, 4, 6}, {4, 20, 4, 6}, {4, 16, 4, 4}, {8, 16, 4, 4}, {0, 20, 4, 6}, {8, 20, 4, 6}}}},
};

const TVector3f Z3{0, 0, 0};
const TVector3i N3{0, 0, 0};

// Each limb starts by turning towards LimitA, so the signs set the gait. Left arm (90) and right
// arm (-90) swing against each other, as do the legs, and each arm goes against the leg of its own
// side.
const std::vector<LimbRow> SteveRows = {
    {"Head", {8, 8, 8}, {0, 10, 0}, {0, -6, 0}, {45, 45, 0}, {-45, -45, 0}, {0.25f, 1, 1}, Z3, "head"},
    {"Body", {8, 12, 4}, Z3, Z3, N3, N3, {1, 1, 1}, Z3, "body"},
    {"Left Arm", {4, 12, 4}, {6, 0, 0}, {0, 4, 0}, {90, 0, 20}, {-90, 0, 0}, {5, 1, 0.5f}, Z3, "arm"},
    {"Right Arm", {4, 12, 4}, {-6, 0, 0}, {0, 4, 0}, {-90, 0, -20}, {90, 0, 0}, {5, 1, 0.5f}, Z3, "arm"},
    {"Left Leg", {4, 12, 4}, {2, -12, 0}, {0, 6, 0}, {-90, 0, 0}, {90, 0, 0}, {5, 0, 0}, Z3, "leg"},
    {"Right Leg", {4, 12, 4}, {-2, -12, 0}, {0, 6, 0}, {90, 0, 0}, {-90, 0, 0}, {5, 0, 0}, Z3, "leg"},
};

// Both arms have -95 as LimitA in x and so rise and sink together, unlike Steve's; only the z
// limits, 20 and -20, are mirrored. They start at -90, midway between the x limits, which is why
// Rotation is not zero here.
const std::vector<LimbRow> ZombieRows = {
    {"Head", {8, 8, 8}, {0, 10, 0}, {0, -6, 0}, {5, 45, 0}, {-5, -45, 0}, {0.025f, 1, 1}, Z3, "head"},
    {"Body", {8, 12, 4}, Z3, Z3, N3, N3, {1, 1, 1}, Z3, "body"},
    {"Left Arm",
     {4, 12, 4},
     {6, 0, 0},
     {0, 4, 0},
     {-95, 0, 20},
     {-85, 0, 0},
     {0.5f, 1, 0.5f},
     {-90, 0, 0},
     "arm"},
    {"Right Arm",
     {4, 12, 4},
     {-6, 0, 0},
     {0, 4, 0},
     {-95, 0, -20},
     {-85, 0, 0},
     {0.5f, 1, 0.5f},
     {-90, 0, 0},
     "arm"},
    {"Left Leg", {4, 12, 4}, {2, -12, 0}, {0, 6, 0}, {-90, 0, 0}, {90, 0, 0}, {3.5f, 0, 0}, Z3, "leg"},
    {"Right Leg", {4, 12, 4}, {-2, -12, 0}, {0, 6, 0}, {90, 0, 0}, {-90, 0, 0}, {3.5f, 0, 0}, Z3, "leg"},
};

// Two rows are called Left Leg and two Right Leg, so a leg is known by its index and not by its
// name. Diagonal legs share a LimitA: rows 2 and 5 start towards 20, rows 3 and 4 towards -20. The
// pivot's z moves the joint to the body's side of the leg, 4 - 2 = 2 for the front pair.
const std::vector<LimbRow> CreeperRows = {
    {"Head", {8, 8, 8}, {0, 10, 0}, {0, -6, 0}, {5, 45, 0}, {-5, -45, 0}, {0.25f, 0.75f, 1}, Z3, "head"},
    {"Body", {8, 12, 4}, Z3, Z3, N3, N3, {1, 1, 1}, Z3, "body"},
    {"Right Leg",
     {4, 6, 4},
     {2, -9, 4},
     {0, 3, -2},
     {20, 0, 0},
     {-20, 0, 0},
     {1.4f, 0, 0},
     Z3,
     "creeper leg"},
    {"Left Leg",
     {4, 6, 4},
     {-2, -9, 4},
     {0, 3, -2},
     {-20, 0, 0},
     {20, 0, 0},
     {1.4f, 0, 0},
     Z3,
     "creeper leg"},
    {"Left Leg", {4, 6, 4}, {2, -9, -4}, {0, 3, 2}, {-20, 0, 0}, {20, 0, 0}, {1.4f, 0, 0}, Z3, "creeper leg"},
    {"Right Leg",
     {4, 6, 4},
     {-2, -9, -4},
     {0, 3, 2},
     {20, 0, 0},
     {-20, 0, 0},
     {1.4f, 0, 0},
     Z3,
     "creeper leg"},
};

// Checks every limb of a creature against its table: fields, vertices
// relative to the pivot, white colour, and the texture coordinates of each
// face for a skin of width x height pixels read at the given scale.
void ExpectLimbs(const TMC_Mob& mob, const std::vector<LimbRow>& rows, const TOGL_Texture* skin, int width,
                 int height, int scale)
{
    // A failed ASSERT leaves only this helper, and the calling test goes on with the next
    // creature. The count has to match before the loop, as the rows are paired with limbs by
    // index.
    ASSERT_EQ(mob.LimbCount(), static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LimbRow& row = rows[i];
        const TMC_Limb* limb = mob.GetLimb(static_cast<int>(i));
        ASSERT_NE(limb, nullptr) << i;
        // The index is part of the trace because a creature may have two limbs of the same name.
        SCOPED_TRACE(mob.Name + " limb " + std::to_string(i) + " " + row.Name);
        EXPECT_EQ(limb->Name, row.Name);
        EXPECT_EQ(limb->Size, row.Size);
        EXPECT_EQ(limb->Position, row.Position);
        EXPECT_EQ(limb->Pivot, row.Pivot);
        EXPECT_EQ(limb->RotLimitA, row.LimitA);
        EXPECT_EQ(limb->RotLimitB, row.LimitB);
        EXPECT_EQ(limb->RotSpeed, row.Speed);
        EXPECT_EQ(limb->Rotation, row.Rotation);
        EXPECT_EQ(limb->RotTowardsA, (std::array<bool, 3>{true, true, true}));
        EXPECT_EQ(limb->Texture, skin);
        EXPECT_EQ(limb->Scale, scale);
        ASSERT_EQ(limb->Faces.size(), 6u);
        for (int f = 0; f < 6; ++f) {
            const TopRect& r = SkinRects.at(row.Skin)[f];
            // Counted in pixels of the 32-row layout, before scaling. The head's front, 8 rows
            // from the top and 8 high, starts at 32 - 8 - 8 = 16 from the bottom.
            const double originY = 32 - r.Y - r.H; // from the bottom row
            for (int k = 0; k < 4; ++k) {
                const TMC_Vertex& v = limb->Faces[f][k];
                // Vertices are stored with the pivot taken off, which puts the joint at the
                // origin: a plain rotation then turns the box about its joint, and the drawing has
                // to move it by Position + Pivot.
                EXPECT_EQ(v.Position, SubtractVector(CubeCorner(f, k, row.Size), row.Pivot)) << f << "/" << k;
                EXPECT_EQ(v.Colour, Vector3f(1, 1, 1));
                const double u = CubeTexCoord(f, k, 0), t = CubeTexCoord(f, k, 1);
                // With no skin there is no size to divide by, so the corner's own 0 or 1 is
                // expected unchanged and width, height and scale play no part.
                if (!skin) {
                    EXPECT_EQ(v.UV, Vector2f(static_cast<float>(u), static_cast<float>(t)));
                    continue;
                }
                // The rectangle is scaled up and then drawn in by 0.025 layout pixels on each
                // side, hence the 0.05 off its width, to keep clear of the neighbouring rectangle.
                // For the head's front at scale 2, u = 0 gives (16 + 0.05) / 128, the same as
                // 8.025 / 64 at scale 1. The divisor is the skin's real size, so a skin 100 wide
                // gives 8.025 / 100.
                const double s = scale;
                EXPECT_FLOAT_EQ(v.UV.X,
                                static_cast<float>((s * r.X + 0.025 * s + u * (s * r.W - 0.05 * s)) / width))
                    << "face " << f << " corner " << k;
                EXPECT_FLOAT_EQ(
                    v.UV.Y, static_cast<float>((s * originY + 0.025 * s + t * (s * r.H - 0.05 * s)) / height))
                    << "face " << f << " corner " << k;
            }
        }
    }
}

// Frames is what the constructors are given and Scale what the limbs must then report. They differ
// only for 0 frames, which has to be read as 1, or every rectangle would shrink to nothing.
struct SkinSize {
    int Width, Height, Frames, Scale;
};
// The standard skin, a double-size skin, one whose size fits no layout and
// one narrower than 64 pixels (0 frames, read at scale 1).
const SkinSize SkinSizes[] = {{64, 32, 1, 1}, {128, 64, 2, 2}, {100, 37, 1, 1}, {32, 16, 0, 1}};

} // namespace

TEST(Creatures, LimbTablesAndSkinCoordinatesForEverySkinSize)
{
    for (const SkinSize& size : SkinSizes) {
        SCOPED_TRACE(std::to_string(size.Width) + " x " + std::to_string(size.Height));
        // A new world for each size, so that no skin or reference is carried over from the size
        // before.
        MobWorld world;
        TOGL_Texture* steveSkin = world.Skin("mob/char.png", size.Width, size.Height);
        TOGL_Texture* zombieSkin = world.Skin("mob/zombie.png", size.Width, size.Height);
        TOGL_Texture* creeperSkin = world.Skin("mob/creeper.png", size.Width, size.Height);
        auto* steve = &world.Manager.add<TMC_Mob_Human>(steveSkin, static_cast<std::uint8_t>(size.Frames));
        auto* zombie = &world.Manager.add<TMC_Mob_Zombie>(zombieSkin, static_cast<std::uint8_t>(size.Frames));
        auto* creeper =
            &world.Manager.add<TMC_Mob_Creeper>(creeperSkin, static_cast<std::uint8_t>(size.Frames));

        EXPECT_EQ(steve->Name, "Steve");
        EXPECT_EQ(zombie->Name, "Zombie");
        EXPECT_EQ(creeper->Name, "Creeper");
        for (const TMC_Mob* mob :
             {static_cast<TMC_Mob*>(steve), static_cast<TMC_Mob*>(zombie), static_cast<TMC_Mob*>(creeper)})
            EXPECT_TRUE(mob->Animated) << mob->Name;
        ExpectLimbs(*steve, SteveRows, steveSkin, size.Width, size.Height, size.Scale);
        ExpectLimbs(*zombie, ZombieRows, zombieSkin, size.Width, size.Height, size.Scale);
        ExpectLimbs(*creeper, CreeperRows, creeperSkin, size.Width, size.Height, size.Scale);

        // The named fields are the limbs of the table.
        EXPECT_EQ(steve->Head, steve->GetLimb(0));
        // These fields are second pointers to limbs that the mob's Limbs list owns, so they hold
        // only as long as the limb stays in its slot.
        EXPECT_EQ(steve->Body, steve->GetLimb(1));
        EXPECT_EQ(steve->LeftArm, steve->GetLimb(2));
        EXPECT_EQ(steve->RightArm, steve->GetLimb(3));
        EXPECT_EQ(steve->LeftLeg, steve->GetLimb(4));
        EXPECT_EQ(steve->RightLeg, steve->GetLimb(5));
        EXPECT_EQ(zombie->LeftArm, zombie->GetLimb(2));
        EXPECT_EQ(creeper->Head, creeper->GetLimb(0));
        EXPECT_EQ(creeper->Body, creeper->GetLimb(1));
        // The limb names do not tell front from back, so these four checks are what ties each
        // field to a place: indices 2 and 3 stand at z = 4, indices 4 and 5 at z = -4.
        EXPECT_EQ(creeper->FrontRightLeg, creeper->GetLimb(2));
        EXPECT_EQ(creeper->FrontLeftLeg, creeper->GetLimb(3));
        EXPECT_EQ(creeper->BackLeftLeg, creeper->GetLimb(4));
        EXPECT_EQ(creeper->BackRightLeg, creeper->GetLimb(5));
    }
}

TEST(Creatures, TexCoordOfTheStandardSkinByHand)
{
    // Guards the formula itself: the head's front face of a 64 x 32 and of a
    // 128 x 64 skin, corner 0 (u 1, v 0) and corner 2 (u 0, v 1).
    for (int scale : {1, 2}) {
        // Doubling both the skin and the scale must leave the coordinates as they were, so one set
        // of numbers serves both rounds.
        MobWorld world;
        auto* steve = &world.Manager.add<TMC_Mob_Human>(world.Skin("mob/char.png", 64 * scale, 32 * scale),
                                                        static_cast<std::uint8_t>(scale));
        // Written as plain numbers because ExpectLimbs uses the same CubeTexCoord helper and
        // formula for its expectation. In x the rectangle runs from 8.025 to 8.025 + 7.95 =
        // 15.975, in y from 16.025 to 23.975.
        const TMC_Face& front = steve->Head->Faces[1];
        EXPECT_FLOAT_EQ(front[0].UV.X, 0.24960938f) << scale; // 15.975 / 64
        EXPECT_FLOAT_EQ(front[0].UV.Y, 0.50078125f) << scale; // 16.025 / 32
        EXPECT_FLOAT_EQ(front[2].UV.X, 0.12539062f) << scale; // 8.025 / 64
        EXPECT_FLOAT_EQ(front[2].UV.Y, 0.74921875f) << scale; // 23.975 / 32
    }
}

TEST(Creatures, EachLimbAndTheMobHoldOneSkinReferenceAndGiveThemBack)
{
    struct Maker {
        const char* Name;
        TMC_Mob* (*Make)(TMob_Manager&, TOGL_Texture*);
    };
    // The type given to add is fixed at compile time, so each row wraps its own call. The lambdas
    // capture nothing and can therefore be stored as plain function pointers; the return type is
    // spelled out to turn the derived pointer into TMC_Mob*.
    const Maker makers[] = {
        {"human", [](TMob_Manager& m, TOGL_Texture* s) -> TMC_Mob* { return &m.add<TMC_Mob_Human>(s, 1); }},
        {"zombie", [](TMob_Manager& m, TOGL_Texture* s) -> TMC_Mob* { return &m.add<TMC_Mob_Zombie>(s, 1); }},
        {"creeper",
         [](TMob_Manager& m, TOGL_Texture* s) -> TMC_Mob* { return &m.add<TMC_Mob_Creeper>(s, 1); }},
    };
    for (const Maker& maker : makers) {
        MobWorld world;
        TOGL_Texture* skin = world.Skin("mob/skin.png", 64, 32);
        TMC_Mob* mob = maker.Make(world.Manager, skin);
        EXPECT_EQ(mob->Texture, skin) << maker.Name;
        // The mob takes over the one reference that Skin returned and adds none for itself; each
        // limb adds its own, so 1 + 6 = 7.
        EXPECT_EQ(world.RefCount("mob/skin.png"), 7) << maker.Name << ": the mob's and six limbs'";
        // Remove also destroys the mob, so from here on the pointer must not be followed.
        world.Manager.Remove(mob);
        EXPECT_EQ(world.RefCount("mob/skin.png"), 0) << maker.Name;
        // The world is new, so its first skin has index 0. The slot outlives the texture and can
        // still be read, with a null pointer in it.
        EXPECT_EQ(world.Textures.GetItem(0).Texture, nullptr) << maker.Name << ": the skin is freed";
        EXPECT_EQ(world.Manager.Count(), 0) << maker.Name;
    }
}

TEST(Creatures, ClearReleasesEverySkin)
{
    MobWorld world;
    world.Manager.add<TMC_Mob_Human>(world.Skin("mob/char.png", 64, 32), 1);
    world.Manager.add<TMC_Mob_Creeper>(world.Skin("mob/creeper.png", 64, 32), 1);
    // Another holder of the player's skin keeps it alive through the clear.
    TOGL_Texture* held = world.Textures.AddTexture("mob/char.png");
    // Seven from the player and its limbs plus the one just taken. The name was already
    // registered, so no second texture was made.
    EXPECT_EQ(world.RefCount("mob/char.png"), 8);
    // MobWorld's destructor calls Clear once more at the end of the test, so clearing an empty
    // registry has to work too.
    world.Manager.Clear();
    EXPECT_EQ(world.Manager.Count(), 0);
    EXPECT_EQ(world.RefCount("mob/char.png"), 1);
    EXPECT_EQ(world.RefCount("mob/creeper.png"), 0);
    // This gives back the last reference, after which held no longer points to a live texture.
    held->Release();
    EXPECT_EQ(world.RefCount("mob/char.png"), 0);
}

TEST(Creatures, WithoutSkinTheyAreBuiltUntextured)
{
    MobWorld world;
    auto* zombie = &world.Manager.add<TMC_Mob_Zombie>(nullptr, 0);
    EXPECT_EQ(zombie->Texture, nullptr);
    // The sizes are only placeholders, as the check without a skin does not use them. The scale of
    // 1 does count: the zombie was made with 0 frames.
    ExpectLimbs(*zombie, ZombieRows, nullptr, 64, 32, 1);
}

TEST(Creatures, ZombieArmsStartForwardAndWobble)
{
    MobWorld world;
    auto* zombie = &world.Manager.add<TMC_Mob_Zombie>(nullptr, 1);
    // 0.5 x 60 degrees a second for 0.1 s: 3 degrees towards -95.
    zombie->LeftArm->AnimateBy(0.1);
    EXPECT_FLOAT_EQ(zombie->LeftArm->Rotation.X, -93);
    // The axes move independently: z goes from 0 towards 20 at the same 0.5 x 60 degrees a second,
    // so 3 degrees in 0.1 s.
    EXPECT_FLOAT_EQ(zombie->LeftArm->Rotation.Z, 3);
    // A whole second would be 30 degrees, far past the limit. The angle stops exactly at -95, the
    // rest of the step is dropped and not reflected, and the direction turns round.
    zombie->LeftArm->AnimateBy(1.0);
    EXPECT_EQ(zombie->LeftArm->Rotation.X, -95);
    EXPECT_FALSE(zombie->LeftArm->RotTowardsA[0]);
    // Now towards LimitB: -95 + 30 would be -65, so it stops at -85. This also shows that the turn
    // made in the last step was kept.
    zombie->LeftArm->AnimateBy(1.0);
    EXPECT_EQ(zombie->LeftArm->Rotation.X, -85);
}

TEST(Mob, AddLimbFillsTheFirstEmptySlot)
{
    MobWorld world;
    auto* mob = &world.Manager.add<TMC_Mob>(nullptr);
    EXPECT_EQ(mob->Name, "Untitled");
    EXPECT_FALSE(mob->Animated);
    EXPECT_EQ(mob->LimbCount(), 0);
    TMC_Limb* a = mob->AddLimb(std::make_unique<TMC_Limb_Cube>(nullptr, Vector3f(1, 1, 1), 1));
    mob->AddLimb(std::make_unique<TMC_Limb_Cube>(nullptr, Vector3f(2, 2, 2), 1));
    TMC_Limb* c = mob->AddLimb(std::make_unique<TMC_Limb_Cube>(nullptr, Vector3f(3, 3, 3), 1));
    // A null limb is refused and takes no slot, so the count below stays at 3.
    EXPECT_EQ(mob->AddLimb(nullptr), nullptr);
    EXPECT_EQ(mob->LimbCount(), 3);
    // Freeing a limb through its slot leaves a hole and does not move the later limbs, so their
    // indices stay valid. The next AddLimb must fill this hole before it lengthens the list.
    mob->Limbs[1].reset();
    EXPECT_EQ(mob->GetLimb(1), nullptr);
    TMC_Limb* d = mob->AddLimb(std::make_unique<TMC_Limb_Cube>(nullptr, Vector3f(4, 4, 4), 1));
    EXPECT_EQ(mob->LimbCount(), 3) << "the empty slot is reused";
    EXPECT_EQ(mob->GetLimb(0), a);
    EXPECT_EQ(mob->GetLimb(1), d);
    EXPECT_EQ(mob->GetLimb(2), c);
    // Out-of-range indices give null just as an empty slot does, so a caller needs only the one
    // check.
    for (int i : {-1, 3, 100})
        EXPECT_EQ(mob->GetLimb(i), nullptr) << i;
}

namespace
{
// Counts the Animate calls it receives.
class CountingMob : public TMC_Mob
{
public:
    CountingMob() : TMC_Mob(nullptr) {}
    void Animate(double frameTime) override
    {
        ++Calls;
        // Passing the call on keeps the normal movement, so a test can tell being called from
        // being moved.
        TMC_Mob::Animate(frameTime);
    }
    int Calls = 0;
};
} // namespace

TEST(MobManager, AnimateAllVisitsEveryMobButOnlyAnimatedOnesMove)
{
    MobWorld world;
    auto* still = &world.Manager.add<CountingMob>();
    TMC_Limb* stillArm = still->AddLimb(std::make_unique<TMC_Limb_Cube>(nullptr, Vector3f(4, 12, 4), 1));
    stillArm->RotLimitA = Vector3i(90, 0, 0);
    auto* moving = &world.Manager.add<CountingMob>();
    moving->Animated = true;
    TMC_Limb* movingArm = moving->AddLimb(std::make_unique<TMC_Limb_Cube>(nullptr, Vector3f(4, 12, 4), 1));
    // The speed is left at its initial 1, from which the 30 degrees expected below follow.
    movingArm->RotLimitA = Vector3i(90, 0, 0);
    // The insertion shifts the slots but not the limb itself, which lives on the heap, so
    // movingArm stays valid.
    moving->Limbs.insert(moving->Limbs.begin(), nullptr); // an empty slot is skipped

    world.Manager.AnimateAll(0.5);

    // The still mob is called as well, so AnimateAll does not look at Animated; the flag takes
    // effect only after the call has reached TMC_Mob::Animate. An override is therefore run for
    // mobs that stand still too.
    EXPECT_EQ(still->Calls, 1);
    EXPECT_EQ(moving->Calls, 1);
    EXPECT_EQ(stillArm->Rotation.X, 0) << "not animated: keeps its pose";
    EXPECT_EQ(movingArm->Rotation.X, 30) << "1 x 60 degrees a second for 0.5 s";
}

TEST(MobManager, KeepsMobsInCreationOrderAndForgetsFreedOnes)
{
    MobWorld world;
    auto* a = &world.Manager.add<TMC_Mob>(nullptr);
    auto* b = &world.Manager.add<TMC_Mob>(nullptr);
    auto* c = &world.Manager.add<TMC_Mob>(nullptr);
    ASSERT_EQ(world.Manager.Count(), 3);
    EXPECT_EQ(world.Manager.GetMob(0), a);
    EXPECT_EQ(world.Manager.GetMob(1), b);
    EXPECT_EQ(world.Manager.GetMob(2), c);
    for (int i : {-1, 3})
        EXPECT_EQ(world.Manager.GetMob(i), nullptr) << i;
    // The entry is taken out and the later ones close up, so c moves from index 2 to 1. Indices
    // must not be kept across a Remove.
    world.Manager.Remove(b);
    ASSERT_EQ(world.Manager.Count(), 2);
    EXPECT_EQ(world.Manager.GetMob(1), c);
    // This mob lives on the stack, so Remove must not delete what it does not find in its list.
    TMC_Mob outsider(nullptr); // never listed
    world.Manager.Remove(&outsider);
    int unknown = 0;
    // There is no mob at this address, so Remove may only compare the pointer with its entries and
    // must not read through it before it has found a match.
    world.Manager.Remove(reinterpret_cast<TMC_Mob*>(&unknown));
    world.Manager.Remove(nullptr);
    EXPECT_EQ(world.Manager.Count(), 2);
    EXPECT_EQ(world.Manager.GetMob(0), a);
}

TEST(MobManager, AdoptedMobsAreFreedByTheRegistryOnceEach)
{
    MobWorld world;
    TMC_Mob* own = world.Manager.Adopt(std::make_unique<CountingMob>());
    EXPECT_EQ(world.Manager.Count(), 1);
    EXPECT_EQ(world.Manager.GetMob(0), own);
    // Made elsewhere and handed over: the registry owns and frees it.
    auto stranger = std::make_unique<CountingMob>();
    // The move leaves stranger empty. The returned pointer is for use only, and is good until the
    // registry removes or clears the mob.
    TMC_Mob* adopted = world.Manager.Adopt(std::move(stranger));
    EXPECT_EQ(world.Manager.Count(), 2);
    EXPECT_EQ(world.Manager.GetMob(1), adopted);
    // A null mob adds no entry, so the mobs the registry lists are never null by this way.
    EXPECT_EQ(world.Manager.Adopt(nullptr), nullptr);
    EXPECT_EQ(world.Manager.Count(), 2);
    world.Manager.Clear();
    EXPECT_EQ(world.Manager.Count(), 0);
}

TEST(MobManager, FindByNameIgnoresLetterCase)
{
    MobWorld world;
    auto* steve = &world.Manager.add<TMC_Mob_Human>(nullptr, 1);
    auto* zombie = &world.Manager.add<TMC_Mob_Zombie>(nullptr, 1);
    auto* creeper = &world.Manager.add<TMC_Mob_Creeper>(nullptr, 1);
    // Only letter case is forgiven: a trailing space or an empty name finds nothing. Untitled, the
    // name a plain TMC_Mob starts with, is not found because all three creatures set their own.
    const std::pair<const char*, TMC_Mob*> cases[] = {
        {"Steve", steve},      {"STEVE", steve}, {"zombie", zombie},  {"cReEpEr", creeper},
        {"Enderman", nullptr}, {"", nullptr},    {"Steve ", nullptr}, {"Untitled", nullptr},
    };
    for (const auto& [name, want] : cases)
        EXPECT_EQ(world.Manager.FindByName(name), want) << '"' << name << '"';
}

TEST(RandomMob, NoneOneOrAnotherThanTheCurrent)
{
    MobWorld world;
    // With a fixed seed the draws are the same on each run, so the counts checked further down
    // cannot fail by chance.
    RandSeed(7);
    EXPECT_EQ(RandomMob(world.Manager, nullptr), nullptr) << "no mob";
    auto* only = &world.Manager.add<TMC_Mob>(nullptr);
    EXPECT_EQ(RandomMob(world.Manager, only), only) << "the only mob, even when current";
    EXPECT_EQ(RandomMob(world.Manager, nullptr), only);
    auto* second = &world.Manager.add<TMC_Mob>(nullptr);
    auto* third = &world.Manager.add<TMC_Mob>(nullptr);

    std::map<TMC_Mob*, int> seen;
    TMC_Mob* current = only;
    // Each draw picks one of the two mobs that are not current, so 300 draws give about 100 for
    // each mob. The bound of 50 below leaves ample room while still catching a mob that is seldom
    // picked.
    for (int i = 0; i < 300; ++i) {
        TMC_Mob* next = RandomMob(world.Manager, current);
        ASSERT_NE(next, nullptr);
        ASSERT_NE(next, current) << "draw " << i;
        ++seen[next];
        current = next;
    }
    // Has to come before the loop below, since seen[mob] would itself add an entry for a mob that
    // was never drawn.
    EXPECT_EQ(seen.size(), 3u);
    for (TMC_Mob* mob : {only, second, third})
        EXPECT_GT(seen[mob], 50);

    // A seeded run repeats exactly.
    std::vector<TMC_Mob*> first, again;
    // The current mob is second in both runs, so the seed alone decides the sequence. Both runs
    // must make the same number of draws from the same starting point.
    RandSeed(99);
    for (int i = 0; i < 20; ++i)
        first.push_back(RandomMob(world.Manager, second));
    RandSeed(99);
    for (int i = 0; i < 20; ++i)
        again.push_back(RandomMob(world.Manager, second));
    EXPECT_EQ(first, again);
}

namespace
{
// Stands in for the skin loader: records the names asked for and registers
// a skin of the configured size, or gives none for names in Missing.
struct FakeSkinLoader {
    explicit FakeSkinLoader(MobWorld& world) : World(world) {}
    MobWorld& World;
    int Width = 64, Height = 32;
    std::uint8_t Frames = 1;
    std::set<std::string> Missing;
    std::vector<std::string> Asked;

    TSkinLoader Loader()
    {
        // The function keeps a pointer to this object, so the FakeSkinLoader and its world must
        // outlive it.
        return [this](const std::string& name, std::uint8_t& frames) -> TOGL_Texture* {
            // Recorded before the Missing check, so Asked holds the failed requests too, in the
            // order they were made.
            Asked.push_back(name);
            // Set even when no skin is returned, so the caller finds a usable frame count for an
            // untextured mob.
            frames = 1;
            if (Missing.count(name))
                return nullptr;
            frames = Frames;
            return World.Skin(name, Width, Height);
        };
    }
};
} // namespace

TEST(CreateMobs, MakesTheThreeCreaturesAndPicksTheNamedOne)
{
    TempDir game;
    // The bin folder is what makes this game folder count as valid; noGame is left without one for
    // the last case.
    ASSERT_TRUE(ForceFolders(game / "bin/"));
    TempDir noGame;
    TempDir customFolder;
    // Its contents do not matter, but the file must exist: CreateMobs checks for it before it asks
    // the loader.
    WriteTestFile(customFolder / "me.png", "not looked at by the fake loader");

    struct Case {
        const char* What;
        std::string Dir;
        std::string MobName;
        bool UseCustom;
        std::string Custom;
        std::vector<std::string> WantAsked;
        const char* WantShown; // null: none
    };
    const std::string custom = customFolder / "me.png";
    // The loader is asked in the order of creation: human, zombie, creeper. A custom skin replaces
    // only the first entry, even when another creature is the one shown.
    const std::vector<std::string> standard = {"mob/char.png", "mob/zombie.png", "mob/creeper.png"};
    const Case cases[] = {
        {"named mob, any case", game.Path(), "creeper", false, "", standard, "Creeper"},
        {"unknown name shows the first", game.Path(), "Pig", false, "", standard, "Steve"},
        {"empty name shows the first", game.Path(), "", false, "", standard, "Steve"},
        {"own skin that exists",
         game.Path(),
         "ZOMBIE",
         true,
         custom,
         {custom, standard[1], standard[2]},
         "Zombie"},
        {"own skin that is missing", game.Path(), "Steve", true, customFolder / "gone.png", standard,
         "Steve"},
        {"own skin switched off", game.Path(), "Steve", false, custom, standard, "Steve"},
        {"invalid game folder: no creatures", noGame.Path(), "Steve", false, "", {}, nullptr},
    };
    for (const Case& c : cases) {
        MobWorld world;
        // In the case of the invalid folder the count must still come to 0, so the clearing has to
        // happen before CreateMobs gives up.
        world.Manager.add<TMC_Mob>(nullptr); // left over from an earlier start-up: cleared first
        FakeSkinLoader skins{world};
        TOptions settings;
        settings.MinecraftDir = c.Dir;
        settings.MobName = c.MobName;
        settings.UseCustomSteveSkin = c.UseCustom;
        settings.CustomSteveSkin = c.Custom;
        TMC_Mob* shown = CreateMobs(world.Manager, settings, nullptr, skins.Loader());
        // Compares the order as well as the names. A custom file that is missing must not appear
        // at all: the standard skin is asked for in its place, without a failed attempt first.
        EXPECT_EQ(skins.Asked, c.WantAsked) << c.What;
        if (!c.WantShown) {
            EXPECT_EQ(shown, nullptr) << c.What;
            EXPECT_EQ(world.Manager.Count(), 0) << c.What;
            continue;
        }
        ASSERT_NE(shown, nullptr) << c.What;
        EXPECT_EQ(shown->Name, c.WantShown) << c.What;
        ASSERT_EQ(world.Manager.Count(), 3) << c.What;
        EXPECT_NE(dynamic_cast<TMC_Mob_Human*>(world.Manager.GetMob(0)), nullptr) << c.What;
        EXPECT_NE(dynamic_cast<TMC_Mob_Zombie*>(world.Manager.GetMob(1)), nullptr) << c.What;
        EXPECT_NE(dynamic_cast<TMC_Mob_Creeper*>(world.Manager.GetMob(2)), nullptr) << c.What;
        // WantAsked[0] is the human's skin, custom or standard, so this shows that the skin loaded
        // first went to the first mob.
        EXPECT_EQ(world.Manager.GetMob(0)->Texture,
                  world.Textures.GetItem(world.Textures.Find(c.WantAsked[0])).Texture)
            << c.What;
    }
}

TEST(CreateMobs, MissingSkinGivesAnUntexturedMobAndFramesSetTheScale)
{
    TempDir game;
    ASSERT_TRUE(ForceFolders(game / "bin/"));
    MobWorld world;
    FakeSkinLoader skins{world};
    skins.Width = 128;
    skins.Height = 64;
    skins.Frames = 2;
    skins.Missing = {"mob/zombie.png"};
    TOptions settings;
    settings.MinecraftDir = game.Path();
    // The creature without a skin is also the one asked for, so a failed load must neither drop it
    // nor change which mob is shown.
    settings.MobName = "Zombie";
    TMC_Mob* shown = CreateMobs(world.Manager, settings, nullptr, skins.Loader());
    ASSERT_EQ(world.Manager.Count(), 3);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Name, "Zombie");
    EXPECT_EQ(shown->Texture, nullptr);
    for (const auto& limb : shown->Limbs)
        EXPECT_EQ(limb->Texture, nullptr);
    // The human and the creeper, on either side of the zombie: one missing skin must not affect
    // the mobs made before or after it.
    for (int i : {0, 2}) {
        const TMC_Mob* mob = world.Manager.GetMob(i);
        ASSERT_NE(mob->Texture, nullptr) << mob->Name;
        for (const auto& limb : mob->Limbs)
            EXPECT_EQ(limb->Scale, 2) << mob->Name;
    }
    // The same 7 as for a mob made directly, so CreateMobs hands on the loader's reference and
    // keeps none of its own.
    EXPECT_EQ(world.RefCount("mob/char.png"), 7);
    EXPECT_EQ(world.RefCount("mob/creeper.png"), 7);
}
