// The editor's start view with nothing but OGRE behind it: the same engine
// configuration files, resource groups, viewport compositor, shadow settings,
// terrain pages (built by the editor's own page code), scene objects, player
// entity and camera as the editor in walk mode at start, drawn in a plain
// render loop. No GUI, no input, no paging checks, no character logic: the
// villagers' walk animation plays in place. Comparing its frame rate with the
// editor's gives the editor's overhead over rendering.
//
//   cd <world folder> && bareview [seconds | --walk trips]
//
// Runs for the given seconds (default: until killed). The world's size comes
// from its Media/world.cfg, as in the editor. With --walk, moves the
// viewer across the map and back instead and prints memory and resource
// counts after each trip, to tell the page code's memory from the editor's.
// Logs to "bareview.log"
// in the world folder and writes "*** Bare ready ***" there before the first
// frame.

#include <Ogre.h>

#include "QueryFlags.h"
#include "app/ResourceLocations.h"
#include "characters/VillagerListener.h"
#include "characters/CharacterSpawner.h"
#include "scene/SceneReader.h"
#include "terrain/TerrainPager.h"
#include "terrain/WorldDescription.h"
#include "world/WorldLayout.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kafle;

namespace
{

using namespace Ogre;

// What the editor uses: the player's start point, the walk-mode camera offset
// from the player, and the villagers' walking gear.
const Vector3 kPlayerStart(100, 0, 350);
const Vector3 kCameraOffset(1200, 700, 0);
const Real kVillagerGear = 2;
const Real kPlayerSpeed = 5 * 135; // gear 5, units per second
// A sample's side in world units, as the editor's pages space them.
const Real kSampleSpacing = 20;
// The walk turns this far short of the east edge of the map.
const Real kTurnBeforeEdge = 1000;

// Resident memory of this process in kB (VmRSS), or -1.
long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

size_t resourceCount(ResourceManager& manager)
{
    size_t n = 0;
    for (auto it = manager.getResourceIterator(); it.hasMoreElements(); it.moveNext())
        ++n;
    return n;
}

class BareLoop : public FrameListener
{
public:
    BareLoop(Real seconds, std::vector<AnimationState*> walks) : limit(seconds), walks(std::move(walks)) {}

    // Walk mode: the viewer goes east to turnX and back to the start at the
    // player's speed, `trips` times, with the editor's page code following it;
    // after each trip one line of memory and engine resource counts.
    void advance(int count, Real turnX, TerrainPager* pager, SceneNode* player, SceneNode* camera)
    {
        trips = count;
        this->turnX = turnX;
        this->pager = pager;
        playerNode = player;
        cameraNode = camera;
    }

    bool frameRenderingQueued(const FrameEvent& evt) override
    {
        for (AnimationState* walk : walks)
            walk->addTime(kVillagerGear * evt.timeSinceLastFrame);
        elapsed += evt.timeSinceLastFrame;
        if (trips > 0)
            return step(evt.timeSinceLastFrame);
        return limit <= 0 || elapsed < limit;
    }

private:
    bool step(Real seconds)
    {
        Vector3 at = playerNode->getPosition();
        at.x += (east ? 1 : -1) * kPlayerSpeed * seconds;
        if (east && at.x >= turnX)
        {
            at.x = turnX;
            east = false;
        }
        else if (!east && at.x <= kPlayerStart.x)
        {
            at.x = kPlayerStart.x;
            east = true;
            ++done;
            std::cout << "bare walk trip " << done << ": VmRSS " << residentKb() << " kB, meshes "
                      << resourceCount(MeshManager::getSingleton()) << ", materials "
                      << resourceCount(MaterialManager::getSingleton()) << ", textures "
                      << resourceCount(TextureManager::getSingleton()) << ", pages " << pager->getPages().size()
                      << std::endl;
        }
        playerNode->setPosition(at);
        cameraNode->_setDerivedPosition(at + kCameraOffset);
        cameraNode->lookAt(at, Node::TS_WORLD);
        pager->followViewer(at);
        return done < trips;
    }

    Real limit;
    Real elapsed = 0;
    std::vector<AnimationState*> walks;
    int trips = 0;
    Real turnX = 0;
    int done = 0;
    bool east = true;
    TerrainPager* pager = nullptr;
    SceneNode* playerNode = nullptr;
    SceneNode* cameraNode = nullptr;
};

// The scene loader makes every npc="1" entity a wandering character; here
// they only play their walk in place.
std::vector<AnimationState*> stillVillagers(SceneManager* sm)
{
    std::vector<AnimationState*> walks;
    for (const auto& item : sm->getMovableObjects(EntityFactory::FACTORY_TYPE_NAME))
    {
        auto* entity = static_cast<Entity*>(item.second);
        auto* character = dynamic_cast<VillagerListener*>(entity->getListener());
        if (character == nullptr)
            continue;
        character->setEnabled(false);
        if (entity->hasAnimationState("Walk"))
        {
            AnimationState* walk = entity->getAnimationState("Walk");
            walk->setEnabled(true);
            walks.push_back(walk);
        }
    }
    return walks;
}

} // namespace

