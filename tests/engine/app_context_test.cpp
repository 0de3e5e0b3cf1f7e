#include "assets/archive_stack.h"
#include "engine/app_context.h"
#include "render/frame_clock.h"
#include "render/texture_registry.h"
#include "scene/creature_registry.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace lumbra;

namespace
{

// What each context is made with decides which services exist; the frame
// clock is clamped and reads the clock it is given.
TEST(AppContextTest, MakesTheServicesItIsAskedFor)
{
    TempDir images;
    AppContextParts parts = partsWithoutMusic();
    parts.imagesFolder = images / "Images/";
    std::int64_t now = 0;
    parts.frameClock = TimerSource{[&now] { return now; }, 10};
    AppContext context(parts);
    ASSERT_NE(context.textures, nullptr);
    ASSERT_NE(context.creatures, nullptr);
    ASSERT_NE(context.frameClock, nullptr);
    EXPECT_EQ(context.music, nullptr) << "made without music";
    ASSERT_NE(context.archives, nullptr);
    EXPECT_EQ(context.archives->folder(), images / "Images/");

    EXPECT_TRUE(context.frameClock->clampFrameTime);
    now = 5;
    context.frameClock->tick();
    EXPECT_DOUBLE_EQ(static_cast<double>(context.frameClock->frameTime), 0.5);

    AppContext bare(partsWithoutMusic());
    EXPECT_EQ(bare.archives, nullptr) << "no pictures folder, no archives";
}

} // namespace
