#pragma once

#include <gtest/gtest.h>

#include <Ogre.h>
#include <OgreDefaultHardwareBufferManager.h>

#include <memory>
#include <string>

// An engine root without a render system: default (system-memory) hardware
// buffers, a scene manager named "test" and the image codec plug-in. Enough
// for meshes, entities, scene nodes, ray queries, images and animation.
// Textures cannot be loaded here (the engine crashes without a render system).
class HeadlessOgre : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a folder of the build's default world (relative to its Media/) to a
    // resource group; call before initialiseGroups().
    void addWorldLocation(const std::string& mediaSubdir, const std::string& group = "General");
    void initialiseGroups();

    // The scene graph's derived transforms are only current after an update;
    // ray queries see nothing without it.
    void updateScene();

    Ogre::LogManager* logManager = nullptr;
    Ogre::Root* root = nullptr;
    Ogre::DefaultHardwareBufferManager* bufferManager = nullptr;
    Ogre::TextureManager* textureManager = nullptr;
    Ogre::GpuProgramManager* programManager = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
};

// Path of a file or folder inside the build's default world.
std::string worldPath(const std::string& relative);
