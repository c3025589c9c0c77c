#pragma once

#include "EngineRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A fresh engine root without a render system for each test (EngineRoot):
// default (system-memory) hardware buffers, a scene manager named "test" and
// the image codec plug-in. Enough for meshes, entities, scene nodes, ray
// queries, images and animation; no textures.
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

    std::unique_ptr<EngineRoot> engine;
    Ogre::LogManager* logManager = nullptr;
    Ogre::Root* root = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
};

// Path of a file or folder inside the build's default world.
std::string worldPath(const std::string& relative);