int main(int argc, char** argv)
{
    Real seconds = 0;
    int trips = 0;
    if (argc == 3 && std::strcmp(argv[1], "--walk") == 0)
        trips = std::atoi(argv[2]);
    else if (argc == 2)
        seconds = Real(std::atof(argv[1]));
    else if (argc != 1)
    {
        std::cerr << "usage: bareview [seconds | --walk trips]   (run in a world folder)\n";
        return 2;
    }

    WorldDescription world;
    try
    {
        world = WorldDescription::read(WorldLayout().description());
    }
    catch (const std::invalid_argument& e)
    {
        std::cerr << "bareview: " << e.what() << "\n";
        return 1;
    }

    auto* logManager = new LogManager();
    logManager->createLog("bareview.log", true, false, false);
    int status = 0;
    Root* root = nullptr;
    try
    {
        root = new Root("plugins.cfg", "ogre.cfg", "bareview.log");
        addResourceLocations("resources.cfg");
        if (!root->restoreConfig() || !root->getRenderSystem())
            OGRE_EXCEPT(Exception::ERR_INVALID_STATE, "no usable ogre.cfg in the working folder", "bareview");
        RenderWindow* window = root->initialise(true, "Kafle bare view");

        SceneManager* sm = root->createSceneManager(DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "test");
        Camera* camera = sm->createCamera("FirstCamera");
        SceneNode* cameraNode = sm->getRootSceneNode()->createChildSceneNode("FirstCameraNode");
        cameraNode->attachObject(camera);
        // Like the editor's camera controller: turn about world Y, no roll.
        cameraNode->setFixedYawAxis(true);
        camera->setNearClipDistance(25);
        camera->setFarClipDistance(5000);
        Viewport* vp = window->addViewport(camera, 0);
        CompositorManager::getSingleton().addCompositor(vp, "blur");
        CompositorManager::getSingleton().setCompositorEnabled(vp, "blur", true);
        vp->setBackgroundColour(ColourValue(0, 0, 0, 1));
        camera->setAspectRatio(Real(vp->getActualWidth()) / Real(vp->getActualHeight()));

        ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
        TextureManager::getSingleton().setDefaultNumMipmaps(5);

        sm->setShadowTechnique(SHADOWTYPE_TEXTURE_MODULATIVE);
        sm->setShadowColour(ColourValue(0.5, 0.5, 0.5, 1));
        sm->setShadowTextureSize(2048);
        sm->setShadowTextureCount(1);
        sm->setShadowTextureSelfShadow(false);
        sm->setAmbientLight(ColourValue(0.3, 0.3, 0.3, 1));
        SceneNode* tiles = sm->getRootSceneNode()->createChildSceneNode("Kafle");
        TerrainPager pager(tiles);
        pager.setAmbient(sm->getAmbientLight());
        pager.loadTerrain(WorldLayout::HEIGHTMAP, world.width, world.height);
        pager.loadLayers(WorldLayout::LAYERS);
        pager.createPointer();

        CharacterSpawner characters;
        SceneReader loader(&characters);
        loader.parseDotScene(WorldLayout::SCENE, "General", sm, nullptr, "");
        BareLoop loop(seconds, stillVillagers(sm));

        // The player as the editor makes it, standing at its start point.
        SceneNode* playerNode = tiles->createChildSceneNode("ninia1");
        Entity* player = sm->createEntity("robot2", "ninja.mesh");
        player->setCastShadows(true);
        player->setQueryFlags(OBSTACLE_QUERY_FLAG);
        playerNode->attachObject(player);
        playerNode->scale(0.6f, 0.6f, 0.6f);
        playerNode->setPosition(kPlayerStart);
        cameraNode->_setDerivedPosition(kPlayerStart + kCameraOffset);
        cameraNode->lookAt(kPlayerStart, Node::TS_WORLD);
        pager.followViewer(kPlayerStart);
        if (trips > 0)
            loop.advance(trips, Real(world.width / 2) * kSampleSpacing - kTurnBeforeEdge, &pager, playerNode,
                      cameraNode);

        root->addFrameListener(&loop);
        LogManager::getSingleton().logMessage("*** Bare ready ***");
        root->startRendering();
        root->removeFrameListener(&loop);
        const RenderTarget::FrameStats& stats = window->getStatistics();
        std::cout << "bareview: average fps " << stats.avgFPS << ", triangles " << stats.triangleCount << "\n";
    }
    catch (const Exception& e)
    {
        std::cerr << "bareview: " << e.getFullDescription() << "\n";
        status = 1;
    }
    delete root;
    delete logManager;
    return status;
}
