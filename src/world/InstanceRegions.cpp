/*
 * Keeps fixed-size transform rows packed by region, so that a batch can take a region's floats as
 * one block. Placing and removing work through two maps that must agree: one from an id to its
 * region and slot, one from a region to its parallel arrays of ids and rows. Changes also note the
 * region in a touched list, which the caller empties with takeTouched() to learn whose rows to
 * read again.
 */
#include "world/InstanceRegions.h"

#include <cmath>
#include <cstring>

namespace kafle
{

namespace
{
const std::vector<float> noRows;
}

InstanceRegions::InstanceRegions(float regionSize) : side(regionSize > 0.0f ? regionSize : 1.0f)
{
}

RegionKey InstanceRegions::regionOf(int kind, float x, float z) const
{
    RegionKey key;
    key.kind = kind;
    // a transform gone wild still lands somewhere definite
    const auto cell = [this](float v) {
        // Rounding down, not towards zero, keeps the cells equally wide on both sides of the
        // origin: with a side of 1000, 2500 falls in cell 2 and -1 in cell -1. The clamp keeps the
        // cast within an int, and NaN or infinity goes to cell 0.
        const float c = std::floor(v / side);
        return std::isfinite(c) ? int(std::fmax(std::fmin(c, 1e9f), -1e9f)) : 0;
    };
    key.x = cell(x);
    key.z = cell(z);
    return key;
}

void InstanceRegions::touch(const RegionKey& region)
{
    if (touchedSet.insert(region).second)
        touchedList.push_back(region);
}

void InstanceRegions::takeOut(const Item& item)
{
    auto found = regions.find(item.region);
    if (found == regions.end())
        return;
    Region& r = found->second;
    const std::size_t last = r.ids.size() - 1;
    if (item.slot != last)
    {
        // the last instance fills the hole
        r.ids[item.slot] = r.ids[last];
        std::memcpy(&r.rows[item.slot * FLOATS_PER_INSTANCE], &r.rows[last * FLOATS_PER_INSTANCE],
                    FLOATS_PER_INSTANCE * sizeof(float));
        items[r.ids[item.slot]].slot = item.slot;
    }
    r.ids.pop_back();
    r.rows.resize(last * FLOATS_PER_INSTANCE);
    touch(item.region);
    // An emptied region is dropped here but stays in the touched list, so whoever reads that list
    // finds a count of 0 for it.
    if (r.ids.empty())
        regions.erase(found);
}

void InstanceRegions::place(std::uintptr_t id, int kind, const float rows[FLOATS_PER_INSTANCE])
{
    const RegionKey key = regionOf(kind, rows[3], rows[11]);
    auto found = items.find(id);
    if (found != items.end())
    {
        if (found->second.region == key)
        {
            Region& r = regions[key];
            std::memcpy(&r.rows[found->second.slot * FLOATS_PER_INSTANCE], rows, FLOATS_PER_INSTANCE * sizeof(float));
            touch(key);
            return;
        }
        const Item old = found->second;
        takeOut(old);
    }
    Region& r = regions[key];
    Item item;
    item.region = key;
    item.slot = std::uint32_t(r.ids.size());
    r.ids.push_back(id);
    r.rows.insert(r.rows.end(), rows, rows + FLOATS_PER_INSTANCE);
    items[id] = item;
    touch(key);
}

bool InstanceRegions::remove(std::uintptr_t id)
{
    auto found = items.find(id);
    if (found == items.end())
        return false;
    const Item item = found->second;
    // The id leaves the index first; takeOut() then writes only to the entry of the instance that
    // fills the hole, so this id does not come back.
    items.erase(found);
    takeOut(item);
    return true;
}

std::vector<RegionKey> InstanceRegions::takeTouched()
{
    std::vector<RegionKey> out;
    out.swap(touchedList);
    touchedSet.clear();
    return out;
}

const std::vector<float>& InstanceRegions::rows(const RegionKey& region) const
{
    auto found = regions.find(region);
    return found == regions.end() ? noRows : found->second.rows;
}

std::size_t InstanceRegions::count(const RegionKey& region) const
{
    auto found = regions.find(region);
    return found == regions.end() ? 0 : found->second.ids.size();
}

std::size_t InstanceRegions::bytesPerInstance()
{
    // rows and id in the region, and a hash node with its bucket
    return FLOATS_PER_INSTANCE * sizeof(float) + sizeof(std::uintptr_t) + sizeof(std::uintptr_t) + sizeof(Item) +
           2 * sizeof(void*);
}

} // namespace kafle
