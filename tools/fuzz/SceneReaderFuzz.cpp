// Feeds arbitrary bytes to the scene file reader, as a whole scene and as an
// object file, on a headless engine holding the default world's media.
#include "EngineRoot.h"
#include "FuzzScratch.h"
#include "scene/SceneReader.h"
#include "scene/PlacedNode.h"

#include <Ogre.h>

#include <cstdint>
#include <cstdlib>
#include <string>

using namespace kafle;

namespace
{
struct Engine
{
    Engine() : started(options())
    {
        const char* world = std::getenv("KAFLE_WORLD");
        const std::string media = std::string(world ? world : KAFLE_WORLD_DIR) + "/Media";
        scene = started.scene;

        // The input is written to one file of its own location, read afresh on every open.
        const std::string empty = "<scene/>";
        FuzzScratch::shared().put("input.xml", reinterpret_cast<const uint8_t*>(empty.data()), empty.size());
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceLocation(FuzzScratch::shared().folder(), "FileSystem", "General");
        for (const char* sub : {"", "/models", "/materials"})
            groups.addResourceLocation(media + sub, "FileSystem", "General");
        groups.addResourceLocation(media + "/objects", "FileSystem", "Objects");
        groups.addResourceLocation(media + "/otherobjects", "FileSystem", "OtherObjects");
        groups.initialiseAllResourceGroups();
    }

    // Back to an empty scene between inputs.
    void clear()
    {
        const Ogre::Node::ChildNodeMap children = scene->getRootSceneNode()->getChildren();
        for (Ogre::Node* child : children)
        {
            if (auto* placed = dynamic_cast<kafle::PlacedNode*>(child))
                placed->destroyAllNodes();
        }
        scene->clearScene();
        scene->setSkyBox(false, "");
        scene->setSkyDome(false, "");
        scene->setSkyPlane(false, Ogre::Plane(), "");
        scene->setFog(Ogre::FOG_NONE);
    }

    static EngineRoot::Options options()
    {
        EngineRoot::Options o;
        o.logName = "fuzz.log"; // no file, no console
        o.sceneManagerName = "fuzz";
        return o;
    }

    EngineRoot started;
    Ogre::SceneManager* scene;
};

Engine& engine()
{
    static Engine* e = new Engine(); // lives to the end of the process
    return *e;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Engine& e = engine();
    FuzzScratch::shared().put("input.xml", data, size);
    {
        kafle::SceneReader loader;
        loader.setClock([] { return 7ul; });
        loader.parseDotScene("input.xml", "General", e.scene);
        loader.parseDotNode("input.xml", "General", e.scene, 10, 0, -10);
        e.scene->getRootSceneNode()->_update(true, false);
        e.clear();
    }
    return 0;
}
