#pragma once
#include <memory>
#include <string>
#include <vector>

#include "scene/limb.h"
#include "scene/drawable.h"

namespace lumbra::inline render { class Texture; }

namespace lumbra::inline scene {

// A creature: limbs drawn in slot order, all textured from one skin. Made,
// drawn and freed with the OpenGL context current.
class Creature : public Drawable
{
public:
    // texture: a reference to the skin that the mob takes over (may be null).
    explicit Creature(Texture* texture);
    // Gives the skin reference back, frees every limb.
    ~Creature() override;
    Creature(const Creature&) = delete;
    Creature& operator=(const Creature&) = delete;

    // Takes the limb over into the first empty slot, or a new one at the
    // end. Returns it (null when given none).
    Limb* addLimb(std::unique_ptr<Limb> limb);
    // The limb in slot i; null for an empty slot or an index out of range.
    Limb* limb(int i) const;
    int limbCount() const { return static_cast<int>(limbs.size()); }

    void draw() override;
    void drawWithArraysOn() override;
    // Swings every limb by frameTime seconds when Animated.
    virtual void animate(double frameTime);

    // Drawing order; a slot may be empty.
    std::vector<std::unique_ptr<Limb>> limbs;
    Texture* texture = nullptr;
    std::string name = "Untitled";
    bool animated = false;
};

} // namespace lumbra::inline scene
