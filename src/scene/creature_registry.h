#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/creature.h"

namespace lumbra::inline scene {

// The creatures, in creation order. The registry makes and owns them: a mob
// lives until it is removed, the registry is cleared or freed.
class CreatureRegistry
{
public:
    CreatureRegistry() = default;
    // Frees every mob still registered (with the OpenGL context current
    // when they were ever drawn).
    ~CreatureRegistry();
    CreatureRegistry(const CreatureRegistry&) = delete;
    CreatureRegistry& operator=(const CreatureRegistry&) = delete;

    // Makes a mob of that kind from args and appends it.
    template <class Mob, class... Args> Mob& add(Args&&... args)
    {
        auto mob = std::make_unique<Mob>(std::forward<Args>(args)...);
        Mob& made = *mob;
        adopt(std::move(mob));
        return made;
    }
    // Takes ownership of mob and appends it. The mob, or null for none.
    Creature* adopt(std::unique_ptr<Creature> mob);
    // Takes the mob out of the list and frees it; nothing for a mob not in it.
    void remove(Creature* mob);
    // Frees every mob.
    void clear();
    // animate of every mob in list order, by frameTime seconds.
    void animateAll(double frameTime);
    // The mob at index i, or null when i is out of range.
    Creature* creature(int i) const;
    int count() const { return static_cast<int>(m_mobs.size()); }
    // The first mob whose Name equals name ignoring letter case, or null.
    Creature* findByName(const std::string& name) const;

private:
    std::vector<std::unique_ptr<Creature>> m_mobs;
};

// A mob of creatures other than current, chosen at random with the shared
// generator: null when there is none, the only one when there is one.
Creature* randomCreature(const CreatureRegistry& creatures, Creature* current);

} // namespace lumbra::inline scene
