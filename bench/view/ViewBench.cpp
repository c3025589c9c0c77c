// What the ground costs to draw from the editor's views, at world sizes 1000²
// (the build's default world), 4096² and 8192², under the GL render system in
// a 1024 x 768 window as the editor opens it:
//
//  - view_walk/N: the walk view of the start (the follow camera 1200 east of
//    and 700 above the player at (100, ground, 350), looking at it);
//  - view_ground/N: 200 above the ground in the middle of the map, looking
//    north at the horizon;
//  - view_high/N: 30,000 above the middle (300 m), looking north and down at
//    45 degrees (at 1000² the map lies behind the frustum's lower edge);
//  - view_aim/N: the same height and pitch, 30,000 south of the middle so
//    that the line of sight meets the middle: the whole 1000² map in frame,
//    and the middle of the bigger ones;
//  - peer_high/8192, peer_aim/8192: OGRE's own terrain component (OgreTerrain) over the same
//    8192² heights, 1025-vertex slots, its own LOD at a pixel error of 8, from
//    the same camera;
//  - page_move/N: the viewer crosses into the next page east (followViewer:
//    the pages of the disc made and dropped);
//  - lod_move/N and move_frame/N: the same crossing's change of the distant
//    ground (updateView with a new selection: new chunks made), and the two
//    together as a frame of the editor does them.
//
// A frame (wall time; cpu is the process's, Mesa's rasteriser threads
// included) is what the editor does for the ground every frame: the clip
// distances, the haze and updateView, then renderOneFrame. Counters give the
// triangles and batches the window drew in the last frame, what the level of
// detail chose for the whole map (chosen_*: drawn if the whole map were in the
// frustum), and the resident memory the terrain added (VmRSS after the views
// less VmRSS before the world was read). No shadows, objects or GUI: the
// ground alone.
//
// The same source builds against the editor before the distant ground
// (scripts/bench-view copies it into that tree): there the pager keeps its 69
// pages, the far clip is 5000 and the lod_ benchmarks do not exist.
//
// Worlds 4096² and 8192² come from tools/worldgen, made once into
// KAFLE_VIEW_WORLDS (default /tmp/kafle-view-worlds). Needs a display.

#include "EngineRoot.h"
#include "terrain/GroundSurface.h"
#include "terrain/Heightmap.h"
#include "terrain/TerrainMath.h"
#include "terrain/TerrainPage.h"
#include "terrain/TerrainPager.h"

#if __has_include("terrain/DistantTerrain.h")
#define KAFLE_VIEW_LOD 1
#include "terrain/DistantTerrain.h"
#include "terrain/ViewRange.h"
#endif

#ifdef KAFLE_VIEW_PEER
#include <Terrain/OgreTerrain.h>
#include <Terrain/OgreTerrainGroup.h>
#include <Terrain/OgreTerrainMaterialGeneratorA.h>
#endif

#include <Ogre.h>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace kafle;

namespace
{
const float PAGE = 1000.0f;  // world units a page
const float SAMPLE = 20.0f;  // world units a sample
const int WIDTH = 1024, HEIGHT = 768;
const Ogre::Vector3 PLAYER(100, 0, 350);         // the player's start
const Ogre::Vector3 FOLLOW(1200.0f, 700.0f, 0);  // the follow camera's offset from the player

double statusMB(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0)
            return std::stod(line.substr(key.size() + 1)) / 1024.0;
    return 0.0;
}

bool exists(const std::string& path)
{
    struct stat s;
    return ::stat(path.c_str(), &s) == 0;
}

std::string worldsDir()
{
    const char* dir = std::getenv("KAFLE_VIEW_WORLDS");
    return dir ? dir : "/tmp/kafle-view-worlds";
}

// The files of the world of `size` samples along an edge, by the names the
// pager reads them by: the default world's own at 1000, else a generated
// world's, linked under names of their own so that every size can sit in one
// resource group beside the default world.
std::pair<std::string, std::string> worldFiles(int size)
{
    if (size == 1000)
        return {"mapa.bin", "terrain.png"};
    const std::string n = std::to_string(size);
    return {"mapa" + n + ".bin", "terrain" + n + ".png"};
}

