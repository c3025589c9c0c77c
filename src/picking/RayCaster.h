#pragma once

#include <OgreMath.h>
#include <OgreRay.h>
#include <OgreVector.h>

#include "QueryFlags.h"
#include "terrain/HeightmapRay.h"

#include <cstdint>
#include "Kafle.h"

namespace Ogre
{
class Entity;
class SceneManager;
}

namespace kafle
{

// Ray / triangle test that only counts triangles seen from their front
// (counter-clockwise) side, so terrain cannot be hit from below.
RayTestResult intersectsFrontFace(const Ray& ray, const Vector3& a, const Vector3& b,
                                  const Vector3& c);

// The engine's ray as the heightmap march takes it.
HeightmapRay::Ray marchRay(const Ray& ray);

// The ground a page entity carries (PAGE_GROUND_KEY), or null.
const GroundSurface* pageGround(const Entity& entity);

// Polygon-level ray cast against the entities of a scene.
// The engine query yields the candidates whose bounding volumes the ray
// crosses, nearest first; their triangles decide the hit. Made for one
// question and discarded afterwards.
class RayCaster
{
public:
    // No mask; only the nearest candidate is examined. Without a scene
    // (null) nothing is ever hit.
    explicit RayCaster(SceneManager* scene);
    // Candidates at sorted positions 0 .. limit are examined (limit compared
    // unsigned, so a negative limit examines all of them).
    RayCaster(SceneManager* scene, int limit);

    // Query flags a candidate must share; 0 means every entity is a candidate.
    void setRayMask(int mask);
    // Asks the engine's query, which tests every movable of the scene, even
    // where an index of the placed objects is installed: the reference the
    // index is checked and measured against.
    void setFullQuery(bool on) { fullQuery = on; }

    // Nearest front-facing triangle hit. On a miss the outputs keep their values.
    bool raycastFromPoint(Ray ray, Vector3& result);
    bool raycastFromPoint(Ray ray, Vector3& result, Entity*& entity);
    bool raycastFromPoint(const Vector3& point, const Vector3& direction, Vector3& result);

private:
    bool cast(const Ray& ray, Vector3& result, Entity** entity);
    template <class Candidates>
    bool examine(Candidates& candidates, const Ray& ray, Vector3& result, Entity** entity);

    SceneManager* scene;
    int32_t rayMask;
    int32_t resultLimit;
    bool fullQuery = false;
};

} // namespace kafle
