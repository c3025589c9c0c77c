/*
 * Keeps entries in hashed xz cells and answers area questions by testing the entries of the cells
 * an area touches. Each entry's record sits in a vector indexed by its id, while copies of its box
 * sit in the cells, or the wide list, that hold it, so both must change together. The area
 * questions share one gathering routine, which skips ids already met by means of visit marks,
 * applies the question's exact test and sorts the result. The ray test uses no grid state.
 */
#include "scene/SpatialGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kafle
{

namespace
{
const std::vector<SpatialGrid::Slot> NO_ENTRIES;
// Cell numbers stay well inside int, whatever the coordinates (infinite boxes too).
constexpr double CELL_LIMIT = 1 << 28;

float squared(float v)
{
    return v * v;
}
}

// A size that is zero, negative or NaN falls back to 1000, so cellOf never divides by zero.
SpatialGrid::SpatialGrid(float cellSize) : size_(cellSize > 0 ? cellSize : 1000.0f)
{
}

int SpatialGrid::cellOf(float x) const
{
    // Floor, not truncation, keeps cells equally wide across zero: with size 1000, -0.5 falls in
    // cell -1 and 999 in cell 0.
    const double c = std::floor(double(x) / double(size_));
    if (std::isnan(c))
        return 0;
    return int(std::max(-CELL_LIMIT, std::min(CELL_LIMIT, c)));
}

uint64_t SpatialGrid::key(int cx, int cz)
{
    // Going through uint32_t stops a negative cz from sign-extending over cx: (1, -1) becomes
    // 0x00000001FFFFFFFF.
    return (uint64_t(uint32_t(cx)) << 32) | uint64_t(uint32_t(cz));
}

uint32_t SpatialGrid::insert(const Box& box, const float origin[3])
{
    uint32_t id;
    if (!freeIds.empty())
    {
        id = freeIds.back();
        freeIds.pop_back();
    }
    else
    {
        id = uint32_t(entries.size());
        entries.emplace_back();
    }
    Entry& e = entries[id];
    e.box = box;
    std::copy(origin, origin + 3, e.origin);
    e.live = true;
    ++count;
    // Comes after the box and origin are stored, because list reads both from the entry.
    list(id);
    return id;
}

void SpatialGrid::update(uint32_t id, const Box& box, const float origin[3])
{
    if (!holds(id))
        return;
    Entry& e = entries[id];
    const float footprint[4] = {std::min(box.min[0], origin[0]), std::min(box.min[2], origin[2]),
                                std::max(box.max[0], origin[0]), std::max(box.max[2], origin[2])};
    // The same footprint as in list, so an entry that moves within its cells skips the unlisting.
    // A wide entry has no cells to compare and is always listed afresh.
    const bool sameCells = !e.wide && cellOf(footprint[0]) == e.cx0 && cellOf(footprint[1]) == e.cz0 &&
                           cellOf(footprint[2]) == e.cx1 && cellOf(footprint[3]) == e.cz1;
    // Must run before list, which overwrites the cell range that unlist needs to find the old
    // slots.
    if (!sameCells)
        unlist(id);
    e.box = box;
    std::copy(origin, origin + 3, e.origin);
    if (!sameCells)
        list(id);
    else
    {
        // The cells hold copies of the box, so these need refreshing even when the cell range
        // stays the same. The height extent is widened here because list is not called.
        relist(id);
        extentY[0] = std::min(extentY[0], box.min[1]);
        extentY[1] = std::max(extentY[1], box.max[1]);
    }
}

void SpatialGrid::remove(uint32_t id)
{
    if (!holds(id))
        return;
    unlist(id);
    // With live cleared, a second remove of this id stops at holds, so the id cannot enter freeIds
    // twice.
    entries[id].live = false;
    freeIds.push_back(id);
    --count;
}

void SpatialGrid::list(uint32_t id)
{
    Entry& e = entries[id];
    e.cx0 = cellOf(std::min(e.box.min[0], e.origin[0]));
    e.cz0 = cellOf(std::min(e.box.min[2], e.origin[2]));
    e.cx1 = cellOf(std::max(e.box.max[0], e.origin[0]));
    e.cz1 = cellOf(std::max(e.box.max[2], e.origin[2]));
    // Cell ranges are inclusive: a difference of 63 is 64 cells and still bucketed, 64 is 65 cells
    // and wide.
    e.wide = e.cx1 - e.cx0 >= MAX_SPAN || e.cz1 - e.cz0 >= MAX_SPAN;
    if (e.wide)
        wideEntries.push_back(Slot{id, e.box});
    else
    {
        for (int cx = e.cx0; cx <= e.cx1; ++cx)
            for (int cz = e.cz0; cz <= e.cz1; ++cz)
                cells[key(cx, cz)].push_back(Slot{id, e.box});
        if (!any)
        {
            extentCells[0] = e.cx0, extentCells[1] = e.cz0, extentCells[2] = e.cx1, extentCells[3] = e.cz1;
            any = true;
        }
        extentCells[0] = std::min(extentCells[0], e.cx0);
        extentCells[1] = std::min(extentCells[1], e.cz0);
        extentCells[2] = std::max(extentCells[2], e.cx1);
        extentCells[3] = std::max(extentCells[3], e.cz1);
    }
    // Heights count wide entries too, while the cell extent covers bucketed ones alone; hence the
    // two separate flags.
    if (!anyHeight)
    {
        extentY[0] = e.box.min[1], extentY[1] = e.box.max[1];
        anyHeight = true;
    }
    extentY[0] = std::min(extentY[0], e.box.min[1]);
    extentY[1] = std::max(extentY[1], e.box.max[1]);
}

void SpatialGrid::unlist(uint32_t id)
{
    const Entry& e = entries[id];
    // Fills the gap with the last slot instead of shifting the rest. Slot order is therefore
    // arbitrary, which gather makes up for by sorting.
    auto drop = [id](std::vector<Slot>& slots) {
        auto at = std::find_if(slots.begin(), slots.end(), [id](const Slot& s) { return s.id == id; });
        if (at != slots.end())
        {
            *at = slots.back();
            slots.pop_back();
        }
    };
    if (e.wide)
    {
        drop(wideEntries);
        return;
    }
    for (int cx = e.cx0; cx <= e.cx1; ++cx)
        for (int cz = e.cz0; cz <= e.cz1; ++cz)
        {
            auto found = cells.find(key(cx, cz));
            if (found == cells.end())
                continue;
            drop(found->second);
            // Emptied cells are erased so that cells.size() stays the number of occupied cells,
            // which gather weighs against the area.
            if (found->second.empty())
                cells.erase(found);
        }
}

void SpatialGrid::relist(uint32_t id)
{
    const Entry& e = entries[id];
    auto copy = [&](std::vector<Slot>& slots) {
        for (Slot& slot : slots)
            if (slot.id == id)
                slot.box = e.box;
    };
    if (e.wide)
    {
        copy(wideEntries);
        return;
    }
    for (int cx = e.cx0; cx <= e.cx1; ++cx)
        for (int cz = e.cz0; cz <= e.cz1; ++cz)
        {
            auto found = cells.find(key(cx, cz));
            if (found != cells.end())
                copy(found->second);
        }
}

const std::vector<SpatialGrid::Slot>& SpatialGrid::cell(int cx, int cz) const
{
    // Looks up without creating the cell. The returned reference to a listed cell ends when its
    // last entry is unlisted.
    auto found = cells.find(key(cx, cz));
    return found == cells.end() ? NO_ENTRIES : found->second;
}

bool SpatialGrid::extent(int& minCX, int& minCZ, int& maxCX, int& maxCZ, float& lowY, float& highY) const
{
    minCX = extentCells[0], minCZ = extentCells[1], maxCX = extentCells[2], maxCZ = extentCells[3];
    lowY = extentY[0], highY = extentY[1];
    return any;
}

uint32_t SpatialGrid::newVisit() const
{
    // New marks start at 0, a number no visit gets, so they read as unvisited.
    if (marks.size() < entries.size())
        marks.resize(entries.size(), 0);
    if (++visits == 0)
    {
        // wrapped round: old marks could pass for new ones
        std::fill(marks.begin(), marks.end(), 0);
        visits = 1;
    }
    return visits;
}

bool SpatialGrid::firstVisit(uint32_t id, uint32_t visit) const
{
    // Entries may have been inserted since the visit began. The id must belong to an existing
    // record. Finish one visit before starting another, gather's included: a later visit
    // overwrites the marks of the earlier one.
    if (id >= marks.size())
        marks.resize(entries.size(), 0);
    if (marks[id] == visit)
        return false;
    marks[id] = visit;
    return true;
}

template <class Test>
std::vector<uint32_t> SpatialGrid::gather(float minX, float minZ, float maxX, float maxZ, Test test) const
{
    std::vector<uint32_t> found;
    // Written as negations so that NaN bounds, as well as reversed ones from a negative radius,
    // give an empty result.
    if (!(minX <= maxX) || !(minZ <= maxZ))
        return found;
    const uint32_t visit = newVisit();
    auto consider = [&](uint32_t id) {
        if (firstVisit(id, visit) && test(entries[id]))
            found.push_back(id);
    };
    // only the occupied cells: an area far wider than the objects costs no more
    const int cx0 = std::max(cellOf(minX), extentCells[0]), cx1 = std::min(cellOf(maxX), extentCells[2]);
    const int cz0 = std::max(cellOf(minZ), extentCells[1]), cz1 = std::min(cellOf(maxZ), extentCells[3]);
    if (any && cx0 <= cx1 && cz0 <= cz1)
    {
        // Walks whichever is shorter: an area of 100 x 100 cells over 50 occupied ones reads the
        // 50 from the map instead of making 10000 lookups.
        if (uint64_t(cx1 - cx0 + 1) * uint64_t(cz1 - cz0 + 1) > cells.size())
        {
            for (const auto& c : cells)
            {
                // Undoes key: the conversion through uint32_t brings negative cell numbers back.
                const int cx = int(uint32_t(c.first >> 32)), cz = int(uint32_t(c.first));
                if (cx >= cx0 && cx <= cx1 && cz >= cz0 && cz <= cz1)
                    for (const Slot& slot : c.second)
                        consider(slot.id);
            }
        }
        else
        {
            for (int cx = cx0; cx <= cx1; ++cx)
                for (int cz = cz0; cz <= cz1; ++cz)
                    for (const Slot& slot : cell(cx, cz))
                        consider(slot.id);
        }
    }
    // Wide entries are in no cell, so they are tested whatever the area.
    for (const Slot& slot : wideEntries)
        consider(slot.id);
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<uint32_t> SpatialGrid::originsInRect(float minX, float minZ, float maxX, float maxZ) const
{
    return gather(minX, minZ, maxX, maxZ, [&](const Entry& e) {
        return e.origin[0] >= minX && e.origin[0] <= maxX && e.origin[2] >= minZ && e.origin[2] <= maxZ;
    });
}

std::vector<uint32_t> SpatialGrid::boxesInRect(float minX, float minZ, float maxX, float maxZ) const
{
    return gather(minX, minZ, maxX, maxZ, [&](const Entry& e) {
        return e.box.min[0] <= maxX && e.box.max[0] >= minX && e.box.min[2] <= maxZ && e.box.max[2] >= minZ;
    });
}

// Gathers from the square around the disc, then cuts its corners: for radius 10, an offset of (6,
// 8) gives 100 and counts, (8, 8) gives 128 and does not.
std::vector<uint32_t> SpatialGrid::originsInDisc(float centreX, float centreZ, float radius) const
{
    const float r2 = radius * radius;
    return gather(centreX - radius, centreZ - radius, centreX + radius, centreZ + radius, [&](const Entry& e) {
        return squared(e.origin[0] - centreX) + squared(e.origin[2] - centreZ) <= r2;
    });
}

std::vector<uint32_t> SpatialGrid::boxesInDisc(float centreX, float centreZ, float radius) const
{
    const float r2 = radius * radius;
    return gather(centreX - radius, centreZ - radius, centreX + radius, centreZ + radius, [&](const Entry& e) {
        // the footprint's point nearest the centre
        const float x = std::max(e.box.min[0], std::min(centreX, e.box.max[0]));
        // Clamping the centre to the box gives distance 0 when it lies inside. For a box spanning
        // 10 to 20 and a centre at 5, the nearest point is 10, adding 25 to the sum.
        const float z = std::max(e.box.min[2], std::min(centreZ, e.box.max[2]));
        return squared(x - centreX) + squared(z - centreZ) <= r2;
    });
}

std::vector<uint32_t> SpatialGrid::boxesMeeting(const Box& box) const
{
    // The cells narrow the search in xz only; height is first compared in this test.
    return gather(box.min[0], box.min[2], box.max[0], box.max[2], [&](const Entry& e) {
        for (int axis = 0; axis < 3; ++axis)
            if (e.box.min[axis] > box.max[axis] || e.box.max[axis] < box.min[axis])
                return false;
        return true;
    });
}

bool SpatialGrid::rayEntersBox(const Box& box, const float origin[3], const float direction[3], float& t)
{
    // Starting at 0 rejects boxes behind the origin and makes t 0 from inside.
    float enter = 0.0f;
    float leave = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis)
    {
        // A ray parallel to this pair of faces never crosses them, so it needs only to start
        // between them; dividing could give 0 / 0.
        if (direction[axis] == 0.0f)
        {
            if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis])
                return false;
            continue;
        }
        float a = (box.min[axis] - origin[axis]) / direction[axis];
        float b = (box.max[axis] - origin[axis]) / direction[axis];
        // A negative direction meets the max face first. From 0 along -1, a box spanning 2 to 4
        // gives -2 and -4, swapped to -4 and -2; leave is then below enter, a miss.
        if (a > b)
            std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
        if (enter > leave)
            return false;
    }
    // Set on a hit only. It counts in lengths of direction, so it is a distance only for a unit
    // vector.
    t = enter;
    return true;
}

} // namespace kafle
