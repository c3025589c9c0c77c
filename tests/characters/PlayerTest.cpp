#include "CharacterWorld.h"

#include "characters/Player.h"

#include <OgreAnimationState.h>
#include <OgreCamera.h>

using namespace kafle;

using namespace Ogre;

namespace
{

// The player's step under the names the walking helper expects.
struct PlayerWalker
{
    Player& player;
    bool isMoving() { return player.isWalking(); }
    void move(float seconds) { player.advance(seconds); }
};

bool walkEnabled(Player& player)
{
    return player.getPlayerEnt()->getAnimationState("Walk")->getEnabled();
}

} // namespace

class PlayerWalk : public CharacterWorld
{
protected:
    // Player standing at start on ground already placed by the test; replaces
    // the previous one.
    Player& makePlayer(const Vector3& start)
    {
        player.reset();
        if (sceneManager->hasEntity("robot2"))
        {
            sceneManager->destroyEntity("robot2");
            sceneManager->destroySceneNode("ninia1");
        }
        player.reset(new Player(kafle, camera));
        player->preparePlayerNode();
        player->setStartPosition(start);
        updateScene();
        return *player;
    }
    void TearDown() override
    {
        player.reset();
        CharacterWorld::TearDown();
    }
    Vector3 cameraPosition() { return camera->getDerivedPosition(); }
    int advance(Player& p, float seconds)
    {
        PlayerWalker walker{p};
        return walkUntilStopped(walker, seconds);
    }

    std::unique_ptr<Player> player;
};

TEST_F(PlayerWalk, PreparedNodeAndEntity)
{
    Player& p = makePlayer(Vector3::ZERO);
    SceneNode* node = p.getPlayerNode();
    EXPECT_EQ(node->getName(), "ninia1");
    EXPECT_EQ(node->getParentSceneNode(), kafle);
    EXPECT_EQ(node->getScale(), Vector3(0.6f, 0.6f, 0.6f));
    Entity* entity = p.getPlayerEnt();
    EXPECT_EQ(entity->getName(), "robot2");
    EXPECT_EQ(entity->getParentSceneNode(), node);
    EXPECT_EQ(entity->getQueryFlags(), 2u);
    EXPECT_TRUE(entity->getCastShadows());
    EXPECT_EQ(entity->getListener(), &p);
    EXPECT_EQ(p.getGear(), 5);
    EXPECT_FALSE(p.isWalking());
}

// The node reaches, at each step, the distance of the steps before it: after
// 11 steps of 0.1 s it has covered 10 of them. setGear acts on the next step.
TEST_F(PlayerWalk, GearSetsSpeedOnFlatGround)
{
    flatGround();
    Player& p = makePlayer(Vector3::ZERO);
    p.moveToPoint(Vector3(4000, 0, 0));
    for (int i = 0; i < 11; ++i)
        p.advance(0.1f);
    EXPECT_NEAR(p.getPlayerPosition().x, 675.0f, 1e-3f) << "gear 5 covers 675 units a second";
    EXPECT_NEAR(p.getPlayerPosition().y, 0.0f, 1e-4f);
    EXPECT_NEAR(p.getPlayerPosition().z, 0.0f, 1e-4f);
    EXPECT_EQ(p.getGear(), 5) << "walking never changes the gear";

    p.setGear(2);
    p.advance(0.1f); // places the node at the gear-5 distance, then adds 27
    p.advance(0.1f);
    EXPECT_NEAR(p.getPlayerPosition().x, 742.5f + 27.0f, 1e-3f);
    EXPECT_EQ(p.getGear(), 2);
}

