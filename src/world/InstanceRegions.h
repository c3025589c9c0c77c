#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// One batch's worth of instances: a kind (one mesh, one shadow setting) in
// one square region of the ground.
struct RegionKey
{
    int kind = 0;
    int x = 0;
    int z = 0;
    bool operator==(const RegionKey& o) const { return kind == o.kind && x == o.x && z == o.z; }
};

struct RegionKeyHash
{
    std::size_t operator()(const RegionKey& k) const
    {
        return (std::size_t(uint32_t(k.kind)) * 0x9E3779B1u) ^ (std::size_t(uint32_t(k.x)) * 0x85EBCA77u) ^
               (std::size_t(uint32_t(k.z)) * 0xC2B2AE3Du);
    }
};

// The instances drawn in batches, filed by kind and region, each with the
// rows of its 3x4 world transform. Batches copy a region's rows into their
// instance buffer as they are; an edit touches the regions it moved
// instances into or out of, and only those are copied again. The identity
// of an instance is the caller's (a node's address). No engine types.
class InstanceRegions
{
public:
    static constexpr int FLOATS_PER_INSTANCE = 12;

    // Regions are squares of `regionSize` world units from the origin.
    explicit InstanceRegions(float regionSize);

    float regionSize() const { return side; }
    RegionKey regionOf(int kind, float x, float z) const;

    // Files the instance `id` of `kind` with its transform rows (12 floats,
    // row-major 3x4: the translation in elements 3, 7 and 11), moving it
    // out of wherever it was. Touches its old and new regions.
    void place(std::uintptr_t id, int kind, const float rows[FLOATS_PER_INSTANCE]);
    // Takes the instance out; false if it was not filed. Touches its region.
    bool remove(std::uintptr_t id);
    bool contains(std::uintptr_t id) const { return items.count(id) != 0; }
    std::size_t size() const { return items.size(); }

    // The regions touched since the last call, each once (empty ones too:
    // their batch has to go).
    std::vector<RegionKey> takeTouched();

    // The rows of every instance in the region, one instance after another,
    // in no promised order; empty for a region without instances.
    const std::vector<float>& rows(const RegionKey& region) const;
    std::size_t count(const RegionKey& region) const;

    // The memory the filing holds for each instance, roughly (its rows, its
    // entry in the index and the region's slot).
    static std::size_t bytesPerInstance();

private:
    struct Region
    {
        std::vector<std::uintptr_t> ids;
        std::vector<float> rows;
    };
    struct Item
    {
        RegionKey region;
        std::uint32_t slot = 0;
    };

    void touch(const RegionKey& region);
    void takeOut(const Item& item);

    float side;
    std::unordered_map<RegionKey, Region, RegionKeyHash> regions;
    std::unordered_map<std::uintptr_t, Item> items;
    std::unordered_set<RegionKey, RegionKeyHash> touchedSet;
    std::vector<RegionKey> touchedList;
};

} // namespace kafle
