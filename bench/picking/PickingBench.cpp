// Cost of the editor's two mouse picks on a headless engine: one ground pick
// over a full disc of 69 terrain pages, and one object pick among a dozen
// placed objects standing on it. Each pick copies the candidates' whole
// meshes, so this is also the per-ray cost the walking characters pay.
//
// Needs the default world (meshes under <build>/world/Media/models); pass the
// world folder with KAFLE_WORLD=<dir> if it is not ./world. Links with
// kafle_lib, OgreMain, OIS and Google Benchmark.

#include "picking/MouseActions.h"

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

const float PAGE = 1000.0f;
const int SEGMENTS = 16;

// A page-like grid (289 vertices, 1536 16-bit indices, 36-byte vertices)
// with rolling hills, so page boxes have height and overlap along a ray.
Ogre::MeshPtr pageMesh(const std::string& name, int pi, int pj)
{
    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
        name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    const int w = SEGMENTS + 1;
    auto* data = new Ogre::VertexData();
    data->vertexCount = size_t(w) * w;
    Ogre::VertexDeclaration* decl = data->vertexDeclaration;
    decl->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    decl->addElement(0, 12, Ogre::VET_COLOUR_ABGR, Ogre::VES_DIFFUSE);
    decl->addElement(0, 16, Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
    decl->addElement(0, 28, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES);
    auto vb = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        36, data->vertexCount, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    Ogre::AxisAlignedBox box;
    {
        Ogre::HardwareBufferLockGuard lock(vb, Ogre::HardwareBuffer::HBL_DISCARD);
        auto* f = static_cast<float*>(lock.pData);
        const float step = PAGE / SEGMENTS;
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < w; ++x, f += 9)
            {
                const float lx = PAGE / 2 - x * step, lz = y * step - PAGE / 2;
                const float wx = lx + pi * PAGE, wz = lz + pj * PAGE;
                const float h = 150 * std::sin(wx / 700) * std::cos(wz / 900);
                f[0] = lx;
                f[1] = h;
                f[2] = lz;
                box.merge(Ogre::Vector3(lx, h, lz));
            }
    }
    data->vertexBufferBinding->setBinding(0, vb);
    mesh->sharedVertexData = data;
    std::vector<uint16_t> idx;
    for (int v = 0; v < SEGMENTS; ++v)
        for (int u = 0; u < SEGMENTS; ++u)
        {
            const uint16_t n = uint16_t((v + 1) * w + u), h = uint16_t(v * w + u);
            idx.insert(idx.end(), {n, h, uint16_t(n + 1), uint16_t(n + 1), h, uint16_t(h + 1)});
        }
    Ogre::SubMesh* sub = mesh->createSubMesh();
    sub->useSharedVertices = true;
    sub->indexData->indexCount = idx.size();
    sub->indexData->indexBuffer = Ogre::HardwareBufferManager::getSingleton().createIndexBuffer(
        Ogre::HardwareIndexBuffer::IT_16BIT, idx.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY,
        true);
    sub->indexData->indexBuffer->writeData(0, idx.size() * 2, idx.data(), true);
    mesh->_setBounds(box, true);
    mesh->_setBoundingSphereRadius(PAGE);
    mesh->load();
    return mesh;
}

struct World
{
    Ogre::LogManager* log = nullptr;
    Ogre::Root* root = nullptr;
    Ogre::DefaultHardwareBufferManager* buffers = nullptr;
    Ogre::SceneManager* scene = nullptr;
    Ogre::MouseActions picker;
    OIS::MouseState state;
    int pages = 0;
    int objects = 0;

    World()
    {
        log = new Ogre::LogManager();
        log->createLog("bench.log", true, false, true);
        root = new Ogre::Root("", "", "");
        Ogre::MaterialManager::getSingleton().initialise();
        buffers = new Ogre::DefaultHardwareBufferManager();
        scene = root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "test");
        const char* dir = std::getenv("KAFLE_WORLD");
        Ogre::ResourceGroupManager::getSingleton().addResourceLocation(
            std::string(dir ? dir : "world") + "/Media/models", "FileSystem", "General");
        Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();

