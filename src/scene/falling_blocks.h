#pragma once
#include <cstdint>
#include <vector>

#include "render/vectors.h"
#include "scene/block_types.h"

class TMC_Object_Basic;

// One block of the pool.
struct TFallingBlock {
    TMC_Object_Basic* Block = nullptr; // may be absent: then nothing is drawn
    TVector3f Position;                // centre, before the fixed shift of -50 in z
    bool Awake = false;                // drawn and moving; a sleeping item is neither
    float Scale = 0;                   // uniform draw scale of the 16-unit block
    TVector3f Spin;                    // degrees added to Angles per 1/60 second
    TVector3f Angles;                  // current turn about x, y, z in degrees
};

// The "Falling Blocks" (mode 0) and "Blockfield" (mode 1) scenes: a fixed
// pool of items that are woken at WakeRate steps per second, drawn while
// they cross the view, and given a new block, place and spin when they
// leave it. Nothing is allocated after creation.
class TFallingBlocks
{
public:
    static constexpr int ItemCount = 800;

    // blocks is the block set (256 entries, not owned), copied. Any mode
    // other than 0 is Blockfield. A wake rate of 0 is taken as 1.
    TFallingBlocks(const std::vector<TMC_Object_Basic*>& blocks, const BlockTypeTable& types,
                   std::uint8_t mode, std::uint8_t wakeRate);

    // Wakes, turns, draws and moves the items by frameTime seconds.
    void Render(double frameTime);
    // The same without drawing: the scene's clock and random draws only.
    void Advance(double frameTime);

    // The block of a random used type, or nothing when no type is used.
    TMC_Object_Basic* PickBlock();
    // Gives item i a new block, place and spin and puts it to sleep.
    void ResetItem(int i);
    // Wakes exactly one sleeping item, if any sleeps.
    void WakeOne();

    std::vector<TFallingBlock> Items;
    std::vector<TMC_Object_Basic*> Blocks;
    // Which types are used; outlives the scene.
    const BlockTypeTable& Types;
    std::uint8_t Mode = 0;
    double WakeTime = 0;
    std::uint8_t WakeRate = 1;

private:
    void Frame(double frameTime, bool draw);
    bool IsBlockfield() const { return Mode != 0; }
};