// Makes the generated worlds (once; kept in the cache folder) and their links.
void prepareWorlds(const std::vector<int>& sizes)
{
    const std::string dir = worldsDir();
    const std::string links = dir + "/links";
    const std::string generator = std::string(KAFLE_WORLD_DIR) + "/../tools/worldgen/worldgen";
    if (std::system(("mkdir -p '" + links + "'").c_str()) != 0)
        throw std::runtime_error("cannot make " + links);
    for (int size : sizes)
    {
        if (size == 1000)
            continue;
        const std::string world = dir + "/" + std::to_string(size);
        if (!exists(world + "/Media/terrain.png"))
        {
            const std::string cmd = "'" + generator + "' --size " + std::to_string(size) + " --out '" + world +
                                    "' --force > /dev/null";
            if (std::system(cmd.c_str()) != 0)
                throw std::runtime_error("worldgen failed: " + cmd);
        }
        const auto names = worldFiles(size);
        for (const auto& link : {std::make_pair(names.first, "mapa.bin"), std::make_pair(names.second, "terrain.png")})
        {
            const std::string to = world + "/Media/" + link.second, at = links + "/" + link.first;
            if (!exists(at) && ::symlink(to.c_str(), at.c_str()) != 0)
                throw std::runtime_error("cannot link " + at);
        }
    }
}

// The GL engine in the editor's window size, the default world's resources
// and the generated worlds' links in "General", one sun.
struct Engine
{
    Engine() : engine(options())
    {
        root = engine.root;
        window = engine.window;
        scene = engine.scene;
        camera = scene->createCamera("FirstCamera");
        camera->setAspectRatio(float(WIDTH) / float(HEIGHT));
        cameraNode = scene->getRootSceneNode()->createChildSceneNode();
        cameraNode->attachObject(camera);
        window->addViewport(camera);

        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        const std::string media = std::string(KAFLE_WORLD_DIR) + "/Media";
        for (const char* sub : {"", "/materials", "/textures", "/models"})
            groups.addResourceLocation(media + sub, "FileSystem", "General");
        groups.addResourceLocation(worldsDir() + "/links", "FileSystem", "General");
        groups.addResourceLocation("/usr/share/OGRE/Media/ShadowVolume", "FileSystem", "OgreInternal");
#ifdef KAFLE_VIEW_PEER
        groups.addResourceLocation("/usr/share/OGRE/Media/RTShaderLib/GLSL", "FileSystem", "OgreInternal");
        groups.addResourceLocation("/usr/share/OGRE/Media/Terrain", "FileSystem", "OgreInternal");
#endif
        groups.initialiseAllResourceGroups();

        scene->setAmbientLight(Ogre::ColourValue(0.3f, 0.3f, 0.3f));
        Ogre::Light* sun = scene->createLight("sun");
        sun->setType(Ogre::Light::LT_DIRECTIONAL);
        Ogre::SceneNode* sunNode = scene->getRootSceneNode()->createChildSceneNode();
        sunNode->attachObject(sun);
        sunNode->setDirection(Ogre::Vector3(-0.5f, -1.0f, -0.3f).normalisedCopy(), Ogre::Node::TS_WORLD);
    }

    static EngineRoot::Options options()
    {
        EngineRoot::Options o;
        o.logName = "bench-view.log";
        o.renderer = EngineRoot::Renderer::GL;
        o.windowName = "bench";
        o.windowWidth = WIDTH;
        o.windowHeight = HEIGHT;
        return o;
    }

    EngineRoot engine;
    Ogre::Root* root = nullptr;
    Ogre::RenderWindow* window = nullptr;
    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
};

Engine& engine()
{
    static Engine e;
    return e;
}

// One world's terrain, as the editor builds it, with the memory before it.
struct World
{
    explicit World(int size) : size(size)
    {
        rssBefore = statusMB("VmRSS");
        Engine& e = engine();
        pager = std::make_unique<TerrainPager>(e.scene->getRootSceneNode()->createChildSceneNode());
        pager->setAmbient(e.scene->getAmbientLight());
        const auto names = worldFiles(size);
        pager->loadTerrain(names.first, size, size);
        pager->loadLayers(names.second);
    }

    float ground(float x, float z) const
    {
        float h = 0.0f;
        return pager->getGround().heightAt(x, z, h) ? h : 0.0f;
    }

    float half() const { return float(size) * SAMPLE / 2.0f; }

    int size;
    double rssBefore = 0.0;
    std::unique_ptr<TerrainPager> pager;
};

std::unique_ptr<World> current;

World& world(int size)
{
    if (!current || current->size != size)
    {
        current.reset();
        current = std::make_unique<World>(size);
    }
    return *current;
}

// A camera position and orientation, and where the pages follow.
struct View
{
    Ogre::Vector3 camera;
    Ogre::Quaternion orientation;
    Ogre::Vector3 follow;
};