        // Pages whose centres lie strictly inside 5 pages of the centre page.
        for (int i = -5; i <= 5; ++i)
            for (int j = -5; j <= 5; ++j)
            {
                if (i * i + j * j >= 25)
                    continue;
                const std::string name = "page" + std::to_string(pages++);
                Ogre::Entity* e = scene->createEntity(name, pageMesh(name, i, j));
                e->setQueryFlags(4);
                scene->getRootSceneNode()
                    ->createChildSceneNode(Ogre::Vector3(i * PAGE, 0, j * PAGE))
                    ->attachObject(e);
            }

        // A dozen objects around the origin, where the camera looks.
        const char* meshes[] = {"house.mesh", "tree.mesh", "pine.mesh", "rock.mesh",
                                "well.mesh", "crate.mesh", "lamppost.mesh"};
        for (int k = 0; k < 12; ++k)
        {
            Ogre::Entity* e = scene->createEntity("object" + std::to_string(k), meshes[k % 7]);
            e->setQueryFlags(1);
            const float angle = k * 0.52f;
            const float radius = k == 0 ? 0 : 60.0f + 25 * k;
            scene->getRootSceneNode()
                ->createChildSceneNode(Ogre::Vector3(radius * std::cos(angle), 0,
                                                     radius * std::sin(angle)))
                ->attachObject(e);
            ++objects;
        }

        Ogre::Camera* cam = scene->createCamera("FirstCamera");
        cam->setAspectRatio(1024.0f / 768.0f);
        Ogre::SceneNode* node = scene->getRootSceneNode()->createChildSceneNode();
        node->attachObject(cam);
        node->setPosition(500, 500, 500);
        node->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
        scene->getRootSceneNode()->_update(true, false);
        picker.camera = cam;
        picker.sceneManager = scene;
        state.width = 1024;
        state.height = 768;
    }

    ~World()
    {
        root->destroySceneManager(scene);
        Ogre::MeshManager::getSingleton().removeAll();
        delete root;
        delete buffers;
        delete log;
    }

    OIS::MouseEvent at(int x, int y)
    {
        state.X.abs = x;
        state.Y.abs = y;
        return OIS::MouseEvent(nullptr, state);
    }
};

World& world()
{
    static World w;
    return w;
}

// Cursor positions spread over the lower two thirds of the window.
int cursorX(int64_t k) { return int(100 + (k * 137) % 824); }
int cursorY(int64_t k) { return int(256 + (k * 89) % 500); }

void groundPick(benchmark::State& s)
{
    World& w = world();
    int64_t k = 0, hits = 0;
    for (auto _ : s)
    {
        Ogre::Vector3 p;
        hits += w.picker.getMouseHitPointGround(w.at(cursorX(k), cursorY(k)), p);
        ++k;
    }
    s.counters["pages"] = w.pages;
    s.counters["hit%"] = 100.0 * double(hits) / double(k);
}
BENCHMARK(groundPick)->Unit(benchmark::kMicrosecond);

void objectPick(benchmark::State& s)
{
    World& w = world();
    int64_t k = 0, hits = 0;
    for (auto _ : s)
    {
        Ogre::Vector3 p;
        // Cursor near the centre, where the objects stand.
        try
        {
            benchmark::DoNotOptimize(
                w.picker.getObjectHitObject(w.at(412 + int(k % 200), 284 + int(k * 7 % 200)), p));
            ++hits;
        }
        catch (const std::runtime_error&)
        {
        }
        ++k;
    }
    s.counters["objects"] = w.objects;
    s.counters["hit%"] = 100.0 * double(hits) / double(k);
}
BENCHMARK(objectPick)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
