// Cost of the editor's mouse picks and character steps on the default world,
// under the GL render system as the editor runs: the pager's disc of 69
// pages around the start position over the world's heightmap, the objects,
// lights and characters of its scene.xml, and the player.
//
//  - one ground pick (terrain pages only), one hover ray (what lies first
//    under the pointer in Objects mode) and one object pick (nearest
//    entity, polygon level) for cursors spread over the window;
//  - one player step and one non-player character step of 1/60 s, each with
//    its ground snap, obstacle and slope rays.
//
// Each runs twice: /0 with the engine's full ray query (every movable of the
// scene tested), /1 through the index of placed objects. KAFLE_BENCH_OBJECTS
// adds that many trees, pines and rocks as ordinary placed objects on the
// ground, spread over the map (same seed every run).
//
// Needs a display (scripts/bench starts its own Xvfb). The world comes from
// KAFLE_WORLD or the build's default world.

#include "../common/GlEngine.h"

#include "characters/Villager.h"
#include "characters/Player.h"
#include "picking/MousePicking.h"
#include "scene/PlacedIndex.h"
#include "scene/PlacedNode.h"
#include "terrain/LayerImage.h"
#include "world/EditorWorld.h"
#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"
#include "terrain/TerrainMath.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <malloc.h>
#include <cstdlib>
#include <random>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace kafle;

namespace
{

const Ogre::Vector3 START(100, 0, 350);  // the player's start position

struct World
{
    World() : engine("bench-picking.log")
    {
        engine.initialiseGroups();
        Ogre::SceneManager* scene = engine.scene;
        // the world as start-up builds it, the player on the ground
        world = std::make_unique<kafle::EditorWorld>(scene, engine.camera);
        world->build(kafle::WorldDescription(), new kafle::LayerImage("terrain.png"));
        pager = world->pager();
        player = world->player();
        pager->followViewer(START);
        player->setStartPosition(ground(START));

        npc.entity = scene->getEntity("villager1");
        npcHome = npc.entity->getParentSceneNode()->getPosition();
        if (const char* count = std::getenv("KAFLE_BENCH_OBJECTS"))
            scatter(std::atoi(count));
        // what the index holds: a second one over the same scene, its heap
        // bytes counted while it lives
        {
            const size_t before = mallinfo2().uordblks;
            kafle::PlacedIndex probe(scene, *world->placedEvents());
            indexBytes = double(mallinfo2().uordblks - before);
        }
        world->placedIndex()->setInstalled(true);

        // The camera stays where the player put it: following the player at
        // the start position, as the user sees the world at start.
        scene->getRootSceneNode()->_update(true, false);
        picker.camera = engine.camera;
        picker.sceneManager = scene;
        // as the editor picks: the heightmap where no page is hit first
        picker.ground = [this]() { return pager->getGround(); };
        mouse.width = 1024;
        mouse.height = 768;

        // Cursor positions over the placed objects in view: the window
        // position of each object's box centre.
        for (const auto& e : scene->getMovableObjects("Entity"))
        {
            if (e.second->getQueryFlags() != 1)
                continue;
            const Ogre::Vector3 c = e.second->getWorldBoundingBox(true).getCenter();
            const Ogre::Vector3 v = engine.camera->getProjectionMatrix() * (engine.camera->getViewMatrix() * c);
            if (std::abs(v.x) < 0.95f && std::abs(v.y) < 0.95f && v.z < 1)
                objectCursors.emplace_back(int((v.x + 1) * 512), int((1 - v.y) * 384));
        }
    }

    // Trees, pines and rocks on the ground over the whole map, as the scene
    // reader makes objects: a joint node below the root with one entity,
    // obstacle flag, shadows cast.
    void scatter(int count)
    {
        Ogre::SceneManager* scene = engine.scene;
        const char* meshes[] = {"tree.mesh", "pine.mesh", "rock.mesh"};
        std::mt19937 random(1);
        std::uniform_real_distribution<float> across(-9900, 9900), turn(0, 6.283f);
        for (int i = 0; i < count; ++i)
        {
            auto* node = new kafle::PlacedNode(scene, "scatter" + std::to_string(i));
            node->setJoint(true);
            node->setTyp(kafle::PlacedNode::TYPE_OBJECT);
            node->setPosition(ground(Ogre::Vector3(across(random), 0, across(random))));
            node->setOrientation(Ogre::Quaternion(Ogre::Radian(turn(random)), Ogre::Vector3::UNIT_Y));
            Ogre::Entity* entity = scene->createEntity("scatter" + std::to_string(i), meshes[i % 3]);
            entity->setQueryFlags(2);
            node->attachObject(entity);
            scene->getRootSceneNode()->addChild(node);
            scattered.push_back(node);
        }
    }

    // Rays ask the engine's full query (false) or the index (true).
    void useIndex(bool on) { world->placedIndex()->setInstalled(on); }

    ~World()
    {
        for (kafle::PlacedNode* node : scattered)
        {
            node->destroyAllAttachedMovableObjects();
            node->destroyAllNodes();
        }
        world.reset();
    }

