/*
 * Finds the nearest surface point of a scene's entities along a ray. The raycastFromPoint
 * overloads all go to cast, which chooses a source of candidates sorted by distance, RayCandidates
 * over the index or the engine's query behind QueryCandidates, and gives it to examine. examine
 * keeps the closest hit so far and passes it back as the bound for the next candidate, so the loop
 * ends once no remaining box starts before that hit. Pages that carry a GroundSurface are marched
 * over their heights and other entities are tested triangle by triangle; both measure in lengths
 * of the ray's direction, which makes their hits comparable.
 */
#include "picking/RayCaster.h"

#include "picking/MeshTriangles.h"
#include "picking/RayCandidates.h"
#include "scene/PlacedIndex.h"
#include "terrain/GroundSurface.h"
#include "terrain/HeightmapRay.h"

#include <OgreEntity.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneQuery.h>

#include <algorithm>
#include <limits>
#include <memory>
#include "Kafle.h"

namespace kafle
{

RayTestResult intersectsFrontFace(const Ray& ray, const Vector3& a, const Vector3& b,
                                  const Vector3& c)
{
    return Math::intersects(ray, a, b, c, true, false);
}

RayCaster::RayCaster(SceneManager* scene) : scene(scene), rayMask(0), resultLimit(0)
{
}

RayCaster::RayCaster(SceneManager* scene, int limit) : scene(scene), rayMask(0), resultLimit(limit)
{
}

void RayCaster::setRayMask(int mask)
{
    rayMask = mask;
}

bool RayCaster::raycastFromPoint(Ray ray, Vector3& result)
{
    return cast(ray, result, nullptr);
}

bool RayCaster::raycastFromPoint(Ray ray, Vector3& result, Entity*& entity)
{
    return cast(ray, result, &entity);
}

bool RayCaster::raycastFromPoint(const Vector3& point, const Vector3& direction, Vector3& result)
{
    return cast(Ray(point, direction), result, nullptr);
}

// The direction is copied without normalising, so a parameter returned by the march has the same
// unit as the engine ray's own and the two can be added and compared.
HeightmapRay::Ray marchRay(const Ray& ray)
{
    HeightmapRay::Ray r;
    r.originX = ray.getOrigin().x;
    r.originY = ray.getOrigin().y;
    r.originZ = ray.getOrigin().z;
    r.directionX = ray.getDirection().x;
    r.directionY = ray.getDirection().y;
    r.directionZ = ray.getDirection().z;
    return r;
}

const GroundSurface* pageGround(const Entity& entity)
{
    const Any& bound = entity.getUserObjectBindings().getUserAny(PAGE_GROUND_KEY);
    // The pointer form of any_cast yields null for a value of another type instead of throwing.
    // The result points into the entity's own binding and must not be kept longer than that.
    return bound.has_value() ? any_cast<GroundSurface>(&const_cast<Any&>(bound)) : nullptr;
}

namespace
{

// The engine query's sorted list read as RayCandidates is.
class QueryCandidates
{
public:
    explicit QueryCandidates(const RaySceneQueryResult& list) : list(list) {}
    bool next(RayCandidates::Candidate& candidate, Real bound)
    {
        // A candidate beyond the bound is not consumed: the position stays, and a later call with
        // a larger bound still gets it.
        if (at >= list.size() || list[at].distance > bound)
            return false;
        candidate = RayCandidates::Candidate{list[at].movable, list[at].distance};
        ++at;
        return true;
    }

private:
    // Refers to the result list held by the query, so the query has to stay alive while candidates
    // are read.
    const RaySceneQueryResult& list;
    size_t at = 0;
};

} // namespace

bool RayCaster::cast(const Ray& ray, Vector3& result, Entity** entity)
{
    SceneManager* sceneManager = scene;
    // a character whose entity is gone asks of no scene
    if (sceneManager == nullptr)
        return false;

    // With an index of the placed objects the ray reads only the cells it
    // crosses; without one, the engine's query tests every movable.
    if (PlacedIndex* index = fullQuery ? nullptr : PlacedIndex::of(sceneManager))
    {
        index->refresh();
        // A mask of 0 must become all bits here, because the candidate filter ands it with the
        // query flags and would otherwise reject every object.
        RayCandidates candidates(*index, ray, rayMask != 0 ? static_cast<uint32>(rayMask) : 0xFFFFFFFF);
        return examine(candidates, ray, result, entity);
    }

    // Released on every return, including the early one and engine exceptions.
    auto release = [sceneManager](RaySceneQuery* q) { sceneManager->destroyQuery(q); };
    std::unique_ptr<RaySceneQuery, decltype(release)> query(
        sceneManager->createRayQuery(ray, 0xFFFFFFFF), release);
    if (rayMask != 0)
        query->setQueryMask(static_cast<uint32>(rayMask));
    // A maximum of 0 asks the engine for the whole sorted list; the limit on positions is applied
    // in examine.
    query->setSortByDistance(true, 0);
    QueryCandidates candidates(query->execute());
    return examine(candidates, ray, result, entity);
}

// Works with either source as long as next delivers ascending distances. With a hit at 40, a box
// starting at 35 is still examined, since its surface may lie nearer, but one starting at 45 ends
// the loop; in an unsorted list that could cut off a nearer box.
template <class Candidates>
bool RayCaster::examine(Candidates& candidates, const Ray& ray, Vector3& result, Entity** entity)
{
    // Negative means nothing has been hit yet. Zero is a real hit at the ray's origin, hence the
    // tests against 0.0f.
    Real closest = -1.0f;
    Vector3 hitPoint = Vector3::ZERO;
    Entity* hitEntity = nullptr;
    const uint32_t limit = static_cast<uint32_t>(resultLimit);

    RayCandidates::Candidate next{nullptr, 0};
    // Candidates come sorted: one whose box starts behind the hit cannot beat it.
    for (uint32_t i = 0; candidates.next(next, closest >= 0.0f ? closest : std::numeric_limits<Real>::infinity()); ++i)
    {
        MovableObject* movable = next.movable;
        if (movable != nullptr && movable->getMovableType() == EntityFactory::FACTORY_TYPE_NAME)
        {
            auto* candidate = static_cast<Entity*>(movable);
            const Node* node = candidate->getParentNode();

            // Terrain pages carry the ground they draw: the ray is marched
            // over the heightmap across the page's box instead of testing
            // its thousands of triangles (the same surface, cut the same way;
            // the skirt below its edges is never hit).
            if (const GroundSurface* ground = pageGround(*candidate))
            {
                // the page's own square (its bounds are padded), over the
                // heights its bounds hold
                const AxisAlignedBox& bounds = candidate->getWorldBoundingBox(true);
                const Vector3 centre = node->_getDerivedPosition();
                const Real half = Real(ground->pageSize) / 2;
                const AxisAlignedBox square(centre.x - half, bounds.getMinimum().y, centre.z - half, centre.x + half,
                                            bounds.getMaximum().y, centre.z + half);
                Real enter = 0, leave = 0;
                if (!bounds.isNull() && Math::intersects(ray, square, &enter, &leave))
                {
                    enter = std::max<Real>(enter, 0);
                    // The march starts where the ray enters the square, so its parameter counts
                    // from there: entering at 30 with a march hit at 5 gives a distance of 35. It
                    // may run no further than leave - enter, which keeps the hit inside this page.
                    const HeightmapRay::Ray march = marchRay(Ray(ray.getPoint(enter), ray.getDirection()));
                    HeightmapRay::Hit hit;
                    if (HeightmapRay::firstHit(*ground, march, hit, leave - enter) &&
                        (closest < 0.0f || enter + hit.t < closest))
                    {
                        closest = enter + hit.t;
                        hitPoint = ray.getPoint(closest);
                        hitEntity = candidate;
                    }
                }
            }
            else
            {

            uint32_t vertexCount = 0;
            uint32_t indexCount = 0;
            Vector3* rawVertices = nullptr;
            uint32_t* rawIndices = nullptr;
            MeshTriangles::getMeshInformation(candidate->getMesh(), vertexCount, rawVertices,
                                         indexCount, rawIndices, node->_getDerivedPosition(),
                                         node->_getDerivedOrientation(),
                                         node->_getDerivedScale());
            // The arrays are handed over to this function; the wrappers free them with the
            // candidate, also when an exception passes.
            std::unique_ptr<Vector3[]> vertices(rawVertices);
            std::unique_ptr<uint32_t[]> indices(rawIndices);

            bool nearer = false;
            // An incomplete last triple is left out: with 8 indices j takes 0 and 3, and the last
            // two are ignored.
            for (uint32_t j = 0; j + 2 < indexCount; j += 3)
            {
                const uint32_t a = indices[j], b = indices[j + 1], c = indices[j + 2];
                if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
                    continue; // a broken mesh must not make us read past the copy
                const RayTestResult hit =
                    intersectsFrontFace(ray, vertices[a], vertices[b], vertices[c]);
                if (hit.first && (closest < 0.0f || hit.second < closest))
                {
                    closest = hit.second;
                    nearer = true;
                }
            }
            // closest is shared by all candidates, so the flag tells whether this entity improved
            // it. The point is computed once, after its last triangle.
            if (nearer)
            {
                hitPoint = ray.getPoint(closest);
                hitEntity = candidate;
            }
            }
        }

        // Every candidate uses up a position, also one that is no entity or whose surface the ray
        // misses. With limit 0 a miss on the first box therefore ends the search without a hit.
        if (i >= limit)
            break;
    }

    if (closest < 0.0f)
        return false;
    result = hitPoint;
    if (entity != nullptr)
        *entity = hitEntity;
    return true;
}

} // namespace kafle
