/*
 * Gives each test its own engine without a render system, plus helpers for loading files of the
 * default world. The plain pointers are borrowed from the engine object and are valid between
 * SetUp and TearDown.
 */
#include "support/HeadlessOgre.h"

void HeadlessOgre::SetUp()
{
    EngineRoot::Options options;
    // Logged to a file, not to the console, so test output stays readable.
    options.logFile = true;
    engine = std::make_unique<EngineRoot>(options);
    logManager = engine->logs;
    root = engine->root;
    sceneManager = engine->scene;
}

void HeadlessOgre::TearDown()
{
    // Ends the engine; the pointers cleared below would dangle otherwise.
    engine.reset();
    logManager = nullptr;
    root = nullptr;
    sceneManager = nullptr;
}

void HeadlessOgre::addWorldLocation(const std::string& mediaSubdir, const std::string& group)
{
    Ogre::ResourceGroupManager::getSingleton().addResourceLocation(
        worldPath("Media/" + mediaSubdir), "FileSystem", group);
}

void HeadlessOgre::initialiseGroups()
{
    Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
}

void HeadlessOgre::updateScene()
{
    // True includes the child nodes; false says that no parent transform has changed.
    sceneManager->getRootSceneNode()->_update(true, false);
}

std::string worldPath(const std::string& relative)
{
    return std::string(KAFLE_WORLD_DIR) + "/" + relative;
}
