// The scene path at the size of a scattered forest: a scene of N placed
// trees, pines and rocks (5,000 and 50,000 by default) spread over the
// default world's 200 m square, on the engine without a render system (the
// meshes load; nothing is drawn):
//
//  - read: the whole scene text through the reader (parseDotSceneText);
//  - insert: one object file placed through the edit path (a history step);
//  - delete, undo_delete, redo_delete: one object out, back, out again;
//  - find: NodeLookup::find of an object by name, as every step's apply does;
//  - scene_text: the scene printed as the save writes it;
//  - followers: GroundFollowers::over for one stamp of the largest brush
//    (20 m), as every sculpt stamp asks; followers_none_under the same for
//    a stamp off the map, so that all it costs is the objects far from it;
//  - empty_root_one_by_one / empty_root_at_once: N empty placed nodes taken
//    off the root, one removeChild each against one removeAllChildren.
//
// The scene has the placed-node events and index the editor's world has.
// KAFLE_BENCH_OBJECTS=5000,50000 sets the sizes, KAFLE_BENCH_STEPS (500)
// how many inserts and deletes are timed (few for a tree whose undo is slow):
//   KAFLE_BENCH_OBJECTS=50000 taskset -c 2,3 build/bench/bench_scenesize

#include "../common/GlEngine.h"
#include "EngineRoot.h"

#include "scene/NodeLookup.h"
#include "scene/PlacedNode.h"
#include "scene/PlacedNodeEvents.h"
#include "scene/PlacedNodeIndex.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"
#include "terrain/GroundSurface.h"
#include "world/GroundFollowers.h"
#include "world/WorldEdits.h"

#include <Ogre.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace kafle;

namespace
{

// The default world: 1000 x 1000 samples 20 units apart.
constexpr long SAMPLES = 1000;
constexpr float HALF_WIDTH = 10000.0f;

std::string objectName(size_t k)
{
    static const char* const kinds[] = {"tree", "pine", "rock"};
    return std::string(kinds[k % 3]) + std::to_string(k);
}

// N objects as the writer prints them: a joint node with its transform and
// one entity, three kinds in turn, random places, turns and sizes.
std::string forestText(size_t count)
{
    static const char* const meshes[] = {"tree.mesh", "pine.mesh", "rock.mesh"};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-HALF_WIDTH * 0.98f, HALF_WIDTH * 0.98f), turn(0.0f, 6.2831f),
        size(0.7f, 1.4f);
    std::ostringstream out;
    out << "<?xml version=\"1.0\" ?>\n<scene formatVersion=\"1.0\" author=\"Kafle\">\n    <nodes>\n";
    for (size_t k = 0; k < count; ++k)
    {
        const float a = turn(random) * 0.5f, s = size(random);
        out << "        <node name=\"" << objectName(k) << "\" joint=\"true\">\n"
            << "            <position x=\"" << place(random) << "\" y=\"0\" z=\"" << place(random) << "\" />\n"
            << "            <scale x=\"" << s << "\" y=\"" << s << "\" z=\"" << s << "\" />\n"
            << "            <rotation qx=\"0\" qy=\"" << std::sin(a) << "\" qz=\"0\" qw=\"" << std::cos(a) << "\" />\n"
            << "            <entity name=\"" << objectName(k) << "\" meshFile=\"" << meshes[k % 3]
            << "\" queryflag=\"1\" castShadows=\"true\" />\n"
            << "        </node>\n";
    }
    out << "    </nodes>\n</scene>\n";
    return out.str();
}

struct Engine
{
    Engine() : engine(EngineRoot::Options{"bench-scenesize.log"})
    {
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        const std::string media = bench::worldDir() + "/Media";
        for (const char* sub : {"", "/materials", "/models", "/objects", "/otherobjects"})
            groups.addResourceLocation(media + sub, "FileSystem", "General");
        groups.initialiseAllResourceGroups();
    }
    EngineRoot engine;
};

Engine& engine()
{
    static Engine e;
    return e;
}

