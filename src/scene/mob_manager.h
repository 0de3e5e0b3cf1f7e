#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "scene/mob.h"

// The creatures, in creation order. The registry makes and owns them: a mob
// lives until it is removed, the registry is cleared or freed.
class TMob_Manager
{
public:
    TMob_Manager() = default;
    // Frees every mob still registered (with the OpenGL context current
    // when they were ever drawn).
    ~TMob_Manager();
    TMob_Manager(const TMob_Manager&) = delete;
    TMob_Manager& operator=(const TMob_Manager&) = delete;

    // Makes a mob of that kind from args and appends it.
    template <class Mob, class... Args> Mob& add(Args&&... args)
    {
        auto mob = std::make_unique<Mob>(std::forward<Args>(args)...);
        Mob& made = *mob;
        Adopt(std::move(mob));
        return made;
    }
    // Takes ownership of mob and appends it. The mob, or null for none.
    TMC_Mob* Adopt(std::unique_ptr<TMC_Mob> mob);
    // Takes the mob out of the list and frees it; nothing for a mob not in it.
    void Remove(TMC_Mob* mob);
    // Frees every mob.
    void Clear();
    // Animate of every mob in list order, by frameTime seconds.
    void AnimateAll(double frameTime);
    // The mob at index i, or null when i is out of range.
    TMC_Mob* GetMob(int i) const;
    int Count() const { return static_cast<int>(Mobs.size()); }
    // The first mob whose Name equals name ignoring letter case, or null.
    TMC_Mob* FindByName(const std::string& name) const;

private:
    std::vector<std::unique_ptr<TMC_Mob>> Mobs;
};

// A mob of creatures other than current, chosen at random with the shared
// generator: null when there is none, the only one when there is one.
TMC_Mob* RandomMob(const TMob_Manager& creatures, TMC_Mob* current);