View viewOf(World& w, const std::string& name)
{
    View v;
    if (name == "walk")
    {
        const Ogre::Vector3 player(PLAYER.x, w.ground(PLAYER.x, PLAYER.z), PLAYER.z);
        v.camera = player + FOLLOW;
        const Ogre::Vector3 look = (player - v.camera).normalisedCopy();
        // no roll: the follow camera keeps the horizon level
        Ogre::Matrix3 m;
        const Ogre::Vector3 right = look.crossProduct(Ogre::Vector3::UNIT_Y).normalisedCopy();
        m.FromAxes(right, right.crossProduct(look), -look);
        v.orientation = Ogre::Quaternion(m);
        v.follow = player;
        return v;
    }
    const float height = name == "ground" ? 200.0f : 30000.0f;
    const float back = name == "aim" ? 30000.0f : 0.0f;
    v.camera = Ogre::Vector3(0, w.ground(0, back) + height, back);
    v.orientation = name == "ground" ? Ogre::Quaternion::IDENTITY
                                     : Ogre::Quaternion(Ogre::Degree(-45), Ogre::Vector3::UNIT_X);
    v.follow = v.camera;
    return v;
}

// What the editor does for the ground before it draws a frame: clip
// distances and haze for the camera, then the choice of what is drawn.
void prepareFrame(World& w, const Ogre::Vector3& at)
{
    Engine& e = engine();
#ifdef KAFLE_VIEW_LOD
    const float spacing = SAMPLE;
    const ViewRange range = viewRange(at.x, at.y, at.z, at.y - w.ground(at.x, at.z), w.size, w.size, spacing);
    e.camera->setFarClipDistance(range.farClip);
    e.camera->setNearClipDistance(range.nearClip);
    const HazeRange hazeRange = defaultHazeRange(w.size, w.size, spacing);
    GroundHaze haze;
    haze.mode = Ogre::FOG_LINEAR;
    haze.colour = Ogre::ColourValue(0.74f, 0.80f, 0.87f);
    haze.start = hazeRange.start;
    haze.end = hazeRange.end;
    w.pager->setHaze(haze);
    e.window->getViewport(0)->setBackgroundColour(haze.colour);
    w.pager->updateView(at);
#else
    (void)w;
    (void)at;
    // the editor before the distant ground: fixed clips
    e.camera->setNearClipDistance(25);
    e.camera->setFarClipDistance(5000);
#endif
}

// Bytes of a page's vertices and indices (one copy; the engine may keep a
// shadow copy beside the GL buffer).
size_t pageGeometryBytes(const TerrainPage& page)
{
    Ogre::Entity* entity = page.getEntity();
    if (!entity)
        return 0;
    size_t n = 0;
    const Ogre::MeshPtr& mesh = entity->getMesh();
    if (mesh->sharedVertexData)
        n += mesh->sharedVertexData->vertexCount * mesh->sharedVertexData->vertexDeclaration->getVertexSize(0);
    for (unsigned k = 0; k < mesh->getNumSubMeshes(); ++k)
    {
        const Ogre::SubMesh* sub = mesh->getSubMesh(k);
        if (!sub->useSharedVertices && sub->vertexData)
            n += sub->vertexData->vertexCount * sub->vertexData->vertexDeclaration->getVertexSize(0);
        if (sub->indexData->indexBuffer)
            n += sub->indexData->indexCount * sub->indexData->indexBuffer->getIndexSize();
    }
    return n;
}

size_t pageTriangles(const TerrainPage& page)
{
    Ogre::Entity* entity = page.getEntity();
    if (!entity)
        return 0;
    size_t n = 0;
    for (unsigned k = 0; k < entity->getMesh()->getNumSubMeshes(); ++k)
        n += entity->getMesh()->getSubMesh(k)->indexData->indexCount / 3;
    return n;
}

