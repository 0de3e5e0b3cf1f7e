#include "scene/mob_manager.h"

#include <algorithm>

#include "platform/random.h"
#include "scene/mob.h"
#include "settings/text_encoding.h"

TMob_Manager* MobManager = nullptr;


TMob_Manager::~TMob_Manager()
{
    Clear();
}

void TMob_Manager::Add(TMC_Mob* mob)
{
    // A second entry of one mob would make RandomMob loop for ever once it is current.
    if (!mob || std::find(Mobs.begin(), Mobs.end(), mob) != Mobs.end())
        return;
    Mobs.push_back(mob);
}

TMC_Mob* TMob_Manager::Adopt(std::unique_ptr<TMC_Mob> mob)
{
    TMC_Mob* adopted = mob.release();
    Add(adopted);
    return adopted;
}

void TMob_Manager::Remove(TMC_Mob* mob)
{
    const auto found = std::find(Mobs.begin(), Mobs.end(), mob);
    if (found != Mobs.end())
        Mobs.erase(found);
}

void TMob_Manager::Clear()
{
    // Each mob takes itself out of Mobs as it is freed.
    while (!Mobs.empty()) {
        TMC_Mob* first = Mobs.front();
        delete first;
        // A mob that joined another registry would not leave this one.
        if (!Mobs.empty() && Mobs.front() == first)
            Mobs.erase(Mobs.begin());
    }
}

void TMob_Manager::AnimateAll(double frameTime)
{
    for (TMC_Mob* mob : Mobs)
        mob->Animate(frameTime);
}

TMC_Mob* TMob_Manager::GetMob(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    return Mobs[static_cast<std::size_t>(i)];
}

TMC_Mob* TMob_Manager::FindByName(const std::string& name) const
{
    for (TMC_Mob* mob : Mobs)
        if (SameTextAscii(mob->Name, name))
            return mob;
    return nullptr;
}

TMC_Mob* RandomMob(TMC_Mob* current)
{
    if (!MobManager || MobManager->Count() == 0)
        return nullptr;
    if (MobManager->Count() == 1)
        return MobManager->GetMob(0);
    TMC_Mob* mob = nullptr;
    do
        mob = MobManager->GetMob(Random(MobManager->Count()));
    while (mob == current);
    return mob;
}
