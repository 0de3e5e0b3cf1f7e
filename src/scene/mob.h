#pragma once
#include <memory>
#include <string>
#include <vector>

#include "scene/limb.h"
#include "scene/mc_object.h"

class TOGL_Texture;

// A creature: limbs drawn in slot order, all textured from one skin. Made,
// drawn and freed with the OpenGL context current.
class TMC_Mob : public TMC_Object_Basic
{
public:
    // texture: a reference to the skin that the mob takes over (may be null).
    explicit TMC_Mob(TOGL_Texture* texture);
    // Gives the skin reference back, frees every limb.
    ~TMC_Mob() override;
    TMC_Mob(const TMC_Mob&) = delete;
    TMC_Mob& operator=(const TMC_Mob&) = delete;

    // Takes the limb over into the first empty slot, or a new one at the
    // end. Returns it (null when given none).
    TMC_Limb* AddLimb(std::unique_ptr<TMC_Limb> limb);
    // The limb in slot i; null for an empty slot or an index out of range.
    TMC_Limb* GetLimb(int i) const;
    int LimbCount() const { return static_cast<int>(Limbs.size()); }

    void Render() override;
    void RenderList() override;
    // Swings every limb by frameTime seconds when Animated.
    virtual void Animate(double frameTime);

    // Drawing order; a slot may be empty.
    std::vector<std::unique_ptr<TMC_Limb>> Limbs;
    TOGL_Texture* Texture = nullptr;
    std::string Name = "Untitled";
    bool Animated = false;
};
