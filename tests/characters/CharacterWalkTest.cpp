// The rules the player and the villagers share, on engine ray queries: one
// table over both kinds of character, with the player's gear 5 in seconds and
// a villager's gear 2 in milliseconds (as the scene reader makes them).

#include "CharacterWorld.h"

#include "characters/Villager.h"
#include "characters/Player.h"

#include <OgreAnimationState.h>

#include <memory>
#include <string>

using namespace kafle;

using namespace Ogre;

namespace
{

enum class Kind
{
    Player,
    Villager
};

const char* nameOf(Kind kind)
{
    return kind == Kind::Player ? "player" : "villager";
}

} // namespace

class CharacterWalk : public CharacterWorld
{
protected:
    void TearDown() override
    {
        remove();
        CharacterWorld::TearDown();
    }

    // A character of the kind standing at `start` on ground already placed;
    // replaces the previous one.
    void make(Kind newKind, const Vector3& start)
    {
        remove();
        kind = newKind;
        if (kind == Kind::Player)
        {
            player = std::make_unique<Player>(kafle, camera);
            player->preparePlayerNode();
            player->setStartPosition(start);
            entity = player->getPlayerEnt();
        }
        else
        {
            entity = place("ninja.mesh", 1);
            entity->getParentSceneNode()->setPosition(start);
            npc = std::make_unique<Villager>();
            npc->entity = entity;
            npc->setGear(2);
        }
        updateScene();
    }

    void walkTo(const Vector3& target)
    {
        if (player)
            player->moveToPoint(target);
        else
            npc->startMove(target);
    }
    // A step after `seconds` of real time.
    void step(float seconds)
    {
        if (player)
            player->advance(seconds);
        else
            npc->move(seconds * 1000.0f);
    }
    bool isMoving() { return player ? player->isWalking() : npc->isMoving(); }
    // Steps until the walk ends; the number of steps.
    int walk(float seconds)
    {
        int steps = 0;
        while (isMoving() && steps < 100000)
        {
            updateScene();
            step(seconds);
            ++steps;
        }
        return steps;
    }
    Vector3 position() { return entity->getParentSceneNode()->getPosition(); }
    bool walkEnabled() { return entity->getAnimationState("Walk")->getEnabled(); }
    // Units a step covers per second of real time.
    float speed() const { return kind == Kind::Player ? 675.0f : 268.0f; }

    void remove()
    {
        if (entity == nullptr)
            return;
        SceneNode* node = entity->getParentSceneNode();
        player.reset();
        npc.reset();
        node->detachAllObjects();
        sceneManager->destroySceneNode(node);
        sceneManager->destroyEntity(entity);
        entity = nullptr;
    }

    Kind kind = Kind::Player;
    std::unique_ptr<Player> player;
    std::unique_ptr<Villager> npc;
    Entity* entity = nullptr;
};

TEST_F(CharacterWalk, ZeroLengthWalkStaysWalkingWithoutMoving)
{
    flatGround();
    for (Kind kind : {Kind::Player, Kind::Villager})
    {
        SCOPED_TRACE(nameOf(kind));
        make(kind, Vector3(10, 0, 20));
        walkTo(Vector3(10, 0, 20));
        for (int i = 0; i < 50; ++i)
            step(0.1f);
        EXPECT_TRUE(isMoving());
        EXPECT_TRUE(walkEnabled());
        EXPECT_EQ(position(), Vector3(10, 0, 20));

        // The next walk starts normally.
        walkTo(Vector3(500, 0, 20));
        walk(0.1f);
        EXPECT_GT(position().x, 400.0f);
    }
}

// On a slow frame one step is longer than the look-ahead's reach (0.3 s at
// gear 5 is 202.5 units): the path of the step itself must stop the
// character before the wall.
TEST_F(CharacterWalk, LongStepsDoNotPassThroughAWall)
{
    flatGround();
    makeBox("wall.mesh", Vector3(1000, -10, -200), Vector3(1040, 400, 200));
    Entity* wall = place("wall.mesh", 2);
    for (Kind kind : {Kind::Player, Kind::Villager})
        for (float seconds : {0.1f, 0.3f, 0.7f})
        {
            SCOPED_TRACE(std::string(nameOf(kind)) + ", " + std::to_string(seconds) + " s");
            make(kind, Vector3::ZERO);
            walkTo(Vector3(1500, 0, 0));
            walk(seconds);
            const float stepLength = speed() * seconds;
            EXPECT_FALSE(isMoving());
            EXPECT_LT(position().x, 1000.0f) << "walked into the wall";
            // A villager may stop up to 30 units earlier than the player.
            const float slack = kind == Kind::Player ? 0.0f : 30.0f;
            EXPECT_GT(position().x, 1000.0f - 2 * stepLength - slack) << "stopped more than a step early";
        }
    sceneManager->destroySceneNode(wall->getParentSceneNode());
    sceneManager->destroyEntity(wall);
}
