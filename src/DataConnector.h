#pragma once

#include <cstdint>
#include "Kafle.h"

namespace Ogre
{
class Camera;
class SceneManager;
}

namespace kafle
{

class PickedObject;
class SceneReader;
class SceneWriter;
class TerrainPager;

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
    PickedObject* selectedObject = nullptr;
    int32_t editMode = 0;
    uint32_t brushSize = 0;
    int32_t brushHeight = 0;
    Ogre::SceneManager* sceneManager = nullptr;
    SceneReader* sceneLoader = nullptr;
    SceneWriter* sceneSaver = nullptr;
    float lastMouseX = 0.0f;
    float lastMouseY = 0.0f;
    float lastMouseZ = 0.0f;
    Ogre::Camera* camera = nullptr;
    TerrainPager* pager = nullptr;
};

} // namespace kafle
