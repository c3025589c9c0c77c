#include "picking/MousePicking.h"

#include "QueryFlags.h"
#include "picking/RayCandidates.h"
#include "picking/RayCaster.h"
#include "scene/PlacedIndex.h"
#include "terrain/HeightmapRay.h"

#include <OgreCamera.h>
#include <OgreEntity.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneQuery.h>

#include <algorithm>
#include <limits>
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

namespace
{
// How much nearer than the first entity hit the heightmap's ground must be
// to stand in front of it, in world units: the pages draw the same triangles,
// so their hit and the march's differ by rounding only, and a page keeps its
// own hit point as before.
constexpr Real GROUND_MARGIN = 1.0f;

// Where a hit lies along the ray, in lengths of its direction.
Real along(const Ray& ray, const Vector3& point)
{
    const Real length = ray.getDirection().length();
    return length > 0.0f ? (point - ray.getOrigin()).length() / length : 0.0f;
}

// The limit before a hit at point, less the margin.
Real before(const Ray& ray, const Vector3& point)
{
    const Real length = ray.getDirection().length();
    return along(ray, point) - (length > 0.0f ? GROUND_MARGIN / length : 0.0f);
}
}

bool MousePicking::heightmapGround(const Ray& ray, Real maxT, Vector3& point) const
{
    // ground past the far clip is not drawn: the cursor is not over it
    if (camera != nullptr && camera->getFarClipDistance() > 0.0f)
    {
        const Real depth = ray.getDirection().dotProduct(camera->getDerivedDirection());
        if (depth > 0.0f)
            maxT = std::min(maxT, camera->getFarClipDistance() / depth);
    }
    if (!ground || maxT <= 0.0f)
        return false;
    HeightmapRay::Hit hit;
    if (!HeightmapRay::firstHit(ground(), marchRay(ray), hit, maxT))
        return false;
    point = Vector3(hit.x, hit.y, hit.z);
    return true;
}

bool MousePicking::groundOnRay(const Ray& ray, Vector3& point)
{
    RayCaster raycast(sceneManager, 2);
    raycast.setRayMask(TERRAIN_QUERY_FLAG);
    Vector3 page;
    const bool onPage = raycast.raycastFromPoint(ray, page);
    const Real limit = onPage ? before(ray, page) : std::numeric_limits<Real>::infinity();
    if (heightmapGround(ray, limit, point))
        return true;
    if (onPage)
        point = page;
    return onPage;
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
    return groundOnRay(getFromCameraRay(e), point);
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
    const Ray ray = getFromCameraRay(e);
    RayCaster raycast(sceneManager, 5);
    Entity* hit = nullptr;
    Vector3 unused;
    // an object behind far ground is hidden by it
    if (raycast.raycastFromPoint(ray, point, hit) && hit->getQueryFlags() != TERRAIN_QUERY_FLAG &&
        !heightmapGround(ray, before(ray, point), unused))
        return hit;
    throw std::runtime_error("Thers no object to return");
}

bool MousePicking::mouseOverGround(const OIS::MouseEvent& e, Vector3& point)
{
    const Ray ray = getFromCameraRay(e);
    RayCaster raycast(sceneManager, 2);
    Entity* hit = nullptr;
    Vector3 first;
    const bool any = raycast.raycastFromPoint(ray, first, hit);
    // ground the pages do not show may lie before the first entity, or
    // under a cursor that hits no entity at all
    const Real limit = any ? before(ray, first) : std::numeric_limits<Real>::infinity();
    if (heightmapGround(ray, limit, point))
        return true;
    if (!any)
        return false;
    point = first;
    return hit->getQueryFlags() == TERRAIN_QUERY_FLAG;
}

MovableObject* MousePicking::getObjectHitBox(const OIS::MouseEvent& e, Vector3& /*point*/)
{
    SceneManager* scene = sceneManager;
    const Ray ray = getFromCameraRay(e);
    if (PlacedIndex* index = PlacedIndex::of(scene))
    {
        index->refresh();
        RayCandidates candidates(*index, ray, 0xFFFFFFFF);
        RayCandidates::Candidate next{nullptr, 0};
        while (candidates.next(next, std::numeric_limits<Real>::infinity()))
            if (next.movable->getQueryFlags() != TERRAIN_QUERY_FLAG)
                return next.movable;
        return nullptr;
    }
    auto release = [scene](RaySceneQuery* q) { scene->destroyQuery(q); };
    std::unique_ptr<RaySceneQuery, decltype(release)> query(scene->createRayQuery(ray, 0xFFFFFFFF), release);
    query->setSortByDistance(true, 0);
    for (const RaySceneQueryResultEntry& entry : query->execute())
    {
        if (entry.movable != nullptr && entry.movable->getQueryFlags() != TERRAIN_QUERY_FLAG)
            return entry.movable;
    }
    return nullptr;
}

} // namespace kafle
