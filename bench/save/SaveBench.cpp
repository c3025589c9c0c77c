// What a save of a big scene costs the frame thread and the save worker:
// the default world's scene plus 50,000 trees, pines and rocks (the object
// files of Media/objects and Media/otherobjects) spread over the 200 m map,
// as ordinary placed objects.
//
//  - BM_RecordsCopy: what a save asks of the frame thread for the scene:
//    its records copied out of the engine (SceneWriter::recordsInto);
//  - BM_RecordsPrint: the save worker's part, the file's text printed from
//    those records (ScenePrinter);
//  - BM_SceneText: both one after the other (SceneWriter::sceneText), which
//    is what the frame thread did for every save and recovery copy before
//    the text moved to the worker (then through an XML document).
//
// Counters: objects in the scene, the text's size and the records' bytes
// per object (the strings' own memory counted where it is not inside them).
//
// No render system needed. The count of objects can be changed with
// KAFLE_BENCH_OBJECTS; the world comes from KAFLE_WORLD or the build's
// default world:
//   build/bench/bench_save --benchmark_repetitions=5

#include "../common/GlEngine.h"
#include "EngineRoot.h"

#include "scene/SceneFormat.h"
#include "scene/ScenePrinter.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"

#include <Ogre.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <string>

using namespace kafle;

namespace
{

size_t objectCount()
{
    const char* wanted = std::getenv("KAFLE_BENCH_OBJECTS");
    return wanted != nullptr ? size_t(std::strtoul(wanted, nullptr, 10)) : 50000;
}

// A scene file of `count` objects of the three kinds, each as its object
// file places it (a joint node with one entity that is an obstacle and casts
// shadows), at a random place and turn on the 20,000-unit map.
std::string scatteredScene(size_t count)
{
    const char* kinds[] = {"tree", "pine", "rock"};
    std::mt19937 random(7);
    std::uniform_real_distribution<double> across(-10000.0, 10000.0);
    std::uniform_real_distribution<double> turn(0.0, 360.0);
    std::string text = "<scene><nodes>\n";
    for (size_t i = 0; i < count; ++i)
    {
        const std::string kind = kinds[i % 3];
        const std::string name = "scattered_" + kind + std::to_string(i);
        text += "<node name=\"" + name + "\" joint=\"true\"><position x=\"" + SceneFormat::formatReal(across(random)) +
                "\" y=\"0\" z=\"" + SceneFormat::formatReal(across(random)) +
                "\"/><rotation axisX=\"0\" axisY=\"1\" axisZ=\"0\" angle=\"" + SceneFormat::formatReal(turn(random)) +
                "\"/><entity name=\"" + name + "\" meshFile=\"" + kind +
                ".mesh\" queryflag=\"1\" castShadows=\"true\"/></node>\n";
    }
    return text + "</nodes></scene>\n";
}

struct Scene
{
    Scene() : engine(EngineRoot::Options{"bench-save.log"})
    {
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        const std::string media = bench::worldDir() + "/Media";
        for (const char* sub : {"", "/materials", "/models", "/objects", "/otherobjects"})
            groups.addResourceLocation(media + sub, "FileSystem", "General");
        groups.initialiseAllResourceGroups();
        loader.parseDotScene("scene.xml", "General", engine.scene);
        count = objectCount();
        loader.parseDotSceneText(scatteredScene(count), "scattered", "General", engine.scene);
    }

    EngineRoot engine;
    SceneReader loader;
    size_t count = 0;
};

Scene& scene()
{
    static Scene s;
    return s;
}

void BM_SceneText(benchmark::State& state)
{
    Scene& s = scene();
    SceneWriter writer(s.engine.scene);
    size_t bytes = 0;
    for (auto _ : state)
    {
        const std::string text = writer.sceneText();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["objects"] = double(s.count);
    state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_SceneText)->Unit(benchmark::kMillisecond)->Iterations(5);

size_t heapBytes(const std::string& s)
{
    // libstdc++ keeps up to 15 characters inside the string itself
    return s.capacity() > 15 ? s.capacity() + 1 : 0;
}

size_t recordBytes(const SceneRecords& r)
{
    size_t bytes = sizeof r + r.nodes.capacity() * sizeof(SceneRecords::Node) +
                   r.attached.capacity() * sizeof(SceneRecords::Attached) +
                   r.entities.capacity() * sizeof(SceneRecords::Entity) +
                   r.lights.capacity() * sizeof(SceneRecords::Light) + r.materials.capacity() * sizeof(uint32_t) +
                   r.names.capacity() * sizeof(std::string);
    bytes += heapBytes(r.text);
    for (const auto& n : r.names)
        bytes += heapBytes(n);
    return bytes;
}

void BM_RecordsCopy(benchmark::State& state)
{
    Scene& s = scene();
    SceneWriter writer(s.engine.scene);
    SceneRecords records;
    for (auto _ : state)
    {
        // into fresh records, as each save's snapshot is
        SceneRecords fresh;
        writer.recordsInto(fresh);
        benchmark::DoNotOptimize(fresh.nodes.data());
        state.PauseTiming();
        records = std::move(fresh);
        state.ResumeTiming();
    }
    state.counters["objects"] = double(s.count);
    state.counters["B_per_object"] = double(recordBytes(records)) / double(records.nodes.size());
}
BENCHMARK(BM_RecordsCopy)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RecordsPrint(benchmark::State& state)
{
    Scene& s = scene();
    SceneRecords records;
    SceneWriter(s.engine.scene).recordsInto(records);
    size_t bytes = 0;
    for (auto _ : state)
    {
        const std::string text = ScenePrinter::text(records);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["objects"] = double(s.count);
    state.counters["MB"] = double(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(BM_RecordsPrint)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