// The start position is taken as given; the first step snaps to the ground,
// however far above or below it is, and where there is none the point keeps
// the height of the walk line.
TEST_F(PlayerWalk, FirstStepSnapsToGroundWhereThereIsAny)
{
    makeGround("ground.mesh", {-1000.0f, 1000.0f}, {-20.0f, -20.0f});
    place("ground.mesh", 4);
    const struct
    {
        const char* why;
        Vector3 start;
        float expectedY;
    } cases[] = {
        {"ground below", Vector3(0, 50, 0), -20.0f},
        {"ground above within 1000", Vector3(0, -900, 0), -20.0f},
        // an import raised the ground thousands of units over the player, who
        // stayed under it for good
        {"ground more than 1000 above", Vector3(0, -3100, 0), -20.0f},
        {"no ground at all", Vector3(3000, 50, 0), 50.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        Player& p = makePlayer(c.start);
        EXPECT_EQ(p.getPlayerPosition(), c.start) << "no snap before the first step";
        p.moveToPoint(c.start + Vector3(0, 0, 500));
        p.advance(0.1f);
        EXPECT_NEAR(p.getPlayerPosition().y, c.expectedY, 1e-3f);
        EXPECT_NEAR(p.getPlayerPosition().x, c.start.x, 1e-3f);
        EXPECT_TRUE(p.isWalking());
    }
}

// A player standing still keeps its height above the ground when an edit
// moves the ground under it (an import raised it thousands of units, and the
// player stayed under it), with the camera when that follows the player; a
// walk snaps by itself, and a player that moved since the last look only
// notes the ground there.
TEST_F(PlayerWalk, KeepsItsHeightAboveGroundThatMovesUnderIt)
{
    enum class Between
    {
        Nothing,
        Walk,
        MoveElsewhere
    };
    const struct
    {
        const char* why;
        float before, after;  // the ground under the player at two looks
        Between between;
        bool moves;
        float rise;  // of the player between the looks
    } cases[] = {
        {"ground rose far under it", -20.0f, 2460.0f, Between::Nothing, true, 2480.0f},
        {"ground sank under it", -20.0f, -120.0f, Between::Nothing, true, -100.0f},
        {"ground stayed", -20.0f, -20.0f, Between::Nothing, false, 0.0f},
        {"rounding only", -20.0f, -20.0004f, Between::Nothing, false, 0.0f},
        {"walking", -20.0f, 500.0f, Between::Walk, false, 0.0f},
        {"moved elsewhere", -20.0f, 500.0f, Between::MoveElsewhere, false, 0.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        for (bool cameraFollows : {true, false})
        {
            Player& p = makePlayer(Vector3(0, 0, 0));
            EXPECT_FALSE(p.followGround(c.before, cameraFollows)) << "the first look only notes the ground";
            if (c.between == Between::Walk)
                p.moveToPoint(Vector3(0, 0, 500));
            if (c.between == Between::MoveElsewhere)
                p.setStartPosition(Vector3(300, 0, 0));
            const float y = p.getPlayerPosition().y;
            const float cameraY = cameraPosition().y;
            EXPECT_EQ(p.followGround(c.after, cameraFollows), c.moves);
            EXPECT_NEAR(p.getPlayerPosition().y, y + c.rise, 1e-3f);
            EXPECT_NEAR(cameraPosition().y, cameraY + (cameraFollows ? c.rise : 0.0f), 1e-3f)
                << (cameraFollows ? "the camera follows" : "the edit camera stays");
            EXPECT_EQ(p.takeFollowed(), c.moves);
            EXPECT_FALSE(p.takeFollowed()) << "told once";
            EXPECT_EQ(p.isWalking(), c.between == Between::Walk);
        }
    }
}

// The walk ends on the first step whose line point is no closer than the one
// before, or exactly on the target: the node ends within one step of it.
TEST_F(PlayerWalk, ArrivalEndsWithinOneStepOfTheTarget)
{
    flatGround();
    const struct
    {
        const char* why;
        float distance;
        float expectedX;
        int expectedSteps;
    } cases[] = {
        {"line point lands on the target: stops one step short", 675.0f, 607.5f, 11},
        {"last closer point lies short of the target", 1040.0f, 1012.5f, 17},
        {"last closer point lies beyond it, by less than half a step", 1000.0f, 1012.5f, 17},
        {"target nearer than a step: never leaves", 30.0f, 0.0f, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        Player& p = makePlayer(Vector3::ZERO);
        const Vector3 target(c.distance, 0, 0);
        p.moveToPoint(target);
        EXPECT_EQ(advance(p, 0.1f), c.expectedSteps);
        EXPECT_NEAR(p.getPlayerPosition().x, c.expectedX, 1e-3f);
        EXPECT_LE(std::fabs(p.getPlayerPosition().x - c.distance), 67.5f);
        EXPECT_EQ(p.getTarget(), target) << "arrival keeps the target";
        EXPECT_FALSE(walkEnabled(p));
        EXPECT_NEAR(cameraPosition().x, c.expectedX + 1200.0f, 1e-3f) << "camera follows to the end";
    }
}

// A ridge rising 100 over 24 units: the step whose samples (0, 12, 24 ahead,
// half depth 30) span more than 40 is refused; the player stays at the foot,
// the target becomes the refused step point and the camera stays put. A low
// ridge is walked over.
TEST_F(PlayerWalk, SteepGroundStopsTheWalkAtItsFoot)
{
    makeGround("ridge.mesh", {-5000, 1000, 1024, 1200, 1224, 5000}, {0, 0, 100, 100, 0, 0});
    place("ridge.mesh", 4);
    Player& p = makePlayer(Vector3::ZERO);
    p.moveToPoint(Vector3(2000, 0, 0));
    advance(p, 0.1f);

    EXPECT_FALSE(p.isWalking());
    EXPECT_NEAR(p.getPlayerPosition().x, 945.0f, 1e-3f);
    EXPECT_NEAR(p.getPlayerPosition().y, 0.0f, 1e-3f);
    EXPECT_NEAR(p.getTarget().x, 1012.5f, 1e-3f);
    EXPECT_NEAR(p.getTarget().y, 100.0f * 12.5f / 24.0f, 1e-2f) << "the refused point, on the slope";
    EXPECT_FALSE(walkEnabled(p));
    EXPECT_NEAR(cameraPosition().x, 945.0f + 1200.0f, 1e-3f);
    EXPECT_NEAR(cameraPosition().y, 700.0f, 1e-3f);
}

TEST_F(PlayerWalk, GentleGroundIsWalkedOver)
{
    makeGround("hill.mesh", {-5000, 1000, 1200, 1400, 1600, 5000}, {0, 0, 30, 30, 0, 0});
    place("hill.mesh", 4);
    Player& p = makePlayer(Vector3::ZERO);
    p.moveToPoint(Vector3(2000, 0, 0));
    float highest = 0.0f;
    while (p.isWalking())
    {
        updateScene();
        p.advance(0.1f);
        highest = std::max(highest, p.getPlayerPosition().y);
    }
    EXPECT_NEAR(p.getPlayerPosition().x, 2000.0f, 67.5f);
    EXPECT_NEAR(highest, 30.0f, 1e-2f) << "feet followed the hill";
}

// Walls ahead at x 1000..1040. The obstacle ray starts 60 above the step
// point and counts a hit within 15 of the point 10 ahead, so the first step
// point at or past x 975 is refused. The player's own inner panel lies 12
// ahead of it and nearer than the wall there; it must neither stop the player
// nor hide the wall behind it.
TEST_F(PlayerWalk, ObstaclesWithQueryFlagTwoStopTheWalk)
{
    flatGround();
    makeBox("wall.mesh", Vector3(1000, -10, -200), Vector3(1040, 400, 200));
    const struct
    {
        const char* why;
        uint32_t wallFlags;
        bool stops;
    } cases[] = {
        {"obstacle flag", 2, true},
        {"obstacle flag among others", 3, true},
        {"no obstacle flag", 1, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        Entity* wall = place("wall.mesh", c.wallFlags);
        Player& p = makePlayer(Vector3::ZERO);
        p.moveToPoint(Vector3(1500, 0, 0));
        advance(p, 0.01f);
        EXPECT_FALSE(walkEnabled(p));
        if (c.stops)
        {
            EXPECT_NEAR(p.getTarget().x, 978.75f, 0.05f);
            EXPECT_NEAR(p.getPlayerPosition().x, 972.0f, 0.05f);
            EXPECT_NEAR(cameraPosition().x, p.getPlayerPosition().x + 1200.0f, 1e-3f);
        }
        else
        {
            EXPECT_NEAR(p.getPlayerPosition().x, 1500.0f, 6.75f);
            EXPECT_EQ(p.getTarget(), Vector3(1500, 0, 0));
        }
        EXPECT_EQ(p.getPlayerEnt()->getQueryFlags(), 2u) << "own flags restored after the query";
        sceneManager->destroySceneNode(wall->getParentSceneNode());
        sceneManager->destroyEntity(wall);
    }
}

// The obstacle ray from inside the player meets its own panel 12 ahead: the
// player ignores it.
TEST_F(PlayerWalk, OwnEntityIsNoObstacle)
{
    flatGround();
    Player& p = makePlayer(Vector3::ZERO);
    p.moveToPoint(Vector3(500, 0, 0));
    advance(p, 0.01f);
    EXPECT_NEAR(p.getPlayerPosition().x, 500.0f, 6.75f);
}

TEST_F(PlayerWalk, CameraFollowsAtFixedOffset)
{
    for (bool onNode : {true, false})
    {
        SCOPED_TRACE(onNode ? "camera on a node" : "camera outside the scene graph");
        if (!onNode)
            cameraNode->detachObject(camera);
        makePlayer(Vector3(100, 0, 350));
        const Vector3 position = cameraPosition();
        EXPECT_NEAR(position.x, 1300.0f, 1e-3f);
        EXPECT_NEAR(position.y, 700.0f, 1e-3f);
        EXPECT_NEAR(position.z, 350.0f, 1e-3f);
        const Vector3 towardPlayer = (Vector3(100, 0, 350) - position).normalisedCopy();
        EXPECT_NEAR(camera->getDerivedDirection().dotProduct(towardPlayer), 1.0f, 1e-5f);
    }
}

// "Walk" runs at gear times real time while walking and stops with the walk.
TEST_F(PlayerWalk, WalkAnimationRunsOnlyWhileWalking)
{
    flatGround();
    Player& p = makePlayer(Vector3::ZERO);
    AnimationState* anim = p.getPlayerEnt()->getAnimationState("Walk");
    EXPECT_FALSE(anim->getEnabled());
    p.moveToPoint(Vector3(300, 0, 0));
    EXPECT_TRUE(anim->getEnabled());
    p.advance(0.1f);
    p.advance(0.1f);
    EXPECT_NEAR(anim->getTimePosition(), 1.0f, 1e-4f);
    advance(p, 0.1f);
    EXPECT_FALSE(anim->getEnabled());
    const float stoppedAt = anim->getTimePosition();
    p.advance(0.1f);
    EXPECT_EQ(anim->getTimePosition(), stoppedAt) << "a stopped player does not animate";

    p.moveToPoint(Vector3(0, 0, 0));
    p.advance(0.1f);
    p.stopPlayer();
    EXPECT_FALSE(anim->getEnabled());
    EXPECT_FALSE(p.isWalking());
}

// The shipped character: it must have "Walk", and neither its own geometry
// nor its size may stop a walk over flat ground.
class DefaultCharacter : public PlayerWalk
{
protected:
    DefaultCharacter() { manualCharacterMesh = false; }
};

TEST_F(DefaultCharacter, WalksOverFlatGroundWithItsAnimation)
{
    flatGround();
    Player& p = makePlayer(Vector3(100, 0, 350));
    ASSERT_TRUE(p.getPlayerEnt()->hasAnimationState("Walk"));
    AnimationState* anim = p.getPlayerEnt()->getAnimationState("Walk");
    p.moveToPoint(Vector3(-400, 0, 850));
    p.advance(0.02f);
    p.advance(0.02f);
    EXPECT_TRUE(anim->getEnabled());
    EXPECT_GT(anim->getTimePosition(), 0.0f);
    advance(p, 0.02f);
    EXPECT_FALSE(anim->getEnabled());
    EXPECT_LE(p.getPlayerPosition().distance(Vector3(-400, 0, 850)), 13.5f);
}
