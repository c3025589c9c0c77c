#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kafle
{

// Entries (a world box and an origin point each) bucketed in a uniform grid
// of square cells over the xz plane, so that a ray or an area meets only the
// entries of the cells it covers. An entry is listed in every cell its box's
// or its origin's footprint touches (edges included); one wider than
// MAX_SPAN cells a side is kept apart and met by every question instead.
// Units are world units; nothing here knows the engine. Not thread-safe:
// even the const questions mark what they visited.
class SpatialGrid
{
public:
    // Inclusive on every side; min <= max on each axis.
    struct Box
    {
        float min[3];
        float max[3];
    };
    static constexpr int MAX_SPAN = 64;
    static constexpr uint32_t NONE = 0xFFFFFFFF;

    // About a terrain page by default.
    explicit SpatialGrid(float cellSize = 1000.0f);

    // A new entry; ids of removed entries are given again.
    uint32_t insert(const Box& box, const float origin[3]);
    void update(uint32_t id, const Box& box, const float origin[3]);
    void remove(uint32_t id);
    bool holds(uint32_t id) const { return id < entries.size() && entries[id].live; }
    size_t size() const { return count; }
    const Box& box(uint32_t id) const { return entries[id].box; }

    // Entries whose origin lies in the rectangle / disc (edges included), or
    // whose box's xz footprint meets it; ascending ids.
    std::vector<uint32_t> originsInRect(float minX, float minZ, float maxX, float maxZ) const;
    std::vector<uint32_t> boxesInRect(float minX, float minZ, float maxX, float maxZ) const;
    std::vector<uint32_t> originsInDisc(float centreX, float centreZ, float radius) const;
    std::vector<uint32_t> boxesInDisc(float centreX, float centreZ, float radius) const;
    // Entries whose box meets the box (touching counts); ascending ids.
    std::vector<uint32_t> boxesMeeting(const Box& box) const;

    float cellSize() const { return size_; }
    // The cell holding world x (or z): floor(x / cellSize).
    int cellOf(float x) const;
    // An entry as a cell lists it: its box is copied there, so a ray or an
    // area reads one cell's boxes in a row.
    struct Slot
    {
        uint32_t id;
        Box box;
    };
    // The entries listed in a cell (empty for a cell that lists none).
    const std::vector<Slot>& cell(int cx, int cz) const;
    // The entries kept apart for their size.
    const std::vector<Slot>& wide() const { return wideEntries; }
    // Cells and heights every listed entry lies within (never shrinks while
    // entries come and go); false while the grid has held none.
    bool extent(int& minCX, int& minCZ, int& maxCX, int& maxCZ, float& lowY, float& highY) const;

    // Visit marks for callers that gather entries from several cells: a new
    // visit, then true the first time an id is marked in it.
    uint32_t newVisit() const;
    bool firstVisit(uint32_t id, uint32_t visit) const;

    // The ray parameter t >= 0 where origin + t * direction enters the box
    // (0 from inside); false if it misses.
    static bool rayEntersBox(const Box& box, const float origin[3], const float direction[3], float& t);

private:
    struct Entry
    {
        Box box;
        float origin[3];
        int cx0, cz0, cx1, cz1;
        bool wide;
        bool live;
    };

    void list(uint32_t id);
    void unlist(uint32_t id);
    void relist(uint32_t id);
    template <class Test>
    std::vector<uint32_t> gather(float minX, float minZ, float maxX, float maxZ, Test test) const;
    static uint64_t key(int cx, int cz);

    float size_;
    std::vector<Entry> entries;
    std::vector<uint32_t> freeIds;
    size_t count = 0;
    std::unordered_map<uint64_t, std::vector<Slot>> cells;
    std::vector<Slot> wideEntries;
    bool any = false;
    bool anyHeight = false;
    int extentCells[4] = {0, 0, 0, 0};
    float extentY[2] = {0, 0};
    mutable std::vector<uint32_t> marks;
    mutable uint32_t visits = 0;
};

} // namespace kafle
