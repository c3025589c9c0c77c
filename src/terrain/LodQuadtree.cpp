/*
 * Picks ground tiles for a viewer by walking a quadtree of map pages from the root down, splitting
 * nodes that are near for their size. select runs visit, which appends to chosen and records in
 * nextFiner each node that passed its distance test. That set becomes finer for the next call, so
 * a choice depends on the one before it as well as on the viewer.
 */
#include "terrain/LodQuadtree.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

LodQuadtree::LodQuadtree(int32_t firstPageI, int32_t firstPageJ, int32_t pagesX, int32_t pagesY,
                         LodSettings settings)
    : pageI(firstPageI), pageJ(firstPageJ), pagesX(std::max(pagesX, 1)), pagesY(std::max(pagesY, 1)),
      settings(settings)
{
    // this-> reads the members, clamped to at least 1, not the parameters of the same name. A 5 x
    // 3 map needs a root 2^3 = 8 pages wide.
    while ((int64_t(1) << top) < std::max(this->pagesX, this->pagesY))
        ++top;
}

float LodQuadtree::nodeEdge(int level) const
{
    return settings.pageSize * float(int64_t(1) << level);
}

float LodQuadtree::nodeX(int level, int32_t a) const
{
    return (float(pageI) + float(int64_t(a) << level)) * settings.pageSize;
}

float LodQuadtree::nodeZ(int level, int32_t b) const
{
    return (float(pageJ) + float(int64_t(b) << level)) * settings.pageSize;
}

// Level, page flag and the two indices take separate bits, so keys stay distinct while indices are
// below 2^28.
uint64_t LodQuadtree::key(int level, int32_t a, int32_t b, bool page)
{
    return (uint64_t(level) << 58) | (uint64_t(page) << 57) | (uint64_t(uint32_t(a) & 0x0FFFFFFF) << 28) |
           uint64_t(uint32_t(b) & 0x0FFFFFFF);
}

const std::vector<LodTile>& LodQuadtree::select(float x, float heightAbove, float z)
{
    chosen.clear();
    nextFiner.clear();
    placed = std::isfinite(x) && std::isfinite(z);
    viewerX = x;
    viewerZ = z;
    viewerH = std::isfinite(heightAbove) ? std::max(heightAbove, 0.0f) : 0.0f;
    visit(top, 0, 0);
    finer.swap(nextFiner);
    return chosen;
}

float LodQuadtree::distance(int level, int32_t a, int32_t b) const
{
    // Without a finite viewer position every node counts as very far.
    if (!placed)
        return 1e30f;
    const float edge = nodeEdge(level);
    const float x0 = nodeX(level, a), z0 = nodeZ(level, b);
    const float dx = std::max({x0 - viewerX, 0.0f, viewerX - (x0 + edge)});
    const float dz = std::max({z0 - viewerZ, 0.0f, viewerZ - (z0 + edge)});
    return std::sqrt(dx * dx + dz * dz + viewerH * viewerH);
}

void LodQuadtree::visit(int level, int32_t a, int32_t b)
{
    // nodes wholly past the map's last page hold nothing
    if ((int64_t(a) << level) >= pagesX || (int64_t(b) << level) >= pagesY)
        return;
    const float edge = nodeEdge(level);
    const float d = distance(level, a, b);

    // With factor 2, edge 100 and hysteresis 1.5, a node first passes below 200 and, having passed
    // last time, keeps passing below 300.
    auto nearer = [&](float factor, uint64_t k) {
        const float reach = factor * edge * (finer.count(k) ? settings.hysteresis : 1.0f);
        if (d >= reach)
            return false;
        nextFiner.insert(k);
        return true;
    };

    if (level == 0)
    {
        const bool page = nearer(settings.pageFactor, key(0, a, b, true));
        chosen.push_back(LodTile{0, a, b, page});
        return;
    }
    if (!nearer(settings.splitFactor, key(level, a, b, false)))
    {
        chosen.push_back(LodTile{level, a, b, false});
        return;
    }
    for (int32_t db = 0; db < 2; ++db)
        for (int32_t da = 0; da < 2; ++da)
            visit(level - 1, 2 * a + da, 2 * b + db);
}

} // namespace kafle