void frameCounters(benchmark::State& state, World* w, double rssBefore)
{
    Engine& e = engine();
    const Ogre::RenderTarget::FrameStats& stats = e.window->getStatistics();
    state.counters["triangles"] = double(stats.triangleCount);
    state.counters["batches"] = double(stats.batchCount);
    state.counters["terrain_MB"] = statusMB("VmRSS") - rssBefore;
    state.counters["rss_MB"] = statusMB("VmRSS");
    if (!w)
        return;
    size_t loaded = 0, loadedTriangles = 0, shownPages = 0, shownPageTriangles = 0, geometry = 0;
    for (const TerrainPage* page : w->pager->getPages())
    {
        geometry += pageGeometryBytes(*page);
        const size_t t = pageTriangles(*page);
        ++loaded;
        loadedTriangles += t;
#ifdef KAFLE_VIEW_LOD
        if (page->isShown())
#endif
        {
            ++shownPages;
            shownPageTriangles += t;
        }
    }
    state.counters["pages_loaded"] = double(loaded);
    state.counters["page_geometry_MB"] = double(geometry) / 1048576.0;
    state.counters["pages_loaded_triangles"] = double(loadedTriangles);
    state.counters["chosen_pages"] = double(shownPages);
    size_t chunks = 0, chunkTriangles = 0;
#ifdef KAFLE_VIEW_LOD
    if (const DistantTerrain* d = w->pager->getDistantTerrain())
    {
        chunks = d->shownChunks();
        chunkTriangles = d->shownTriangles();
        state.counters["cached_chunks"] = double(d->cachedChunks());
        // the layer image's reduced copies the chunks blend from
        state.counters["pyramid_MB"] = double(d->pyramidBytes()) / 1048576.0;
    }
#endif
    state.counters["chosen_chunks"] = double(chunks);
    state.counters["chosen_batches"] = double(shownPages + chunks);
    state.counters["chosen_triangles"] = double(shownPageTriangles + chunkTriangles);
}

// Frames from one view: a few to settle (chunks made, programs compiled),
// then the timed ones.
void viewFrames(benchmark::State& state, int size, const std::string& name)
{
    World& w = world(size);
    Engine& e = engine();
    const View v = viewOf(w, name);
    e.cameraNode->setPosition(v.camera);
    e.cameraNode->setOrientation(v.orientation);
    w.pager->followViewer(v.follow);
    for (int k = 0; k < 3; ++k)
    {
        prepareFrame(w, v.camera);
        e.root->renderOneFrame();
    }
    for (auto _ : state)
    {
        prepareFrame(w, v.camera);
        e.root->renderOneFrame();
    }
    frameCounters(state, &w, w.rssBefore);
    state.counters["world_samples"] = double(size);
}

// The viewer walks east along the middle row a page at a time, 700 above the
// ground (the follow camera's height); at the east edge it starts again in a
// new pager (untimed). `part` picks what is timed: the pages, the distant
// ground's new selection, or both.
enum class MovePart
{
    Pages,
    Lod,
    Both
};

// Releases OGRE's terrain when it was built (it would be drawn too).
void dropPeer();

void moves(benchmark::State& state, int size, MovePart part)
{
    current.reset();
    dropPeer();
    Engine& e = engine();
    std::unique_ptr<World> w;
    float x = 0.0f, east = 0.0f;
    std::set<std::pair<int, int>> pagesBefore;
    double pagesMade = 0, chunksMade = 0, changed = 0, steps = 0;
#ifdef KAFLE_VIEW_LOD
    std::set<std::tuple<int, int32_t, int32_t>> seen;
    std::vector<LodTile> before;
#endif
    auto placeCamera = [&](float at) {
        const float y = w->ground(at, 0) + 700.0f;
        e.cameraNode->setPosition(at + FOLLOW.x, y, 0);
        e.cameraNode->setOrientation(Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y) *
                                     Ogre::Quaternion(Ogre::Degree(-30), Ogre::Vector3::UNIT_X));
        return Ogre::Vector3(at + FOLLOW.x, y, 0);
    };
    auto noteChunks = [&]() {
#ifdef KAFLE_VIEW_LOD
        const DistantTerrain* d = w->pager->getDistantTerrain();
        if (!d)
            return 0.0;
        double made = 0;
        std::set<std::pair<int, int>> shown;
        for (const TerrainPage* p : w->pager->getPages())
            if (p->isShown())
                shown.insert({p->getI(), p->getJ()});
        for (const LodTile& t : d->lod().tiles())
        {
            if (t.page && shown.count({d->lod().firstPageI() + t.a, d->lod().firstPageJ() + t.b}))
                continue;
            if (seen.insert({t.level, t.a, t.b}).second)
                ++made;
        }
        return made;
#else
        return 0.0;
#endif
    };
    for (auto _ : state)
    {
        if (!w || x + PAGE > east)
        {
            state.PauseTiming();
            w.reset();
            w = std::make_unique<World>(size);
            x = -w->half() + PAGE / 2.0f;
            east = w->half() - PAGE / 2.0f - FOLLOW.x;
#ifdef KAFLE_VIEW_LOD
            seen.clear();
#endif
            const Ogre::Vector3 at = placeCamera(x);
            w->pager->followViewer(Ogre::Vector3(x, 0, 0));
            prepareFrame(*w, at);
            noteChunks();
            e.root->renderOneFrame();
            state.ResumeTiming();
        }
        state.PauseTiming();
        x += PAGE;
        const Ogre::Vector3 at = placeCamera(x);
        pagesBefore.clear();
        for (const TerrainPage* p : w->pager->getPages())
            pagesBefore.insert({p->getI(), p->getJ()});
#ifdef KAFLE_VIEW_LOD
        before = w->pager->getDistantTerrain() ? w->pager->getDistantTerrain()->lod().tiles() : before;
#endif
        if (part == MovePart::Lod)
            w->pager->followViewer(Ogre::Vector3(x, 0, 0));
        state.ResumeTiming();

        if (part != MovePart::Lod)
            w->pager->followViewer(Ogre::Vector3(x, 0, 0));
        if (part != MovePart::Pages)
            prepareFrame(*w, at);

        state.PauseTiming();
        if (part == MovePart::Pages)
            prepareFrame(*w, at);
        for (const TerrainPage* p : w->pager->getPages())
            pagesMade += pagesBefore.count({p->getI(), p->getJ()}) ? 0 : 1;
        chunksMade += noteChunks();
#ifdef KAFLE_VIEW_LOD
        if (w->pager->getDistantTerrain() && !(w->pager->getDistantTerrain()->lod().tiles() == before))
            ++changed;
#endif
        ++steps;
        e.root->renderOneFrame();
        state.ResumeTiming();
    }
    state.counters["pages_made_per_move"] = pagesMade / steps;
    state.counters["chunks_made_per_move"] = chunksMade / steps;
    state.counters["selection_changed_%"] = 100.0 * changed / steps;
    state.counters["world_samples"] = double(size);
    w.reset();
}

