#pragma once

#include "EngineRoot.h"

#include <gtest/gtest.h>

#include <memory>

// A fresh engine root with the GL render system and a hidden 64 x 64 window on
// the X display, for each test (EngineRoot), with a scene manager named
// "test". Tests that need it are named *GLTest and labelled "gl"; without a
// display they fail, they do not skip: scripts/test runs them in its step
// with a display.
class GlOgre : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<EngineRoot> engine;
    Ogre::Root* root = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
};

// Success when DISPLAY names an X display; else a failure that says how to
// run GL tests.
::testing::AssertionResult displayPresent();
