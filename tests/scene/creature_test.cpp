/*
 * Checks the built-in creatures, the registry that owns them and the start-up code that creates
 * them. Expected limbs stand in tables, and a shared check walks a creature's limbs beside its
 * table and recomputes each texture coordinate from the skin layout. Skin reference counts run
 * through the tests: a creature takes over the reference it is given, its limbs add their own, and
 * removal must return them all. Motion tests step limbs by explicit times, and random picks start
 * from a fixed seed, so results do not depend on the clock or on chance.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/app_paths.h"
#include "platform/random.h"
#include "render/frame_clock.h"
#include "render/texture.h"
#include "render/texture_registry.h"
#include "scene/cube_geometry.h"
#include "scene/creature.h"
#include "scene/creeper.h"
#include "scene/human.h"
#include "scene/creature_registry.h"
#include "scene/creature_setup.h"
#include "scene/zombie.h"
#include "settings/settings.h"
#include "support/test_support.h"

using namespace lumbra;

namespace
{

// A creature registry for one test, with a texture registry of its own, and
// frees the mobs before the textures they hold.
class MobWorld
{
public:
    MobWorld() = default;
    // Members are destroyed in reverse order of declaration, so the texture registry would go
    // first. Clearing here lets the creatures release their skins while that registry still
    // exists.
    ~MobWorld() { Manager.clear(); }
    MobWorld(const MobWorld&) = delete;
    MobWorld& operator=(const MobWorld&) = delete;

    // A registered skin of that size holding one reference, as the skin
    // loader hands it over (never uploaded: no OpenGL needed).
    Texture* Skin(const std::string& name, int width, int height)
    {
        // Each call adds a reference, and a name already registered gives the same texture again,
        // so asking twice for one name means two references to release.
        Texture* skin = Textures.acquire(name);
        skin->width = width;
        skin->height = height;
        return skin;
    }
    std::int32_t RefCount(const std::string& name) const
    {
        // 0 stands both for a name that was not registered and for one whose references have all
        // been released.
        const std::int32_t index = Textures.find(name);
        return index < 0 ? 0 : Textures.entry(index).refCount;
    }

    CreatureRegistry Manager;
    TextureRegistry Textures;
};

// Expected state of one freshly built limb. Limits and rotation are in degrees, and a speed of 1
// means 60 degrees a second. Pivot is relative to the limb's own position: a leg at y -12 with
// pivot y 6 turns about y -6, its upper end.
struct LimbRow {
    const char* Name;
    Vector3f Size, Position, Pivot;
    Vector3i LimitA, LimitB;
    Vector3f Speed, Rotation;
    const char* Skin; // key into SkinRects
};

// Rectangles of a 64 x 32 skin written as the layout is usually drawn, from
// the top row down (x, y from the top, w, h); the test turns them round.
struct TopRect {
    int X, Y, W, H;
};
// Rectangles are listed in face order, so index 1 is the front and index 2 the top. Left and right
// arms share one entry, as do the legs, so both sides must get identical coordinates. Creeper legs
// use the same columns but only 6 rows of the side faces instead of 12.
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

const Vector3f Z3{0, 0, 0};
// As both limits this leaves a limb no range to turn in, whatever its speed.
const Vector3i N3{0, 0, 0};

// Limbs start out towards limit A, so opposite signs there make a pair swing in opposition: the
// left arm goes to 90 while the right goes to -90. Each leg opposes the arm on its own side. The z
// limits differ in sign as well, which tilts the arms away from each other.
const std::vector<LimbRow> SteveRows = {
    {"Head", {8, 8, 8}, {0, 10, 0}, {0, -6, 0}, {45, 45, 0}, {-45, -45, 0}, {0.25f, 1, 1}, Z3, "head"},
    {"Body", {8, 12, 4}, Z3, Z3, N3, N3, {1, 1, 1}, Z3, "body"},
    {"Left Arm", {4, 12, 4}, {6, 0, 0}, {0, 4, 0}, {90, 0, 20}, {-90, 0, 0}, {5, 1, 0.5f}, Z3, "arm"},
    {"Right Arm", {4, 12, 4}, {-6, 0, 0}, {0, 4, 0}, {-90, 0, -20}, {90, 0, 0}, {5, 1, 0.5f}, Z3, "arm"},
    {"Left Leg", {4, 12, 4}, {2, -12, 0}, {0, 6, 0}, {-90, 0, 0}, {90, 0, 0}, {5, 0, 0}, Z3, "leg"},
    {"Right Leg", {4, 12, 4}, {-2, -12, 0}, {0, 6, 0}, {90, 0, 0}, {-90, 0, 0}, {5, 0, 0}, Z3, "leg"},
};

// The arms start at -90, halfway between their x limits of -95 and -85, and have the same x limits
// on both sides, so they bob together; only their z limits are mirrored. The head nods at 0.025 x
// 60 = 1.5 degrees a second.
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

// Pivots bring the hinges inwards: a leg at z 4 with pivot z -2 turns about z 2, and one at z -4
// about z -2. Diagonally opposite legs share their limits, so those at (2, 4) and (-2, -4) in x
// and z head for 20 while the other two head for -20.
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
void ExpectLimbs(const Creature& mob, const std::vector<LimbRow>& rows, const Texture* skin, int width,
                 int height, int scale)
{
    // A fatal failure leaves only this function, not the test that called it. It must come first,
    // since the loop reads one limb for each row.
    ASSERT_EQ(mob.limbCount(), static_cast<int>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const LimbRow& row = rows[i];
        const Limb* limb = mob.limb(static_cast<int>(i));
        ASSERT_NE(limb, nullptr) << i;
        SCOPED_TRACE(mob.name + " limb " + std::to_string(i) + " " + row.Name);
        EXPECT_EQ(limb->name, row.Name);
        EXPECT_EQ(limb->size, row.Size);
        EXPECT_EQ(limb->position, row.Position);
        EXPECT_EQ(limb->pivot, row.Pivot);
        EXPECT_EQ(limb->rotLimitA, row.LimitA);
        EXPECT_EQ(limb->rotLimitB, row.LimitB);
        EXPECT_EQ(limb->rotSpeed, row.Speed);
        EXPECT_EQ(limb->rotation, row.Rotation);
        // The first movement on each axis goes towards limit A; the signs in the tables rely on
        // this.
        EXPECT_EQ(limb->rotTowardsA, (std::array<bool, 3>{true, true, true}));
        EXPECT_EQ(limb->texture, skin);
        EXPECT_EQ(limb->scale, scale);
        ASSERT_EQ(limb->faces.size(), 6u);
        for (int f = 0; f < 6; ++f) {
            const TopRect& r = SkinRects.at(row.Skin)[f];
            // The layout height stays 32 for larger skins, because the scale is applied in the
            // formula below. The head's front, 8 from the top and 8 high, starts at 32 - 8 - 8 =
            // 16.
            const double originY = 32 - r.Y - r.H; // from the bottom row
            for (int k = 0; k < 4; ++k) {
                const Vertex& v = limb->faces[f][k];
                // Corners are stored with the pivot already subtracted, so a plain rotation about
                // the origin turns the limb about its pivot.
                EXPECT_EQ(v.position, subtractVector(cubeCorner(f, k, row.Size), row.Pivot)) << f << "/" << k;
                EXPECT_EQ(v.colour, vector3f(1, 1, 1));
                const double u = cubeTexCoord(f, k, 0), t = cubeTexCoord(f, k, 1);
                if (!skin) {
                    // Without a skin there is no size to divide by, so the corner's own 0 to 1
                    // coordinates are kept.
                    EXPECT_EQ(v.uv, vector2f(static_cast<float>(u), static_cast<float>(t)));
                    continue;
                }
                const double s = scale;
                // Each edge is drawn in by 0.025 of a layout pixel times the scale. For a leg's
                // front, x 4 and width 4, the right edge on a 64-pixel skin is (8 - 0.025) / 64 =
                // 7.975 / 64. Division is by the real picture size, so the 100 x 37 skin divides
                // by 100 and 37.
                EXPECT_FLOAT_EQ(v.uv.x,
                                static_cast<float>((s * r.X + 0.025 * s + u * (s * r.W - 0.05 * s)) / width))
                    << "face " << f << " corner " << k;
                EXPECT_FLOAT_EQ(
                    v.uv.y, static_cast<float>((s * originY + 0.025 * s + t * (s * r.H - 0.05 * s)) / height))
                    << "face " << f << " corner " << k;
            }
        }
    }
}

// Frames is what the creature is built with and Scale what its limbs must report; they differ only
// for 0 frames. The frame counts equal the width divided by 64 in whole numbers: 128 gives 2, 100
// gives 1 and 32 gives 0.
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
        // A fresh world per size keeps the skins apart, since the same three names are registered
        // each time with other dimensions.
        MobWorld world;
        Texture* steveSkin = world.Skin("mob/char.png", size.Width, size.Height);
        Texture* zombieSkin = world.Skin("mob/zombie.png", size.Width, size.Height);
        Texture* creeperSkin = world.Skin("mob/creeper.png", size.Width, size.Height);
        auto* steve = &world.Manager.add<Human>(steveSkin, static_cast<std::uint8_t>(size.Frames));
        auto* zombie = &world.Manager.add<Zombie>(zombieSkin, static_cast<std::uint8_t>(size.Frames));
        auto* creeper =
            &world.Manager.add<Creeper>(creeperSkin, static_cast<std::uint8_t>(size.Frames));

        EXPECT_EQ(steve->name, "Steve");
        EXPECT_EQ(zombie->name, "Zombie");
        EXPECT_EQ(creeper->name, "Creeper");
        // The casts give the braced list one element type; three different pointer types would not
        // compile.
        for (const Creature* mob :
             {static_cast<Creature*>(steve), static_cast<Creature*>(zombie), static_cast<Creature*>(creeper)})
            EXPECT_TRUE(mob->animated) << mob->name;
        ExpectLimbs(*steve, SteveRows, steveSkin, size.Width, size.Height, size.Scale);
        ExpectLimbs(*zombie, ZombieRows, zombieSkin, size.Width, size.Height, size.Scale);
        ExpectLimbs(*creeper, CreeperRows, creeperSkin, size.Width, size.Height, size.Scale);

        // The named fields are the limbs of the table.
        EXPECT_EQ(steve->head, steve->limb(0));
        EXPECT_EQ(steve->body, steve->limb(1));
        EXPECT_EQ(steve->leftArm, steve->limb(2));
        EXPECT_EQ(steve->rightArm, steve->limb(3));
        EXPECT_EQ(steve->leftLeg, steve->limb(4));
        EXPECT_EQ(steve->rightLeg, steve->limb(5));
        EXPECT_EQ(zombie->leftArm, zombie->limb(2));
        EXPECT_EQ(creeper->head, creeper->limb(0));
        EXPECT_EQ(creeper->body, creeper->limb(1));
        // Creeper limbs repeat the names "Left Leg" and "Right Leg", so only the address tells
        // which leg a field refers to.
        EXPECT_EQ(creeper->frontRightLeg, creeper->limb(2));
        EXPECT_EQ(creeper->frontLeftLeg, creeper->limb(3));
        EXPECT_EQ(creeper->backLeftLeg, creeper->limb(4));
        EXPECT_EQ(creeper->backRightLeg, creeper->limb(5));
    }
}

TEST(Creatures, TexCoordOfTheStandardSkinByHand)
{
    // Guards the formula itself: the head's front face of a 64 x 32 and of a
    // 128 x 64 skin, corner 0 (u 1, v 0) and corner 2 (u 0, v 1).
    for (int scale : {1, 2}) {
        // Picture size and scale double together and cancel out: 2 x 15.975 / 128 equals 15.975 /
        // 64. One set of expected numbers therefore serves both skins.
        MobWorld world;
        auto* steve = &world.Manager.add<Human>(world.Skin("mob/char.png", 64 * scale, 32 * scale),
                                                        static_cast<std::uint8_t>(scale));
        const QuadFace& front = steve->head->faces[1];
        EXPECT_FLOAT_EQ(front[0].uv.x, 0.24960938f) << scale; // 15.975 / 64
        EXPECT_FLOAT_EQ(front[0].uv.y, 0.50078125f) << scale; // 16.025 / 32
        EXPECT_FLOAT_EQ(front[2].uv.x, 0.12539062f) << scale; // 8.025 / 64
        EXPECT_FLOAT_EQ(front[2].uv.y, 0.74921875f) << scale; // 23.975 / 32
    }
}

TEST(Creatures, EachLimbAndTheMobHoldOneSkinReferenceAndGiveThemBack)
{
    struct Maker {
        const char* Name;
        // The lambdas capture nothing and so convert to plain function pointers, which lets three
        // different constructors share one table.
        Creature* (*Make)(CreatureRegistry&, Texture*);
    };
    const Maker makers[] = {
        {"human", [](CreatureRegistry& m, Texture* s) -> Creature* { return &m.add<Human>(s, 1); }},
        {"zombie", [](CreatureRegistry& m, Texture* s) -> Creature* { return &m.add<Zombie>(s, 1); }},
        {"creeper",
         [](CreatureRegistry& m, Texture* s) -> Creature* { return &m.add<Creeper>(s, 1); }},
    };
    for (const Maker& maker : makers) {
        MobWorld world;
        Texture* skin = world.Skin("mob/skin.png", 64, 32);
        Creature* mob = maker.Make(world.Manager, skin);
        EXPECT_EQ(mob->texture, skin) << maker.Name;
        // The skin arrives with one reference, which the creature takes over without adding
        // another; the six limbs add one each, making 1 + 6 = 7.
        EXPECT_EQ(world.RefCount("mob/skin.png"), 7) << maker.Name << ": the mob's and six limbs'";
        world.Manager.remove(mob);
        EXPECT_EQ(world.RefCount("mob/skin.png"), 0) << maker.Name;
        // The entry stays in the registry after the last release but no longer points to a
        // texture, so the local skin pointer must not be used from here on.
        EXPECT_EQ(world.Textures.entry(0).texture, nullptr) << maker.Name << ": the skin is freed";
        EXPECT_EQ(world.Manager.count(), 0) << maker.Name;
    }
}

TEST(Creatures, ClearReleasesEverySkin)
{
    MobWorld world;
    world.Manager.add<Human>(world.Skin("mob/char.png", 64, 32), 1);
    world.Manager.add<Creeper>(world.Skin("mob/creeper.png", 64, 32), 1);
    // Another holder of the player's skin keeps it alive through the clear.
    Texture* held = world.Textures.acquire("mob/char.png");
    // Seven from the player's creature plus the one acquired just above.
    EXPECT_EQ(world.RefCount("mob/char.png"), 8);
    world.Manager.clear();
    EXPECT_EQ(world.Manager.count(), 0);
    EXPECT_EQ(world.RefCount("mob/char.png"), 1);
    EXPECT_EQ(world.RefCount("mob/creeper.png"), 0);
    // Gives back the last reference, after which held no longer points to a live texture.
    held->release();
    EXPECT_EQ(world.RefCount("mob/char.png"), 0);
}

TEST(Creatures, WithoutSkinTheyAreBuiltUntextured)
{
    MobWorld world;
    auto* zombie = &world.Manager.add<Zombie>(nullptr, 0);
    EXPECT_EQ(zombie->texture, nullptr);
    // Width and height have no effect in this call, because the check stops at the raw corner
    // coordinates when there is no skin. The 0 frames given above must still read as scale 1.
    ExpectLimbs(*zombie, ZombieRows, nullptr, 64, 32, 1);
}

TEST(Creatures, ZombieArmsStartForwardAndWobble)
{
    MobWorld world;
    auto* zombie = &world.Manager.add<Zombie>(nullptr, 1);
    // 0.5 x 60 degrees a second for 0.1 s: 3 degrees towards -95.
    zombie->leftArm->animateBy(0.1);
    EXPECT_FLOAT_EQ(zombie->leftArm->rotation.x, -93);
    EXPECT_FLOAT_EQ(zombie->leftArm->rotation.z, 3);
    // A full second would turn the arm by 30 degrees, far past the limit. It stops exactly at -95,
    // the excess is dropped, and the direction flips.
    zombie->leftArm->animateBy(1.0);
    EXPECT_EQ(zombie->leftArm->rotation.x, -95);
    EXPECT_FALSE(zombie->leftArm->rotTowardsA[0]);
    // Now towards limit B: 30 degrees from -95 again overshoots and stops at -85. The exact
    // comparisons hold because the limit itself is stored.
    zombie->leftArm->animateBy(1.0);
    EXPECT_EQ(zombie->leftArm->rotation.x, -85);
}

TEST(Creature, AddLimbFillsTheFirstEmptySlot)
{
    MobWorld world;
    auto* mob = &world.Manager.add<Creature>(nullptr);
    EXPECT_EQ(mob->name, "Untitled");
    EXPECT_FALSE(mob->animated);
    EXPECT_EQ(mob->limbCount(), 0);
    // The returned pointer is only a view; the creature owns the limb and frees it.
    Limb* a = mob->addLimb(std::make_unique<BoxLimb>(nullptr, vector3f(1, 1, 1), 1));
    mob->addLimb(std::make_unique<BoxLimb>(nullptr, vector3f(2, 2, 2), 1));
    Limb* c = mob->addLimb(std::make_unique<BoxLimb>(nullptr, vector3f(3, 3, 3), 1));
    // Adding null is ignored and takes up no slot, as the count of 3 shows.
    EXPECT_EQ(mob->addLimb(nullptr), nullptr);
    EXPECT_EQ(mob->limbCount(), 3);
    // Emptying a slot in place does not move the later limbs, so index 2 still gives the third
    // limb once the gap is filled.
    mob->limbs[1].reset();
    EXPECT_EQ(mob->limb(1), nullptr);
    Limb* d = mob->addLimb(std::make_unique<BoxLimb>(nullptr, vector3f(4, 4, 4), 1));
    EXPECT_EQ(mob->limbCount(), 3) << "the empty slot is reused";
    EXPECT_EQ(mob->limb(0), a);
    EXPECT_EQ(mob->limb(1), d);
    EXPECT_EQ(mob->limb(2), c);
    // An index outside the list, negative ones included, gives null instead of an error.
    for (int i : {-1, 3, 100})
        EXPECT_EQ(mob->limb(i), nullptr) << i;
}

namespace
{
// Counts the animate calls it receives.
class CountingCreature : public Creature
{
public:
    CountingCreature() : Creature(nullptr) {}
    void animate(double frameTime) override
    {
        ++Calls;
        // Forwarding to the base keeps its real behaviour, so one run can check both the call
        // count and the movement.
        Creature::animate(frameTime);
    }
    int Calls = 0;
};
} // namespace

TEST(CreatureRegistry, AnimateAllVisitsEveryMobButOnlyAnimatedOnesMove)
{
    MobWorld world;
    auto* still = &world.Manager.add<CountingCreature>();
    Limb* stillArm = still->addLimb(std::make_unique<BoxLimb>(nullptr, vector3f(4, 12, 4), 1));
    // Only limit A is set. The new limb's default speed of 1 supplies the movement expected below.
    stillArm->rotLimitA = vector3i(90, 0, 0);
    auto* moving = &world.Manager.add<CountingCreature>();
    moving->animated = true;
    Limb* movingArm = moving->addLimb(std::make_unique<BoxLimb>(nullptr, vector3f(4, 12, 4), 1));
    movingArm->rotLimitA = vector3i(90, 0, 0);
    // Inserting shifts the list, but the limb itself stays where it is on the heap, so movingArm
    // remains valid.
    moving->limbs.insert(moving->limbs.begin(), nullptr); // an empty slot is skipped

    // The registry calls both creatures; it is the creature's own animate that leaves the limbs
    // still when the flag is off.
    world.Manager.animateAll(0.5);

    EXPECT_EQ(still->Calls, 1);
    EXPECT_EQ(moving->Calls, 1);
    EXPECT_EQ(stillArm->rotation.x, 0) << "not animated: keeps its pose";
    EXPECT_EQ(movingArm->rotation.x, 30) << "1 x 60 degrees a second for 0.5 s";
}

TEST(CreatureRegistry, KeepsMobsInCreationOrderAndForgetsFreedOnes)
{
    MobWorld world;
    auto* a = &world.Manager.add<Creature>(nullptr);
    auto* b = &world.Manager.add<Creature>(nullptr);
    auto* c = &world.Manager.add<Creature>(nullptr);
    ASSERT_EQ(world.Manager.count(), 3);
    EXPECT_EQ(world.Manager.creature(0), a);
    EXPECT_EQ(world.Manager.creature(1), b);
    EXPECT_EQ(world.Manager.creature(2), c);
    for (int i : {-1, 3})
        EXPECT_EQ(world.Manager.creature(i), nullptr) << i;
    // Removal frees the creature, so b dangles from here on, and those behind it move down one
    // place.
    world.Manager.remove(b);
    ASSERT_EQ(world.Manager.count(), 2);
    EXPECT_EQ(world.Manager.creature(1), c);
    // This one lives on the stack. Removing it must do nothing, since deleting it would free
    // memory that was not allocated with new.
    Creature outsider(nullptr); // never listed
    world.Manager.remove(&outsider);
    int unknown = 0;
    // The pointer leads to an int, so the registry may only compare addresses here; reading a
    // field or calling a method through it before the match would be undefined behaviour.
    world.Manager.remove(reinterpret_cast<Creature*>(&unknown));
    world.Manager.remove(nullptr);
    EXPECT_EQ(world.Manager.count(), 2);
    EXPECT_EQ(world.Manager.creature(0), a);
}

TEST(CreatureRegistry, AdoptedMobsAreFreedByTheRegistryOnceEach)
{
    MobWorld world;
    Creature* own = world.Manager.adopt(std::make_unique<CountingCreature>());
    EXPECT_EQ(world.Manager.count(), 1);
    EXPECT_EQ(world.Manager.creature(0), own);
    // Made elsewhere and handed over: the registry owns and frees it.
    auto stranger = std::make_unique<CountingCreature>();
    // The move leaves stranger empty, so the registry is the sole owner and the creature is
    // destroyed once.
    Creature* adopted = world.Manager.adopt(std::move(stranger));
    EXPECT_EQ(world.Manager.count(), 2);
    EXPECT_EQ(world.Manager.creature(1), adopted);
    // Adopting null gives null back and adds no empty entry to the list.
    EXPECT_EQ(world.Manager.adopt(nullptr), nullptr);
    EXPECT_EQ(world.Manager.count(), 2);
    world.Manager.clear();
    EXPECT_EQ(world.Manager.count(), 0);
}

TEST(CreatureRegistry, FindByNameIgnoresLetterCase)
{
    MobWorld world;
    auto* steve = &world.Manager.add<Human>(nullptr, 1);
    auto* zombie = &world.Manager.add<Zombie>(nullptr, 1);
    auto* creeper = &world.Manager.add<Creeper>(nullptr, 1);
    // Only letter case is forgiven: a trailing space or an empty name finds nothing. "Untitled" is
    // the default name of a plain creature, and none is listed here.
    const std::pair<const char*, Creature*> cases[] = {
        {"Steve", steve},      {"STEVE", steve}, {"zombie", zombie},  {"cReEpEr", creeper},
        {"Enderman", nullptr}, {"", nullptr},    {"Steve ", nullptr}, {"Untitled", nullptr},
    };
    for (const auto& [name, want] : cases)
        EXPECT_EQ(world.Manager.findByName(name), want) << '"' << name << '"';
}

TEST(RandomCreature, NoneOneOrAnotherThanTheCurrent)
{
    MobWorld world;
    seedRandom(7);
    EXPECT_EQ(randomCreature(world.Manager, nullptr), nullptr) << "no mob";
    auto* only = &world.Manager.add<Creature>(nullptr);
    // With a single creature, repeating the current one is preferred to giving none.
    EXPECT_EQ(randomCreature(world.Manager, only), only) << "the only mob, even when current";
    EXPECT_EQ(randomCreature(world.Manager, nullptr), only);
    auto* second = &world.Manager.add<Creature>(nullptr);
    auto* third = &world.Manager.add<Creature>(nullptr);

    std::map<Creature*, int> seen;
    Creature* current = only;
    // Each draw chooses between the two creatures that are not current, so each should turn up
    // about 100 times in 300; asking for more than 50 leaves a wide margin.
    for (int i = 0; i < 300; ++i) {
        Creature* next = randomCreature(world.Manager, current);
        ASSERT_NE(next, nullptr);
        ASSERT_NE(next, current) << "draw " << i;
        ++seen[next];
        current = next;
    }
    // Has to come before the loop below, because indexing the map with a missing creature would
    // insert it with a count of 0 and hide the gap.
    EXPECT_EQ(seen.size(), 3u);
    for (Creature* mob : {only, second, third})
        EXPECT_GT(seen[mob], 50);

    // A seeded run repeats exactly.
    std::vector<Creature*> first, again;
    seedRandom(99);
    for (int i = 0; i < 20; ++i)
        first.push_back(randomCreature(world.Manager, second));
    seedRandom(99);
    for (int i = 0; i < 20; ++i)
        again.push_back(randomCreature(world.Manager, second));
    EXPECT_EQ(first, again);
}

namespace
{
// Stands in for the skin loader: records the names asked for and registers
// a skin of the configured size, or gives none for names in Missing.
struct FakeSkinLoader {
    // Keeps a reference, so the world must outlive the fake.
    explicit FakeSkinLoader(MobWorld& world) : World(world) {}
    MobWorld& World;
    int Width = 64, Height = 32;
    std::uint8_t Frames = 1;
    std::set<std::string> Missing;
    std::vector<std::string> Asked;

    SkinLoader Loader()
    {
        // The returned function captures this object by address. The fake must stay alive and in
        // place while the function is in use, and it gathers the names across calls.
        return [this](const std::string& name, std::uint8_t& frames) -> Texture* {
            // Recorded before the check for missing names, so a failed request shows up in the
            // list as well.
            Asked.push_back(name);
            // Frames is an output value and is set on the failure path too, so a caller that gets
            // no skin still reads a scale of 1.
            frames = 1;
            if (Missing.count(name))
                return nullptr;
            frames = Frames;
            // Hands over one new reference, which the creature built from the skin then owns.
            return World.Skin(name, Width, Height);
        };
    }
};
} // namespace

TEST(CreatureSetup, MakesTheThreeCreaturesAndPicksTheNamedOne)
{
    TempDir game;
    // The bin folder is what lets this directory pass as a game folder; the second one lacks it
    // and is refused.
    ASSERT_TRUE(makeFolders(game / "bin/"));
    TempDir noGame;
    TempDir customFolder;
    // The file has to exist, because an own skin that is not found falls back to the standard one,
    // as the case with gone.png shows.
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
    // In creation order: Steve, zombie, creeper. An own skin replaces only the first of them.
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
        world.Manager.add<Creature>(nullptr); // left over from an earlier start-up: cleared first
        FakeSkinLoader skins{world};
        Settings settings;
        settings.minecraftDir = c.Dir;
        settings.mobName = c.MobName;
        settings.useCustomSteveSkin = c.UseCustom;
        settings.customSteveSkin = c.Custom;
        Creature* shown = createCreatures(world.Manager, settings, nullptr, skins.Loader());
        // Compares order as well as names, and so also shows that a missing own skin is not
        // requested before the standard one.
        EXPECT_EQ(skins.Asked, c.WantAsked) << c.What;
        // With an invalid game folder no skin is requested, yet the left-over creature is still
        // cleared: the count must be 0, not 1.
        if (!c.WantShown) {
            EXPECT_EQ(shown, nullptr) << c.What;
            EXPECT_EQ(world.Manager.count(), 0) << c.What;
            continue;
        }
        ASSERT_NE(shown, nullptr) << c.What;
        EXPECT_EQ(shown->name, c.WantShown) << c.What;
        ASSERT_EQ(world.Manager.count(), 3) << c.What;
        // The casts check the actual classes at fixed places, whichever creature was chosen to be
        // shown.
        EXPECT_NE(dynamic_cast<Human*>(world.Manager.creature(0)), nullptr) << c.What;
        EXPECT_NE(dynamic_cast<Zombie*>(world.Manager.creature(1)), nullptr) << c.What;
        EXPECT_NE(dynamic_cast<Creeper*>(world.Manager.creature(2)), nullptr) << c.What;
        // The lookup goes by the first name requested, so with an own skin Steve must carry the
        // texture registered under that file's path.
        EXPECT_EQ(world.Manager.creature(0)->texture,
                  world.Textures.entry(world.Textures.find(c.WantAsked[0])).texture)
            << c.What;
    }
}

TEST(CreatureSetup, MissingSkinGivesAnUntexturedMobAndFramesSetTheScale)
{
    TempDir game;
    ASSERT_TRUE(makeFolders(game / "bin/"));
    MobWorld world;
    FakeSkinLoader skins{world};
    skins.Width = 128;
    skins.Height = 64;
    skins.Frames = 2;
    skins.Missing = {"mob/zombie.png"};
    Settings settings;
    settings.minecraftDir = game.Path();
    settings.mobName = "Zombie";
    // The creature named in the settings is still returned when its skin is missing; a failed load
    // costs it the texture, not its place in the registry.
    Creature* shown = createCreatures(world.Manager, settings, nullptr, skins.Loader());
    ASSERT_EQ(world.Manager.count(), 3);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->name, "Zombie");
    EXPECT_EQ(shown->texture, nullptr);
    for (const auto& limb : shown->limbs)
        EXPECT_EQ(limb->texture, nullptr);
    // Skips index 1, the zombie without a skin. The other two must read their 128-pixel skins at
    // scale 2.
    for (int i : {0, 2}) {
        const Creature* mob = world.Manager.creature(i);
        ASSERT_NE(mob->texture, nullptr) << mob->name;
        for (const auto& limb : mob->limbs)
            EXPECT_EQ(limb->scale, 2) << mob->name;
    }
    // Seven again, the creature's and six limbs', so the set-up code keeps no reference of its own
    // to what the loader returned.
    EXPECT_EQ(world.RefCount("mob/char.png"), 7);
    EXPECT_EQ(world.RefCount("mob/creeper.png"), 7);
}
