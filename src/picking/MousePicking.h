#pragma once


#include <OgreRay.h>
#include <OgreVector.h>

#include <OISMouse.h>

#include "terrain/GroundSurface.h"

#include <functional>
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
// and sets the fields at start-up.
//
// Ground is found on the loaded terrain pages (the ray caster) and, where
// they do not reach, on the heightmap itself (HeightmapRay): far land drawn
// by what the caster cannot pick is still ground under the cursor. A page
// hit stands unless the heightmap's ground comes more than a unit before it.
class MousePicking
{
public:
    MousePicking() = default;

    // The camera ray through the cursor. The window size is the render
    // window's; without a window (not created yet) the mouse state's area,
    // which the application keeps equal to the window size, is used.
    Ray getFromCameraRay(const OIS::MouseEvent& e);

    // Nearest ground point under the cursor; objects do not block it.
    bool getMouseHitPointGround(const OIS::MouseEvent& e, Vector3& point);
    // Nearest point of any entity under the cursor.
    bool getMouseHitPoint(const OIS::MouseEvent& e, Vector3& point);
    bool getMouseHitPoint(const OIS::MouseEvent& e);
    // The nearest entity under the cursor when it is not terrain and no
    // ground lies before it; throws std::runtime_error("Thers no object to
    // return") otherwise. The hit point is written whenever an entity, terrain
    // included, was hit.
    MovableObject* getObjectHitObject(const OIS::MouseEvent& e, Vector3& point);
    // Whether the nearest thing under the cursor is ground: a page (query
    // flags exactly 4) or the heightmap's ground before any entity; point
    // receives the hit point whenever something is hit.
    bool mouseOverGround(const OIS::MouseEvent& e, Vector3& point);
    // The nearest non-terrain object by bounding volume only, or null.
    // point is not used.
    MovableObject* getObjectHitBox(const OIS::MouseEvent& e, Vector3& point);

    // Nearest ground along a ray, pages first, then the heightmap before
    // them (see above); the outputs change only on a hit.
    bool groundOnRay(const Ray& ray, Vector3& point);

    Camera* camera = nullptr;
    SceneManager* sceneManager = nullptr;
    // The heightmap as ground, asked at each pick (it may be replaced by an
    // import); without it only the pages are ground.
    std::function<GroundSurface()> ground;

private:
    // The heightmap's ground on the ray strictly before maxT (in lengths of
    // the ray's direction) and before the camera's far clip.
    bool heightmapGround(const Ray& ray, Real maxT, Vector3& point) const;
};

} // namespace kafle
