// The engine as the editor runs it, for benchmarks: GL render system in a
// small window on the current display, scene manager "test", camera
// "FirstCamera" with a viewport, the default world's resources in "General",
// for the benchmarks to hand to what they build. Header only,
// shared by the benchmark programs (this folder has no .cpp of its own).
#pragma once

#include "EngineRoot.h"

#include <Ogre.h>

#include <cstdlib>
#include <string>

namespace bench
{

// The world folder: KAFLE_WORLD when set, else the build's default world.
inline std::string worldDir()
{
    const char* dir = std::getenv("KAFLE_WORLD");
    return dir ? dir : KAFLE_WORLD_DIR;
}

struct GlEngine
{
    explicit GlEngine(const std::string& logName) : engine(options(logName))
    {
        logs = engine.logs;
        root = engine.root;
        window = engine.window;
        scene = engine.scene;
        camera = scene->createCamera("FirstCamera");
        camera->setAspectRatio(1024.0f / 768.0f);
        cameraNode = scene->getRootSceneNode()->createChildSceneNode();
        cameraNode->attachObject(camera);
        window->addViewport(camera);

        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        const std::string media = worldDir() + "/Media";
        for (const char* sub : {"", "/materials", "/textures", "/models"})
            groups.addResourceLocation(media + sub, "FileSystem", "General");
        // The engine's own shader library (shadows, and the terrain
        // component's generated shaders), shipped with its runtime package.
        groups.addResourceLocation("/usr/share/OGRE/Media/ShadowVolume", "FileSystem", "OgreInternal");
    }

    // Call once every location is added.
    void initialiseGroups() { Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups(); }

    ~GlEngine()
    {
    }

    GlEngine(const GlEngine&) = delete;
    GlEngine& operator=(const GlEngine&) = delete;

    static EngineRoot::Options options(const std::string& logName)
    {
        EngineRoot::Options o;
        o.logName = logName;
        o.renderer = EngineRoot::Renderer::GL;
        o.windowName = "bench";
        return o;
    }

    EngineRoot engine;
    Ogre::LogManager* logs = nullptr;
    Ogre::Root* root = nullptr;
    Ogre::RenderWindow* window = nullptr;
    Ogre::SceneManager* scene = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::SceneNode* cameraNode = nullptr;
};

} // namespace bench