// A scene of `count` objects in a scene manager of its own, with the edit
// path and the placed-node index the editor's world has.
struct Forest
{
    explicit Forest(size_t count) : count(count)
    {
        Ogre::Root* root = engine().engine.root;
        scene = root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME,
                                         "forest" + std::to_string(count));
        events = std::make_unique<PlacedNodeEvents>(scene);
        index = std::make_unique<PlacedNodeIndex>(scene, *events);
        scene->getRootSceneNode()->createChildSceneNode("Kafle");
        reader = std::make_unique<SceneReader>();
        text = forestText(count);
        read();
        edits = std::make_unique<WorldEdits>(scene, nullptr, reader.get());
        edits->setClock([this] { return clock += 10000; });
        heights.assign(size_t(SAMPLES * SAMPLES), 0);
        ground.grid = heights.data();
        ground.width = SAMPLES;
        ground.height = SAMPLES;
    }

    ~Forest()
    {
        edits.reset();
        clear();
        reader.reset();
        index.reset();
        events.reset();
        engine().engine.root->destroySceneManager(scene);
    }

    void read() { reader->parseDotSceneText(text, "forest", "General", scene); }

    // Every placed object gone, entities too.
    void clear()
    {
        const Ogre::Node::ChildNodeMap children = scene->getRootSceneNode()->getChildren();
        scene->getRootSceneNode()->removeAllChildren();
        for (Ogre::Node* child : children)
            if (auto* placed = dynamic_cast<PlacedNode*>(child))
                placed->destroyAllNodes();
            else
                scene->getRootSceneNode()->addChild(child);
        scene->destroyAllEntities();
    }

    size_t count;
    Ogre::SceneManager* scene = nullptr;
    std::unique_ptr<PlacedNodeEvents> events;
    std::unique_ptr<PlacedNodeIndex> index;
    std::unique_ptr<SceneReader> reader;
    std::unique_ptr<WorldEdits> edits;
    std::string text;
    std::vector<uint16_t> heights;
    GroundSurface ground;
    uint64_t clock = 0;
};

std::unique_ptr<Forest> current;

// The forest of that size, made once for the benchmarks of one size.
Forest& forest(size_t count)
{
    if (!current || current->count != count)
    {
        current.reset();
        current = std::make_unique<Forest>(count);
    }
    return *current;
}

void counts(benchmark::State& state, const Forest& f)
{
    state.counters["objects"] = double(f.count);
}

void readScene(benchmark::State& state, size_t count)
{
    Forest& f = forest(count);
    for (auto _ : state)
    {
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
        f.read();
    }
    state.counters["text_MB"] = double(f.text.size()) / (1024.0 * 1024.0);
    counts(state, f);
}

void insertOne(benchmark::State& state, size_t count)
{
    Forest& f = forest(count);
    float x = 0;
    size_t steps = 0;
    for (auto _ : state)
    {
        f.edits->insertObject("tree.oxml", Ogre::Vector3(x += 30.0f, 0, 500));
        state.PauseTiming();
        steps += f.edits->history().undoCount();
        f.edits->undo();
        state.ResumeTiming();
    }
    state.counters["with_step"] = double(steps) / double(state.iterations());
    counts(state, f);
}

// One object from the middle of the scene: out, back, out again; the step
// the one timed.
enum class Timed
{
    Delete,
    Undo,
    Redo
};

void deleteUndoRedo(benchmark::State& state, size_t count, Timed timed)
{
    Forest& f = forest(count);
    const std::string name = objectName(count / 2);
    for (auto _ : state)
    {
        if (timed != Timed::Delete)
            state.PauseTiming();
        const bool done = f.edits->deleteObject(NodeLookup::find(f.scene, name));
        if (timed == Timed::Delete)
            state.PauseTiming();
        else if (timed == Timed::Undo)
            state.ResumeTiming();
        f.edits->undo();
        if (timed == Timed::Undo)
            state.PauseTiming();
        else if (timed == Timed::Redo)
            state.ResumeTiming();
        f.edits->redo();
        if (timed == Timed::Redo)
            state.PauseTiming();
        f.edits->undo();
        state.ResumeTiming();
        if (!done)
            state.SkipWithError("the delete made no step");
    }
    counts(state, f);
}

void findByName(benchmark::State& state, size_t count)
{
    Forest& f = forest(count);
    const std::string names[] = {objectName(0), objectName(count / 2), objectName(count - 1), "nobody"};
    size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(NodeLookup::find(f.scene, names[k++ % 4]));
    counts(state, f);
}

