#pragma once

#include <cstdint>

namespace Ogre
{
class MyMovableObject;
class SceneManager;
class DotSceneLoader;
class DotSceneSaver;
class Camera;
class Stronicowanie;
}

// Edit modes held in DataConnector::editMode.
enum EditMode : int32_t
{
    EDIT_NONE = 0,     // until the end of start-up
    EDIT_WALK = 1,
    EDIT_TEXTURE = 2,
    EDIT_MAP = 3,
    EDIT_OBJECTS = 4
};

// The process-wide record through which the editor's components find one
// another. Every slot is zero until someone writes it.
class DataConnector
{
public:
    Ogre::MyMovableObject* selectedObject = nullptr;
    int32_t editMode = 0;
    uint32_t brushSize = 0;
    int32_t brushHeight = 0;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::DotSceneLoader* sceneLoader = nullptr;
    Ogre::DotSceneSaver* sceneSaver = nullptr;
    float lastMouseX = 0.0f;
    float lastMouseY = 0.0f;
    float lastMouseZ = 0.0f;
    Ogre::Camera* camera = nullptr;
    Ogre::Stronicowanie* pager = nullptr;
};
