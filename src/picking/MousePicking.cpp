#include "picking/MousePicking.h"

#include "QueryFlags.h"
#include "picking/RayCaster.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneQuery.h>

#include <memory>
#include <stdexcept>
#include "Kafle.h"

namespace kafle
{

Vector2 cursorToViewport(int x, int y, int width, int height)
{
    const Real vx = width > 0 ? static_cast<Real>(x) / static_cast<Real>(width) : 0.0f;
    const Real vy = height > 0 ? static_cast<Real>(y) / static_cast<Real>(height) : 0.0f;
    return Vector2(vx, vy);
}

Ray pickingRay(const Camera& camera, int x, int y, int width, int height)
{
    const Vector2 v = cursorToViewport(x, y, width, height);
    return camera.getCameraToViewportRay(v.x, v.y);
}

Ray MousePicking::getFromCameraRay(const OIS::MouseEvent& e)
{
    int width = e.state.width;
    int height = e.state.height;
    if (Root* root = Root::getSingletonPtr())
    {
        if (RenderWindow* window = root->getAutoCreatedWindow())
        {
            width = static_cast<int>(window->getWidth());
            height = static_cast<int>(window->getHeight());
        }
    }
    return pickingRay(*camera, e.state.X.abs, e.state.Y.abs, width, height);
}

bool MousePicking::getMouseHitPointGround(const OIS::MouseEvent& e, Vector3& point)
{
    RayCaster raycast(sceneManager, 2);
    raycast.setRayMask(TERRAIN_QUERY_FLAG);
    return raycast.raycastFromPoint(getFromCameraRay(e), point);
}

bool MousePicking::getMouseHitPoint(const OIS::MouseEvent& e, Vector3& point)
{
    RayCaster raycast(sceneManager, 2);
    return raycast.raycastFromPoint(getFromCameraRay(e), point);
}

bool MousePicking::getMouseHitPoint(const OIS::MouseEvent& e)
{
    Vector3 unused = Vector3::ZERO;
    return getMouseHitPoint(e, unused);
}

MovableObject* MousePicking::getObjectHitObject(const OIS::MouseEvent& e, Vector3& point)
{
    RayCaster raycast(sceneManager, 5);
    Entity* hit = nullptr;
    if (raycast.raycastFromPoint(getFromCameraRay(e), point, hit) &&
        hit->getQueryFlags() != TERRAIN_QUERY_FLAG)
        return hit;
    throw std::runtime_error("Thers no object to return");
}

bool MousePicking::mouseOverGround(const OIS::MouseEvent& e, Vector3& point)
{
    RayCaster raycast(sceneManager, 2);
    Entity* hit = nullptr;
    if (!raycast.raycastFromPoint(getFromCameraRay(e), point, hit))
        return false;
    return hit->getQueryFlags() == TERRAIN_QUERY_FLAG;
}

MovableObject* MousePicking::getObjectHitBox(const OIS::MouseEvent& e, Vector3& /*point*/)
{
    SceneManager* scene = sceneManager;
    auto release = [scene](RaySceneQuery* q) { scene->destroyQuery(q); };
    std::unique_ptr<RaySceneQuery, decltype(release)> query(
        scene->createRayQuery(getFromCameraRay(e), 0xFFFFFFFF), release);
    query->setSortByDistance(true, 0);
    for (const RaySceneQueryResultEntry& entry : query->execute())
    {
        if (entry.movable != nullptr && entry.movable->getQueryFlags() != TERRAIN_QUERY_FLAG)
            return entry.movable;
    }
    return nullptr;
}

} // namespace kafle
