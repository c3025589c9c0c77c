#include "support/HeadlessOgre.h"

#include <OgreTextureManager.h>

void HeadlessOgre::SetUp()
{
    logManager = new Ogre::LogManager();
    // Logged to a file, not to the console, so test output stays readable.
    logManager->createLog("Ogre.log", true, false, false);
    root = new Ogre::Root("", "", "");
    Ogre::MaterialManager::getSingleton().initialise();
    bufferManager = new Ogre::DefaultHardwareBufferManager();
    // Stubs that let material and program scripts parse without a render system.
    textureManager = new Ogre::DefaultTextureManager();
    programManager = new Ogre::GpuProgramManager();
    root->loadPlugin(std::string(OGRE_PLUGIN_DIR) + "/Codec_FreeImage");
    sceneManager = root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "test");
}

void HeadlessOgre::TearDown()
{
    root->destroySceneManager(sceneManager);
    Ogre::MeshManager::getSingleton().removeAll();
    Ogre::MaterialManager::getSingleton().removeAll();
    delete programManager;
    delete textureManager;
    delete root;
    delete bufferManager;
    delete logManager;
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
    sceneManager->getRootSceneNode()->_update(true, false);
}

std::string worldPath(const std::string& relative)
{
    return std::string(KAFLE_WORLD_DIR) + "/" + relative;
}