    // The point at the heightmap's height under (x, z).
    Ogre::Vector3 ground(const Ogre::Vector3& p) const
    {
        const Ogre::Vector2 s = pager->getPixeltoVertexCoords(p.x, p.z);
        const int16_t h = TerrainMath::sampleHeight(pager->getHeightmap()->getPixel(long(s.x), long(s.y)));
        return Ogre::Vector3(p.x, float(h), p.z);
    }

    OIS::MouseEvent at(int x, int y)
    {
        mouse.X.abs = x;
        mouse.Y.abs = y;
        return OIS::MouseEvent(nullptr, mouse);
    }

    bench::GlEngine engine;
    std::unique_ptr<kafle::EditorWorld> world;
    kafle::TerrainPager* pager = nullptr;
    kafle::Player* player = nullptr;
    kafle::Villager npc;
    kafle::MousePicking picker;
    OIS::MouseState mouse;
    std::vector<std::pair<int, int>> objectCursors;
    std::vector<kafle::PlacedNode*> scattered;
    double indexBytes = 0;
    Ogre::Vector3 npcHome;
};

World& world()
{
    static World w;
    return w;
}

// Cursor positions spread over the lower two thirds of the window.
int cursorX(int64_t k) { return int(100 + (k * 137) % 824); }
int cursorY(int64_t k) { return int(256 + (k * 89) % 500); }

void ground_pick(benchmark::State& s)
{
    World& w = world();
    w.useIndex(s.range(0) != 0);
    int64_t k = 0, hits = 0;
    for (auto _ : s)
    {
        Ogre::Vector3 p;
        hits += w.picker.getMouseHitPointGround(w.at(cursorX(k), cursorY(k)), p);
        ++k;
    }
    s.counters["pages"] = double(w.pager->getPages().size());
    s.counters["placed"] = double(w.world->placedIndex()->objects().size());
    s.counters["index_bytes_per_placed"] = w.indexBytes / double(w.world->placedIndex()->objects().size());
    s.counters["hit%"] = 100.0 * double(hits) / double(k);
}
BENCHMARK(ground_pick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void hover_ray(benchmark::State& s)
{
    World& w = world();
    w.useIndex(s.range(0) != 0);
    int64_t k = 0, ground = 0;
    for (auto _ : s)
    {
        Ogre::Vector3 p;
        ground += w.picker.mouseOverGround(w.at(cursorX(k), cursorY(k)), p);
        ++k;
    }
    s.counters["ground%"] = 100.0 * double(ground) / double(k);
}
BENCHMARK(hover_ray)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void object_pick(benchmark::State& s)
{
    World& w = world();
    w.useIndex(s.range(0) != 0);
    int64_t k = 0, hits = 0;
    for (auto _ : s)
    {
        Ogre::Vector3 p;
        // Cursors on the objects in view, a few pixels apart.
        const auto& c = w.objectCursors[size_t(k) % w.objectCursors.size()];
        try
        {
            benchmark::DoNotOptimize(
                w.picker.getObjectHitObject(w.at(c.first + int(k % 5) - 2, c.second + int(k % 3) - 1), p));
            ++hits;
        }
        catch (const std::runtime_error&)
        {
        }
        ++k;
    }
    s.counters["objects_in_view"] = double(w.objectCursors.size());
    s.counters["hit%"] = 100.0 * double(hits) / double(k);
}
BENCHMARK(object_pick)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Walk targets on a ring around the start position; a walk that ends (target
// reached, obstacle or slope) is restarted towards the next one untimed.
Ogre::Vector3 target(int n)
{
    const float a = float(n) * 2.4f;
    return START + Ogre::Vector3(900 * std::cos(a), 0, 900 * std::sin(a));
}

void player_step(benchmark::State& s)
{
    World& w = world();
    w.useIndex(s.range(0) != 0);
    // every run walks the same walks from the same start
    w.player->setStartPosition(w.ground(START));
    w.player->moveToPoint(w.ground(target(0)));
    int n = 1;
    for (auto _ : s)
    {
        if (!w.player->isWalking())
        {
            s.PauseTiming();
            w.player->setStartPosition(w.ground(START));
            w.player->moveToPoint(w.ground(target(n++)));
            s.ResumeTiming();
        }
        w.player->advance(1.0f / 60);
    }
    s.counters["walks"] = n;
}
BENCHMARK(player_step)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void npc_step(benchmark::State& s)
{
    World& w = world();
    w.useIndex(s.range(0) != 0);
    Ogre::SceneNode* node = w.npc.entity->getParentSceneNode();
    const Ogre::Vector3 home = w.npcHome;
    node->setPosition(home);
    w.npc.startMove(w.ground(home + (target(0) - START) * 0.5f));
    int n = 1;
    for (auto _ : s)
    {
        if (!w.npc.isMoving())
        {
            s.PauseTiming();
            node->setPosition(home);
            w.npc.startMove(w.ground(home + (target(n++) - START) * 0.5f));
            s.ResumeTiming();
        }
        w.npc.move(1000.0f / 60);
    }
    s.counters["walks"] = n;
}
BENCHMARK(npc_step)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    world();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
