#pragma once


#include <OgreRay.h>
#include <OgreVector.h>

#include <OISMouse.h>
#include "Kafle.h"

namespace Ogre
{
class Camera;
class MovableObject;
class SceneManager;
}

namespace kafle
{

// Viewport coordinates (0..1 from the top-left) of a cursor at pixel (x, y)
// of a window of the given size. A zero size maps to 0 instead of dividing
// by zero (the window is not known yet).
Vector2 cursorToViewport(int x, int y, int width, int height);

// The camera ray through a cursor at pixel (x, y) of a window of the given size.
Ray pickingRay(const Camera& camera, int x, int y, int width, int height);

// Answers the editor's picking questions for a mouse event: the ground point,
// the object or any entity under the cursor. The application derives from it
// and sets both fields at start-up.
class MousePicking
{
public:
    MousePicking() = default;

    // The camera ray through the cursor. The window size is the render
    // window's; without a window (not created yet) the mouse state's area,
    // which the application keeps equal to the window size, is used.
    Ray getFromCameraRay(const OIS::MouseEvent& e);

    // Nearest terrain point under the cursor; objects do not block it.
    bool getMouseHitPointGround(const OIS::MouseEvent& e, Vector3& point);
    // Nearest point of any entity under the cursor.
    bool getMouseHitPoint(const OIS::MouseEvent& e, Vector3& point);
    bool getMouseHitPoint(const OIS::MouseEvent& e);
    // The nearest entity under the cursor when it is not terrain; throws
    // std::runtime_error("Thers no object to return") otherwise. The hit point
    // is written whenever something, terrain included, was hit.
    MovableObject* getObjectHitObject(const OIS::MouseEvent& e, Vector3& point);
    // Whether the nearest entity under the cursor is terrain (query flags
    // exactly 4); point receives the hit point whenever something is hit.
    bool mouseOverGround(const OIS::MouseEvent& e, Vector3& point);
    // The nearest non-terrain object by bounding volume only, or null.
    // point is not used.
    MovableObject* getObjectHitBox(const OIS::MouseEvent& e, Vector3& point);

    Camera* camera = nullptr;
    SceneManager* sceneManager = nullptr;
};

} // namespace kafle
