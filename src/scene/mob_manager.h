#pragma once
#include <memory>
#include <string>
#include <vector>

class TMC_Mob;

// Every existing creature, in creation order. Mobs add themselves when made
// and remove themselves when freed; the registry frees those still in it
// when it is cleared or freed itself.
class TMob_Manager
{
public:
    TMob_Manager() = default;
    // Frees every mob still registered (with the OpenGL context current
    // when they were ever drawn).
    ~TMob_Manager();
    TMob_Manager(const TMob_Manager&) = delete;
    TMob_Manager& operator=(const TMob_Manager&) = delete;

    // Appends the mob; a mob already registered is not added twice.
    void Add(TMC_Mob* mob);
    // Takes ownership of mob and registers it (a mob made while this was
    // MobManager has registered itself already); it is freed by Clear or the
    // registry's destructor. The mob, or null for none.
    TMC_Mob* Adopt(std::unique_ptr<TMC_Mob> mob);
    // Takes the mob out of the list; nothing for a mob not in it.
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

    std::vector<TMC_Mob*> Mobs;
};

// The process's creature registry; made by the process's singleton holder,
// null before that and after it is freed.
extern TMob_Manager* MobManager;

// A mob of MobManager other than current, chosen at random with the shared
// generator: null when there is none, the only one when there is one.
TMC_Mob* RandomMob(TMC_Mob* current);
