/*
 * Checks how a spawner gives an entity a character and takes it away again. Each test places
 * "ninja.mesh" entities and passes them to characterEntityMade, then looks at the listener found
 * on the entity, the list from characters(), or both. The Villager itself is reached through the
 * listener's getNpc().
 */
#include "CharacterWorld.h"

#include "characters/CharacterSpawner.h"
#include "characters/Villager.h"
#include "characters/VillagerListener.h"

using namespace kafle;

using namespace Ogre;

namespace
{
class Spawner : public CharacterWorld
{
protected:
    // Null when the entity has no listener and also when its listener is of another type, so a
    // non-null result proves both.
    VillagerListener* listenerOf(Entity* entity) { return dynamic_cast<VillagerListener*>(entity->getListener()); }
};
} // namespace

// What the scene reader's character entities become: a wandering Villager of
// gear 2, standing, driven by the entity's listener.
TEST_F(Spawner, MakesAStandingGearTwoCharacterThatListens)
{
    Entity* entity = place("ninja.mesh", 1);
    CharacterSpawner spawner;
    spawner.characterEntityMade(entity);
    VillagerListener* listener = listenerOf(entity);
    ASSERT_NE(listener, nullptr);
    EXPECT_EQ(spawner.characters(), std::vector<VillagerListener*>({listener}));
    EXPECT_TRUE(listener->isEnabled());
    ASSERT_NE(listener->getNpc(), nullptr);
    EXPECT_EQ(listener->getNpc()->entity, entity);
    EXPECT_EQ(listener->getNpc()->getGear(), 2);
    EXPECT_FALSE(listener->getNpc()->isMoving());
}

TEST_F(Spawner, AnAbandonedEntityLosesOnlyItsOwnCharacter)
{
    Entity* kept = place("ninja.mesh", 1);
    Entity* dropped = place("ninja.mesh", 1);
    CharacterSpawner spawner;
    spawner.characterEntityMade(kept);
    spawner.characterEntityMade(dropped);
    spawner.characterEntityAbandoned(dropped);
    EXPECT_EQ(dropped->getListener(), nullptr);
    EXPECT_EQ(spawner.characters(), std::vector<VillagerListener*>({listenerOf(kept)}));
    // An entity it made no character for is left alone.
    Entity* plain = place("ninja.mesh", 1);
    spawner.characterEntityAbandoned(plain);
    EXPECT_EQ(spawner.characters().size(), 1u);
}

TEST_F(Spawner, CharactersEndWithTheSpawnerAndLeaveNoListenerBehind)
{
    Entity* entity = place("ninja.mesh", 1);
    {
        // The inner scope ends the spawner while the entity still lives, so the check after it
        // sees what the destructor left on the entity.
        CharacterSpawner spawner;
        spawner.characterEntityMade(entity);
        ASSERT_NE(entity->getListener(), nullptr);
    }
    EXPECT_EQ(entity->getListener(), nullptr);
    // An entity destroyed before the spawner is forgotten, not touched.
    CharacterSpawner spawner;
    // The entity goes first here: this spawner's destructor runs at the end of the test, after
    // destroyEntity.
    spawner.characterEntityMade(entity);
    sceneManager->destroyEntity(entity);
}
