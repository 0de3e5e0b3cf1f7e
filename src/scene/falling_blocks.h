#pragma once
#include <cstdint>
#include <vector>

#include "render/vectors.h"
#include "scene/block_types.h"

namespace lumbra::inline scene {

class Drawable;

// One block of the pool.
struct FallingBlock {
    Drawable* block = nullptr; // may be absent: then nothing is drawn
    Vector3f position;                // centre, before the fixed shift of -50 in z
    bool awake = false;                // drawn and moving; a sleeping item is neither
    float scale = 0;                   // uniform draw scale of the 16-unit block
    Vector3f spin;                    // degrees added to Angles per 1/60 second
    Vector3f angles;                  // current turn about x, y, z in degrees
};

// The "Falling Blocks" (mode 0) and "Blockfield" (mode 1) scenes: a fixed
// pool of items that are woken at WakeRate steps per second, drawn while
// they cross the view, and given a new block, place and spin when they
// leave it. Nothing is allocated after creation.
class FallingBlockPool
{
public:
    static constexpr int kItemCount = 800;

    // blocks is the block set (256 entries, not owned), copied. Any mode
    // other than 0 is Blockfield. A wake rate of 0 is taken as 1.
    FallingBlockPool(const std::vector<Drawable*>& blocks, const BlockTypeTable& types,
                   std::uint8_t mode, std::uint8_t wakeRate);

    // Wakes, turns, draws and moves the items by frameTime seconds.
    void draw(double frameTime);
    // The same without drawing: the scene's clock and random draws only.
    void advance(double frameTime);

    // The block of a random used type, or nothing when no type is used.
    Drawable* pickBlock();
    // Gives item i a new block, place and spin and puts it to sleep.
    void resetItem(int i);
    // Wakes exactly one sleeping item, if any sleeps.
    void wakeOne();

    std::vector<FallingBlock> items;
    std::vector<Drawable*> blocks;
    // Which types are used; outlives the scene.
    const BlockTypeTable& types;
    std::uint8_t mode = 0;
    double wakeTime = 0;
    std::uint8_t wakeRate = 1;

private:
    void frame(double frameTime, bool draw);
    bool isBlockfield() const { return mode != 0; }
};

} // namespace lumbra::inline scene