#ifdef KAFLE_VIEW_PEER
// OGRE's terrain component over the same heights at the same place: slots of
// 1025 vertices (1024 samples of ours, 20 units apart), the last row and
// column of the map repeated where a slot runs past it.
struct Peer
{
    explicit Peer(int size) : size(size)
    {
        current.reset();
        rssBefore = statusMB("VmRSS");
        Engine& e = engine();
        options = new Ogre::TerrainGlobalOptions();
        options->setMaxPixelError(8);
        options->setCastsDynamicShadows(false);
        options->setLayerBlendMapSize(512);
        // lighting from its normal map; no light map, and no composite map in
        // the distance (the whole map is drawn with its layers, as ours)
        Ogre::TerrainMaterialGenerator::Profile* profile = options->getDefaultMaterialGenerator()->getActiveProfile();
        profile->setLightmapEnabled(false);
        if (auto* sm2 = dynamic_cast<Ogre::TerrainMaterialGeneratorA::SM2Profile*>(profile))
            sm2->setCompositeMapEnabled(false);
        options->setCompositeMapDistance(1e9f);
        options->setLightMapDirection(e.scene->getLight("sun")->getDerivedDirection());
        options->setCompositeMapAmbient(e.scene->getAmbientLight());

        const int samples = VERTICES - 1;
        const float worldSize = SAMPLE * float(samples);
        group = std::make_unique<Ogre::TerrainGroup>(e.scene, Ogre::Terrain::ALIGN_X_Z, Ogre::uint16(VERTICES),
                                                     worldSize);
        // Slot (i, -b) shows our columns from i * samples and rows from b *
        // samples; the component's slot rows run towards -Z, ours towards +Z.
        const float first = -float(size) * SAMPLE / 2.0f;
        group->setOrigin(Ogre::Vector3(first + worldSize / 2, 0, first + worldSize / 2));
        Ogre::Terrain::ImportData& d = group->getDefaultImportSettings();
        d.maxBatchSize = 65;
        d.minBatchSize = 17;
        d.layerDeclaration = options->getDefaultMaterialGenerator()->getLayerDeclaration();
        d.layerList.resize(4);
        const char* names[] = {"Dirt.jpg", "Dirt.jpg", "terr_rock6.jpg", "grass_1024.jpg"};
        for (int k = 0; k < 4; ++k)
        {
            d.layerList[k].worldSize = 200;
            d.layerList[k].textureNames = {names[k], names[k]};
        }

        Heightmap map(worldFiles(size).first, size, size);
        slots = (size + samples - 1) / samples;
        std::vector<float> h(size_t(VERTICES) * VERTICES);
        for (int i = 0; i < slots; ++i)
            for (int b = 0; b < slots; ++b)
            {
                for (int y = 0; y < VERTICES; ++y)
                    for (int x = 0; x < VERTICES; ++x)
                    {
                        const int c = std::min(i * samples + x, size - 1);
                        const int r = std::min(b * samples + samples - y, size - 1);
                        h[size_t(y) * VERTICES + x] = float(TerrainMath::sampleHeight(map.getPixel(c, r)));
                    }
                group->defineTerrain(i, -b, h.data());
                group->loadTerrain(i, -b, true);
                Ogre::Terrain* t = group->getTerrain(i, -b);
                while (t->isDerivedDataUpdateInProgress())
                    Ogre::Root::getSingleton().getWorkQueue()->processResponses();
            }
        group->freeTemporaryResources();
    }