void printScene(benchmark::State& state, size_t count)
{
    Forest& f = forest(count);
    size_t bytes = 0;
    for (auto _ : state)
        bytes = SceneWriter(f.scene).sceneText().size();
    state.counters["text_MB"] = double(bytes) / (1024.0 * 1024.0);
    counts(state, f);
}

// A stamp of radius 100 samples at the map's centre, or (far) one where no
// object stands: what the objects far from a stamp cost it.
void groundFollowers(benchmark::State& state, size_t count, bool far)
{
    Forest& f = forest(count);
    const long x = far ? -300 : SAMPLES / 2;
    const CellRect area{x - 100, x - 100, x + 101, x + 101};
    size_t found = 0;
    for (auto _ : state)
        found = GroundFollowers::over(f.scene, area, f.ground).size();
    state.counters["followers"] = double(found);
    counts(state, f);
}

void emptyRoot(benchmark::State& state, size_t count, bool oneByOne)
{
    // the engine's own scene: no listeners, the child list alone
    Ogre::SceneManager* scene = engine().engine.scene;
    Ogre::SceneNode* root = scene->getRootSceneNode();
    for (auto _ : state)
    {
        state.PauseTiming();
        std::vector<PlacedNode*> nodes;
        for (size_t k = 0; k < count; ++k)
        {
            nodes.push_back(new PlacedNode(scene, objectName(k)));
            root->addChild(nodes.back());
        }
        state.ResumeTiming();
        if (oneByOne)
            for (PlacedNode* node : nodes)
                root->removeChild(node);
        else
            root->removeAllChildren();
        state.PauseTiming();
        for (PlacedNode* node : nodes)
            delete node;
        state.ResumeTiming();
    }
    state.counters["objects"] = double(count);
}

std::vector<size_t> sizes()
{
    std::vector<size_t> list;
    const char* text = std::getenv("KAFLE_BENCH_OBJECTS");
    std::stringstream in(text ? text : "5000,50000");
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty())
            list.push_back(size_t(std::stoul(item)));
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    engine();
    // by size, so that each forest is made once
    for (size_t n : sizes())
    {
        const std::string at = "/" + std::to_string(n);
        const auto ms = benchmark::kMillisecond;
        benchmark::RegisterBenchmark(("read" + at).c_str(), readScene, n)->Unit(ms)->Iterations(2);
        // A fixed count: the steps not timed may be the slow ones (the undo
        // of a delete was O(n^2) once). Enough of them that the first few,
        // slowed by the memory the read left behind, do not weigh.
        const int steps = std::getenv("KAFLE_BENCH_STEPS") ? std::atoi(std::getenv("KAFLE_BENCH_STEPS")) : 500;
        benchmark::RegisterBenchmark(("insert" + at).c_str(), insertOne, n)->Unit(ms)->Iterations(steps);
        benchmark::RegisterBenchmark(("delete" + at).c_str(), deleteUndoRedo, n, Timed::Delete)
            ->Unit(ms)
            ->Iterations(steps);
        benchmark::RegisterBenchmark(("undo_delete" + at).c_str(), deleteUndoRedo, n, Timed::Undo)
            ->Unit(ms)
            ->Iterations(steps);
        benchmark::RegisterBenchmark(("redo_delete" + at).c_str(), deleteUndoRedo, n, Timed::Redo)
            ->Unit(ms)
            ->Iterations(steps);
        benchmark::RegisterBenchmark(("find" + at).c_str(), findByName, n)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("scene_text" + at).c_str(), printScene, n)->Unit(ms)->Iterations(2);
        benchmark::RegisterBenchmark(("followers" + at).c_str(), groundFollowers, n, false)->Unit(ms);
        benchmark::RegisterBenchmark(("followers_none_under" + at).c_str(), groundFollowers, n, true)->Unit(ms);
        benchmark::RegisterBenchmark(("empty_root_one_by_one" + at).c_str(), emptyRoot, n, true)
            ->Unit(ms)
            ->Iterations(1);
        benchmark::RegisterBenchmark(("empty_root_at_once" + at).c_str(), emptyRoot, n, false)
            ->Unit(ms)
            ->Iterations(1);
    }
    benchmark::RunSpecifiedBenchmarks();
    current.reset();
    benchmark::Shutdown();
    return 0;
}
