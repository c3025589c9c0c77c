/*
 * Merges two sources of movables into one stream, nearest first. The constructor tests the
 * unplaced objects against the ray at once and sorts the hits into a list, while placed objects
 * enter a heap as gridAhead walks the cells and passes their slots to read. next compares the
 * heads of both and hands out the earlier one, so a caller that stops soon leaves the further
 * cells unread. A heap entry may leave only once settled has reached its distance, or an unread
 * cell could still hold something nearer.
 */
#include "picking/RayCandidates.h"

#include "scene/PlacedIndex.h"

#include <OgreMath.h>
#include <OgreMovableObject.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include "Kafle.h"

namespace kafle
{

namespace
{

const Real INF = std::numeric_limits<Real>::infinity();

float rayOrigin(const Ray& ray, int axis)
{
    return ray.getOrigin()[size_t(axis)];
}

// The cell walk and the engine's box test round differently: a candidate
// counts as settled only this far before the walk's own parameter.
Real slack(Real t)
{
    return Real(0.01) + std::abs(t) * Real(1e-4);
}

// The standard heap functions keep the greatest element in front, so the order is reversed to have
// the nearest candidate there.
struct Later
{
    bool operator()(const RayCandidates::Candidate& a, const RayCandidates::Candidate& b) const
    {
        return rayCandidateBefore(b, a);
    }
};

bool meets(const Ray& ray, const MovableObject& movable, uint32 mask, Real& distance)
{
    if ((movable.getQueryFlags() & mask) == 0 || !movable.isInScene())
        return false;
    // the box the last update of its node left, as the engine's query reads it
    const std::pair<bool, Real> hit = Math::intersects(ray, movable.getWorldBoundingBox());
    distance = hit.second;
    return hit.first;
}

} // namespace

bool rayCandidateBefore(const RayCandidates::Candidate& a, const RayCandidates::Candidate& b)
{
    if (a.distance != b.distance)
        return a.distance < b.distance;
    // the query reads its lists by type, each by name
    const int type = a.movable->getMovableType().compare(b.movable->getMovableType());
    if (type != 0)
        return type < 0;
    return a.movable->getName() < b.movable->getName();
}

// from and along are declared ahead of cells in the class and so are filled before cells is built
// from them; keep that order.
RayCandidates::RayCandidates(PlacedIndex& index, const Ray& ray, uint32 mask)
    : index(index), ray(ray), from{rayOrigin(ray, 0), rayOrigin(ray, 1), rayOrigin(ray, 2)},
      along{ray.getDirection().x, ray.getDirection().y, ray.getDirection().z}, mask(mask),
      cells(index.objects(), from, along),
      visit(index.objects().newVisit()), settled(-INF)
{
    std::vector<MovableObject*>& unplaced = index.unplacedObjects();
    for (MovableObject* movable : unplaced)
    {
        Real distance = 0;
        if (meets(ray, *movable, mask, distance))
            others.push_back(Candidate{movable, distance});
    }
    std::sort(others.begin(), others.end(), rayCandidateBefore);
    // Wide slots go into the heap before any cell is walked. They still wait there, because
    // settled starts at minus infinity.
    read(index.objects().wide());
}

void RayCandidates::read(const std::vector<SpatialGrid::Slot>& slots)
{
    const SpatialGrid& grid = index.objects();
    for (const SpatialGrid::Slot& slot : slots)
    {
        // the copied box first, a little grown: the engine's own test on the
        // object's box decides
        SpatialGrid::Box grown = slot.box;
        for (int axis = 0; axis < 3; ++axis)
        {
            const float pad = 0.01f + 1e-5f * (std::abs(grown.min[axis]) + std::abs(grown.max[axis]));
            grown.min[axis] -= pad;
            grown.max[axis] += pad;
        }
        float t;
        if (!SpatialGrid::rayEntersBox(grown, from, along, t) || !grid.firstVisit(slot.id, visit))
            continue;
        MovableObject* movable = index.object(slot.id);
        Real distance = 0;
        if (movable != nullptr && meets(ray, *movable, mask, distance))
        {
            heap.push_back(Candidate{movable, distance});
            std::push_heap(heap.begin(), heap.end(), Later());
        }
    }
}

bool RayCandidates::gridAhead(Real bound)
{
    for (;;)
    {
        if (!heap.empty() && heap.front().distance <= settled)
            return true;
        // A cell fetched but not yet read stays in the waiting fields, so a call that gave up on
        // its bound is resumed at the same cell by a later one.
        if (!cellWaiting && !cellsDone)
        {
            cellWaiting = cells.next(waitingX, waitingZ, waitingEnter, waitingLeave);
            cellsDone = !cellWaiting;
        }
        if (cellsDone)
        {
            settled = INF;
            return !heap.empty();
        }
        // every unread cell starts beyond the bound: nothing there can be wanted now
        if (Real(waitingEnter) - slack(waitingEnter) > bound && (heap.empty() || heap.front().distance > bound))
            return false;
        read(index.objects().cell(waitingX, waitingZ));
        // A cell left at t = 50 settles distances up to 49.985; a candidate at 49.99 waits until
        // the next cell is read.
        settled = Real(waitingLeave) - slack(waitingLeave);
        cellWaiting = false;
    }
}

bool RayCandidates::next(Candidate& candidate, Real bound)
{
    const bool grid = gridAhead(bound);
    const bool other = nextOther < others.size();
    if (!grid && !other)
        return false;
    // When gridAhead gives up on the bound, whatever the grid still holds lies beyond it, so the
    // other list can be served alone.
    const bool fromGrid = grid && (!other || rayCandidateBefore(heap.front(), others[nextOther]));
    const Candidate& best = fromGrid ? heap.front() : others[nextOther];
    if (best.distance > bound)
        return false;
    // Copied before the pop, since best refers into the heap that pop_heap reorders.
    candidate = best;
    if (fromGrid)
    {
        std::pop_heap(heap.begin(), heap.end(), Later());
        heap.pop_back();
    }
    else
        ++nextOther;
    return true;
}

} // namespace kafle
