/*
 * Keeps the creatures in one owning vector and hands out plain pointers to them. Such a pointer
 * stays valid while other mobs are added or removed, since only the owning pointers move, but it
 * dangles once its own mob is removed or the list is cleared.
 */
#include "scene/mob_manager.h"

#include <algorithm>

#include "platform/random.h"
#include "scene/mob.h"
#include "settings/text_encoding.h"

TMob_Manager::~TMob_Manager()
{
    Clear();
}

TMC_Mob* TMob_Manager::Adopt(std::unique_ptr<TMC_Mob> mob)
{
    if (!mob)
        return nullptr;
    Mobs.push_back(std::move(mob));
    return Mobs.back().get();
}

void TMob_Manager::Remove(TMC_Mob* mob)
{
    // Compares addresses only, so a null or unknown pointer is not followed.
    const auto found = std::find_if(Mobs.begin(), Mobs.end(),
                                    [mob](const std::unique_ptr<TMC_Mob>& own) { return own.get() == mob; });
    if (found != Mobs.end())
        Mobs.erase(found);
}

void TMob_Manager::Clear()
{
    Mobs.clear();
}

void TMob_Manager::AnimateAll(double frameTime)
{
    for (const std::unique_ptr<TMC_Mob>& mob : Mobs)
        mob->Animate(frameTime);
}

TMC_Mob* TMob_Manager::GetMob(int i) const
{
    if (i < 0 || i >= Count())
        return nullptr;
    return Mobs[static_cast<std::size_t>(i)].get();
}

TMC_Mob* TMob_Manager::FindByName(const std::string& name) const
{
    for (const std::unique_ptr<TMC_Mob>& mob : Mobs)
        if (SameTextAscii(mob->Name, name))
            return mob.get();
    return nullptr;
}

TMC_Mob* RandomMob(const TMob_Manager& creatures, TMC_Mob* current)
{
    if (creatures.Count() == 0)
        return nullptr;
    if (creatures.Count() == 1)
        return creatures.GetMob(0);
    // Draws again until the result differs from current. This ends only because at least two
    // different mobs are present, which is why a count of one returned earlier.
    TMC_Mob* mob = nullptr;
    do
        mob = creatures.GetMob(Random(creatures.Count()));
    while (mob == current);
    return mob;
}
