/*
 * Brings an Ogre engine up with or without a GL window and takes it down again. The constructor
 * hands the options to start(), which stores each object in a member as soon as it is made, and
 * end() goes by those members to know what there is to destroy. A failed start and the destructor
 * both go through end(), so a half-built engine is released in the same order as a whole one.
 */
#include "EngineRoot.h"

#include <OgreDefaultHardwareBufferManager.h>

#include <cstdlib>
#include <stdexcept>

EngineRoot::EngineRoot(const Options& options)
{
    try
    {
        start(options);
    }
    catch (...)
    {
        // The destructor does not run for an object whose constructor throws, so whatever start()
        // had made by then must be released here.
        end();
        throw;
    }
}

void EngineRoot::start(const Options& options)
{
    // Made before the root, which would otherwise make a log manager of its own.
    logs = new Ogre::LogManager();
    logs->createLog(options.logName, true, false, !options.logFile);
    root = new Ogre::Root("", "", "");
    if (options.renderer == Renderer::GL)
    {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            throw std::runtime_error("EngineRoot: GL needs an X display; run under scripts/with-display");
        root->loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/RenderSystem_GL");
        Ogre::RenderSystem* rs = root->getRenderSystemByName("OpenGL Rendering Subsystem");
        if (!rs)
            throw std::runtime_error("EngineRoot: no GL render system in " OGRE_PLUGIN_DIR);
        rs->setConfigOption("Full Screen", "No");
        rs->setConfigOption("VSync", "No");
        root->setRenderSystem(rs);
        // False means no automatic window; the one made below takes its name, size and hidden flag
        // from the options.
        root->initialise(false);
        Ogre::NameValuePairList params;
        params["vsync"] = "false";
        if (options.hiddenWindow)
            params["hidden"] = "true";
        window = root->createRenderWindow(options.windowName, options.windowWidth, options.windowHeight, false,
                                          &params);
    }
    else
    {
        // Without it material scripts cannot find the default material.
        Ogre::MaterialManager::getSingleton().initialise();
        buffers = new Ogre::DefaultHardwareBufferManager();
        // Stand-ins that let material and program scripts parse without a
        // render system.
        textures = new Ogre::DefaultTextureManager();
        programs = new Ogre::GpuProgramManager();
    }
    root->loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/Codec_FreeImage");
    scene = root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, options.sceneManagerName);
}

EngineRoot::~EngineRoot()
{
    end();
}

void EngineRoot::end()
{
    if (scene)
        root->destroySceneManager(scene);
    // Meshes and materials hold engine objects that must go before the root.
    if (root)
    {
        Ogre::MeshManager::getSingleton().removeAll();
        Ogre::MaterialManager::getSingleton().removeAll();
    }
    // Deleting a null member does nothing, so one order serves both forms. The buffer manager must
    // outlive the root, and the logs go last.
    delete programs;
    delete textures;
    delete root;
    delete buffers;
    delete logs;
    scene = nullptr;
    window = nullptr;
    programs = nullptr;
    textures = nullptr;
    root = nullptr;
    buffers = nullptr;
    logs = nullptr;
}
