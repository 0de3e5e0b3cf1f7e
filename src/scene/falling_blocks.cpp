/*
 * Moves kItemCount blocks that sleep until woken at random, then spin and travel until they pass a
 * limit and are reset to sleep at a new place. draw and advance both run frame, which wakes
 * sleepers first and then turns, optionally draws, and moves each awake item. In block field mode
 * items come forward along z; otherwise they fall along y. Type numbers index both the type table
 * and blocks.
 */
#include "scene/falling_blocks.h"

#include <GL/gl.h>
#include <algorithm>
#include <optional>

#include "platform/random.h"
#include "render/client_array_scope.h"
#include "scene/back_face_culling.h"
#include "scene/block_types.h"
#include "scene/drawable.h"

namespace lumbra::inline scene {

namespace
{

// Rounding of the accumulated frame times must not cost a wake step.
constexpr double kWakeTolerance = 1e-9;

// Places snap to the 16-unit block grid, truncating towards zero.
int snap(int v)
{
    return v / 16 * 16;
}

} // namespace

FallingBlockPool::FallingBlockPool(const std::vector<Drawable*>& blocks, const BlockTypeTable& types,
                               std::uint8_t mode, std::uint8_t wakeRate)
    : blocks(blocks), types(types), mode(mode), wakeTime(0),
      wakeRate(wakeRate == 0 ? std::uint8_t{1} : wakeRate)
{
    items.assign(kItemCount, FallingBlock{});
    for (int i = 0; i < kItemCount; ++i)
        resetItem(i);
}

Drawable* FallingBlockPool::pickBlock()
{
    // Without this scan the random search below would never end on a table with no used type.
    bool anyUsed = false;
    for (int t = 1; t <= kBlockTypeCount && !anyUsed; ++t)
        anyUsed = isBlockTypeUsed(types, t);
    if (!anyUsed)
        return nullptr;
    int t;
    do
        t = randomBelow(kBlockTypeCount) + 1;
    while (!isBlockTypeUsed(types, t));
    // A used type beyond the end of blocks gives null; such an item still moves but draws nothing.
    return static_cast<std::size_t>(t) < blocks.size() ? blocks[t] : nullptr;
}

void FallingBlockPool::resetItem(int i)
{
    if (i < 0 || i >= static_cast<int>(items.size()))
        return;
    FallingBlock& item = items[i];
    // The item keeps this raw pointer until its next reset, so the Drawable must live at least
    // that long.
    item.block = pickBlock();

    // Most items start far away; a few start nearer, so the view has depth.
    const int r = randomBelow(220);
    int depth = 0;
    if (r <= 2)
        depth = 195;
    else if (r >= 11 && r <= 30)
        depth = 120;
    else if (r >= 31 && r <= 60)
        depth = 75;

    int x, y, z;
    if (isBlockfield()) {
        // Keep the middle of the view clear.
        do {
            // The test runs before snapping, so an x of 33 passes and then becomes 32, on the edge
            // of the cleared square.
            x = randomBelow(401) - 200;
            y = randomBelow(401) - 200;
            z = -350;
        } while (!(x < -32 || x > 32 || y < -32 || y > 32));
    } else {
        x = randomBelow(801) - 400;
        y = randomBelow(801) + 200;
        z = randomBelow(76) + depth - 350;
    }
    x = snap(x);
    y = snap(y);
    z = snap(z);
    item.position = Vector3f{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    // Snapping towards zero keeps this above 0: z = -350 becomes -336, giving 14 / 300, about
    // 0.05.
    item.scale = static_cast<float>(z + 350) / 300.0f;
    item.awake = false;
    const int s1 = randomBelow(21) - 10;
    const int s2 = randomBelow(21) - 10;
    item.spin = Vector3f{0, s1 / 10.0f, s2 / 10.0f};
}

void FallingBlockPool::wakeOne()
{
    // Each sleeper has one chance in 100 per pass, so a pass may wake none and is repeated. The
    // loop ends after one wakes, or when a pass finds nobody asleep.
    for (;;) {
        bool sleeping = false;
        for (FallingBlock& item : items) {
            if (item.awake)
                continue;
            sleeping = true;
            if (randomBelow(100) == 0) {
                item.awake = true;
                return;
            }
        }
        if (!sleeping)
            return;
    }
}

void FallingBlockPool::draw(double frameTime)
{
    frame(frameTime, true);
}

void FallingBlockPool::advance(double frameTime)
{
    frame(frameTime, false);
}

void FallingBlockPool::frame(double frameTime, bool draw)
{
    if (frameTime < 0)
        frameTime = 0;
    const std::uint8_t rate = wakeRate == 0 ? std::uint8_t{1} : wakeRate;
    const double wakeStep = 1.0 / rate;
    // The cap limits the burst after a long pause: at a rate of 5 the step is 0.2 s, so at most 5
    // steps wake 10 items.
    wakeTime = std::min(wakeTime + frameTime, 1.0);
    while (wakeTime >= wakeStep - kWakeTolerance) {
        wakeOne();
        wakeOne();
        // The tolerance can admit a step slightly early, so the remainder is kept from going below
        // zero.
        wakeTime = std::max(wakeTime - wakeStep, 0.0);
    }

    // Left empty for advance, which then changes no OpenGL state here.
    std::optional<ClientArrayScope> arrays;
    std::optional<BackFaceCulling> culling;
    if (draw) {
        arrays.emplace(ClientArrayScope::WithColours);
        culling.emplace();
    }
    // Spin counts degrees per sixtieth of a second: a spin of 1 turns 30 degrees in a 0.5 s frame.
    const float turn = static_cast<float>(60.0 * frameTime);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        FallingBlock& item = items[i];
        if (!item.awake)
            continue;
        item.angles.x += item.spin.x * turn;
        item.angles.y += item.spin.y * turn;
        item.angles.z += item.spin.z * turn;
        if (draw) {
            glPushMatrix();
            // The extra -50 applies to drawing only; the limits below test the stored position.
            glTranslatef(item.position.x, item.position.y, item.position.z - 50.0f);
            glRotatef(item.angles.x, 1, 0, 0);
            glRotatef(item.angles.y, 0, 1, 0);
            glRotatef(item.angles.z, 0, 0, 1);
            glScalef(item.scale, item.scale, item.scale);
            if (item.block) {
                culling->follow(item.block);
                item.block->drawWithArraysOn();
            }
            glPopMatrix();
        }
        if (isBlockfield()) {
            item.position.z += static_cast<float>(240.0 * frameTime);
            if (item.position.z > 100)
                resetItem(i);
            // Grows with z, from about 0.008 at -336 to 0.25 at 100. It also runs after a reset,
            // replacing the scale resetItem set.
            item.scale = 0.25f - (100.0f - item.position.z) * 0.25f / 450.0f;
        } else {
            // From a snapped start height of 192 to 992, falling 60 units a second, an item takes
            // roughly 6 to 20 seconds to pass -180.
            item.position.y -= static_cast<float>(60.0 * frameTime);
            if (item.position.y < -180)
                resetItem(i);
        }
    }
}

} // namespace lumbra::inline scene
