/*
 * Owns the creatures through unique pointers in creation order. The raw pointers it hands out
 * therefore survive growth of the vector, but die with remove, clear or the registry.
 */
#include "scene/creature_registry.h"

#include <algorithm>

#include "platform/random.h"
#include "scene/creature.h"
#include "settings/text_encoding.h"

namespace lumbra::inline scene {

CreatureRegistry::~CreatureRegistry()
{
    clear();
}

Creature* CreatureRegistry::adopt(std::unique_ptr<Creature> mob)
{
    if (!mob)
        return nullptr;
    m_mobs.push_back(std::move(mob));
    return m_mobs.back().get();
}

void CreatureRegistry::remove(Creature* mob)
{
    // Only addresses are compared and mob is not dereferenced, so null simply finds nothing.
    const auto found = std::find_if(m_mobs.begin(), m_mobs.end(),
                                    [mob](const std::unique_ptr<Creature>& own) { return own.get() == mob; });
    if (found != m_mobs.end())
        m_mobs.erase(found);
}

void CreatureRegistry::clear()
{
    m_mobs.clear();
}

void CreatureRegistry::animateAll(double frameTime)
{
    for (const std::unique_ptr<Creature>& mob : m_mobs)
        mob->animate(frameTime);
}

Creature* CreatureRegistry::creature(int i) const
{
    if (i < 0 || i >= count())
        return nullptr;
    return m_mobs[static_cast<std::size_t>(i)].get();
}

Creature* CreatureRegistry::findByName(const std::string& name) const
{
    for (const std::unique_ptr<Creature>& mob : m_mobs)
        if (sameTextAscii(mob->name, name))
            return mob.get();
    return nullptr;
}

Creature* randomCreature(const CreatureRegistry& creatures, Creature* current)
{
    if (creatures.count() == 0)
        return nullptr;
    // This creature is returned even when it is current, because the loop below could then never
    // end.
    if (creatures.count() == 1)
        return creatures.creature(0);
    Creature* mob = nullptr;
    // Draws again until the pick differs from current; with null or an unregistered creature as
    // current, the first valid pick stands.
    do
        mob = creatures.creature(randomBelow(creatures.count()));
    while (mob == current);
    return mob;
}

} // namespace lumbra::inline scene
