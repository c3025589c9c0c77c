#pragma once

#include "scene/GridRayCells.h"

#include <OgreRay.h>

#include <vector>
#include "Kafle.h"

namespace kafle
{

class PlacedIndex;

// The movables a ray meets by their world boxes, nearest first, as the
// engine's ray query sorted by distance lists them (same filters: query
// flags against the mask, in the scene, lights and effects left out; ties
// in the order the query reads them, by type and then name): the placed
// objects from the index's grid, only the cells the ray crosses, and the
// few others (terrain pages, characters, the pointer) from the scene.
// Lazy: a caller that stops at the first hit reads few cells. The index
// must be current (PlacedIndex::refresh) while it is used.
class RayCandidates
{
public:
    struct Candidate
    {
        MovableObject* movable;
        Real distance;
    };

    RayCandidates(PlacedIndex& index, const Ray& ray, uint32 mask);

    // The next candidate if its distance is at most `bound`; otherwise false,
    // and it stays for a later call.
    bool next(Candidate& candidate, Real bound);

private:
    // Whether a grid candidate nearer than `bound` may remain; leaves the
    // nearest known one on top of the heap once no unread cell can beat it.
    bool gridAhead(Real bound);
    void read(const std::vector<SpatialGrid::Slot>& slots);

    PlacedIndex& index;
    Ray ray;
    float from[3], along[3];
    uint32 mask;
    std::vector<Candidate> others;
    size_t nextOther = 0;
    std::vector<Candidate> heap;
    GridRayCells cells;
    uint32_t visit;
    bool cellWaiting = false;
    bool cellsDone = false;
    int waitingX = 0, waitingZ = 0;
    float waitingEnter = 0, waitingLeave = 0;
    // grid candidates up to here are final: every unread cell lies beyond
    Real settled;
};

// Engine order of candidates: distance, then type name, then name.
bool rayCandidateBefore(const RayCandidates::Candidate& a, const RayCandidates::Candidate& b);

} // namespace kafle