    ~Peer()
    {
        group->removeAllTerrains();
        group.reset();
        delete options;
    }

    static const int VERTICES = 1025;
    int size;
    double rssBefore = 0;
    int slots = 0;  // along an edge
    Ogre::TerrainGlobalOptions* options = nullptr;
    std::unique_ptr<Ogre::TerrainGroup> group;
};

std::unique_ptr<Peer> peerNow;

void dropPeer() { peerNow.reset(); }

// From our view_high or view_aim camera (name "high" or "aim").
void peerFrames(benchmark::State& state, int size, const std::string& name)
{
    Engine& e = engine();
    if (!peerNow || peerNow->size != size)
    {
        peerNow.reset();
        peerNow = std::make_unique<Peer>(size);
    }
    Peer& peer = *peerNow;
    // the camera of our view, with the clips our editor sets there
    const float back = name == "aim" ? 30000.0f : 0.0f;
    const float below = peer.group->getHeightAtWorldPosition(Ogre::Vector3(0, 0, back));
    const Ogre::Vector3 at(0, below + 30000.0f, back);
    e.cameraNode->setPosition(at);
    e.cameraNode->setOrientation(Ogre::Quaternion(Ogre::Degree(-45), Ogre::Vector3::UNIT_X));
#ifdef KAFLE_VIEW_LOD
    const ViewRange range = viewRange(at.x, at.y, at.z, 30000.0f, size, size, SAMPLE);
    e.camera->setFarClipDistance(range.farClip);
    e.camera->setNearClipDistance(range.nearClip);
#endif
    for (int k = 0; k < 3; ++k)
        e.root->renderOneFrame();
    // No TerrainGroup::update: nothing is edited, and the component picks its
    // level of detail while the frame is culled.
    for (auto _ : state)
        e.root->renderOneFrame();
    frameCounters(state, nullptr, peer.rssBefore);
    state.counters["slots"] = double(peer.slots * peer.slots);
    state.counters["world_samples"] = double(size);
}
#else
void dropPeer() {}
#endif

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    const std::vector<int> sizes = {1000, 4096, 8192};
    prepareWorlds(sizes);
    engine();
    // Size by size, so that each world is read once for its views.
    for (int size : sizes)
    {
        const std::string n = std::to_string(size);
        for (const char* view : {"walk", "ground", "high", "aim"})
            benchmark::RegisterBenchmark(("view_" + std::string(view) + "/" + n).c_str(),
                                         [size, view](benchmark::State& s) { viewFrames(s, size, view); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime()
                ->MinTime(2.0);
#ifdef KAFLE_VIEW_PEER
        if (size == 8192)
            for (const char* view : {"high", "aim"})
                benchmark::RegisterBenchmark(("peer_" + std::string(view) + "/" + n).c_str(),
                                             [size, view](benchmark::State& s) { peerFrames(s, size, view); })
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime()
                    ->MeasureProcessCPUTime()
                    ->MinTime(2.0);
#endif
        const std::pair<const char*, MovePart> kinds[] = {
            {"page_move", MovePart::Pages},
#ifdef KAFLE_VIEW_LOD
            {"lod_move", MovePart::Lod},
            {"move_frame", MovePart::Both},
#endif
        };
        for (const auto& kind : kinds)
        {
            const MovePart part = kind.second;
            benchmark::RegisterBenchmark((std::string(kind.first) + "/" + n).c_str(),
                                         [size, part](benchmark::State& s) { moves(s, size, part); })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->MeasureProcessCPUTime()
                ->Iterations(32);
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    current.reset();
    dropPeer();
    benchmark::Shutdown();
    return 0;
}
