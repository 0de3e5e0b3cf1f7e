#include "scene/falling_blocks.h"

#include <GL/gl.h>
#include <algorithm>
#include <optional>

#include "platform/random.h"
#include "render/client_arrays.h"
#include "scene/back_face_culling.h"
#include "scene/block_types.h"
#include "scene/mc_object.h"

namespace
{

// Rounding of the accumulated frame times must not cost a wake step.
constexpr double WakeTolerance = 1e-9;

// Places snap to the 16-unit block grid, truncating towards zero.
int Snap(int v)
{
    return v / 16 * 16;
}

} // namespace

TFallingBlocks::TFallingBlocks(const std::vector<TMC_Object_Basic*>& blocks, const BlockTypeTable& types,
                               std::uint8_t mode, std::uint8_t wakeRate)
    : Blocks(blocks), Types(types), Mode(mode), WakeTime(0),
      WakeRate(wakeRate == 0 ? std::uint8_t{1} : wakeRate)
{
    Items.assign(ItemCount, TFallingBlock{});
    for (int i = 0; i < ItemCount; ++i)
        ResetItem(i);
}

TMC_Object_Basic* TFallingBlocks::PickBlock()
{
    bool anyUsed = false;
    for (int t = 1; t <= BlockTypeCount && !anyUsed; ++t)
        anyUsed = IsBlockTypeUsed(Types, t);
    if (!anyUsed)
        return nullptr;
    int t;
    do
        t = Random(BlockTypeCount) + 1;
    while (!IsBlockTypeUsed(Types, t));
    return static_cast<std::size_t>(t) < Blocks.size() ? Blocks[t] : nullptr;
}

void TFallingBlocks::ResetItem(int i)
{
    if (i < 0 || i >= static_cast<int>(Items.size()))
        return;
    TFallingBlock& item = Items[i];
    item.Block = PickBlock();

    // Most items start far away; a few start nearer, so the view has depth.
    const int r = Random(220);
    int depth = 0;
    if (r <= 2)
        depth = 195;
    else if (r >= 11 && r <= 30)
        depth = 120;
    else if (r >= 31 && r <= 60)
        depth = 75;

    int x, y, z;
    if (IsBlockfield()) {
        // Keep the middle of the view clear.
        do {
            x = Random(401) - 200;
            y = Random(401) - 200;
            z = -350;
        } while (!(x < -32 || x > 32 || y < -32 || y > 32));
    } else {
        x = Random(801) - 400;
        y = Random(801) + 200;
        z = Random(76) + depth - 350;
    }
    x = Snap(x);
    y = Snap(y);
    z = Snap(z);
    item.Position = TVector3f{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    item.Scale = static_cast<float>(z + 350) / 300.0f;
    item.Awake = false;
    const int s1 = Random(21) - 10;
    const int s2 = Random(21) - 10;
    item.Spin = TVector3f{0, s1 / 10.0f, s2 / 10.0f};
}

void TFallingBlocks::WakeOne()
{
    for (;;) {
        bool sleeping = false;
        for (TFallingBlock& item : Items) {
            if (item.Awake)
                continue;
            sleeping = true;
            if (Random(100) == 0) {
                item.Awake = true;
                return;
            }
        }
        if (!sleeping)
            return;
    }
}

void TFallingBlocks::Render(double frameTime)
{
    Frame(frameTime, true);
}

void TFallingBlocks::Advance(double frameTime)
{
    Frame(frameTime, false);
}

void TFallingBlocks::Frame(double frameTime, bool draw)
{
    if (frameTime < 0)
        frameTime = 0;
    const std::uint8_t rate = WakeRate == 0 ? std::uint8_t{1} : WakeRate;
    const double wakeStep = 1.0 / rate;
    WakeTime = std::min(WakeTime + frameTime, 1.0);
    while (WakeTime >= wakeStep - WakeTolerance) {
        WakeOne();
        WakeOne();
        WakeTime = std::max(WakeTime - wakeStep, 0.0);
    }

    std::optional<TClientArrays> arrays;
    std::optional<BackFaceCulling> culling;
    if (draw) {
        arrays.emplace(TClientArrays::WithColours);
        culling.emplace();
    }
    const float turn = static_cast<float>(60.0 * frameTime);
    for (int i = 0; i < static_cast<int>(Items.size()); ++i) {
        TFallingBlock& item = Items[i];
        if (!item.Awake)
            continue;
        item.Angles.X += item.Spin.X * turn;
        item.Angles.Y += item.Spin.Y * turn;
        item.Angles.Z += item.Spin.Z * turn;
        if (draw) {
            glPushMatrix();
            glTranslatef(item.Position.X, item.Position.Y, item.Position.Z - 50.0f);
            glRotatef(item.Angles.X, 1, 0, 0);
            glRotatef(item.Angles.Y, 0, 1, 0);
            glRotatef(item.Angles.Z, 0, 0, 1);
            glScalef(item.Scale, item.Scale, item.Scale);
            if (item.Block) {
                culling->Follow(item.Block);
                item.Block->RenderList();
            }
            glPopMatrix();
        }
        if (IsBlockfield()) {
            item.Position.Z += static_cast<float>(240.0 * frameTime);
            if (item.Position.Z > 100)
                ResetItem(i);
            item.Scale = 0.25f - (100.0f - item.Position.Z) * 0.25f / 450.0f;
        } else {
            item.Position.Y -= static_cast<float>(60.0 * frameTime);
            if (item.Position.Y < -180)
                ResetItem(i);
        }
    }
}
