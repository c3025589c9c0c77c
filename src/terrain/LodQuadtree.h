#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// One piece of ground to draw: a quadtree node of 2^level x 2^level pages
// whose low corner is page (firstPage + a * 2^level, firstPage + b *
// 2^level), drawn as a coarse chunk; or, at level 0 with `page` set, the
// editing page itself with every sample.
struct LodTile
{
    int level = 0;
    int32_t a = 0;
    int32_t b = 0;
    bool page = false;
    bool operator==(const LodTile& o) const { return level == o.level && a == o.a && b == o.b && page == o.page; }
};

// How near a node must be to be drawn finer.
struct LodSettings
{
    float pageSize = 1000.0f;  // world units along a page's edge
    // A node splits into its four children when the viewer is nearer than
    // splitFactor x its edge; a page-sized node shows its page with every
    // sample nearer than pageFactor x a page's edge.
    float splitFactor = 0.6f;
    float pageFactor = 0.55f;
    // A node that was split stays split until the viewer is this much
    // farther than where it split, so that hovering at a boundary does not
    // switch detail back and forth.
    float hysteresis = 1.25f;
};

// Chooses, every frame, the pieces that cover the whole map: fine near the
// viewer, coarser with distance, so that what is drawn stays about the same
// whatever the map's size. The distance to a node is taken over the ground
// plane to its rectangle and up to the viewer's height above the ground.
class LodQuadtree
{
public:
    // The map's pages are firstPageI .. firstPageI + pagesX - 1 (and j).
    LodQuadtree(int32_t firstPageI, int32_t firstPageJ, int32_t pagesX, int32_t pagesY, LodSettings settings = {});

    // The tiles for a viewer at world (x, z), heightAbove the ground under it.
    const std::vector<LodTile>& select(float x, float heightAbove, float z);
    const std::vector<LodTile>& tiles() const { return chosen; }

    int topLevel() const { return top; }
    int32_t firstPageI() const { return pageI; }
    int32_t firstPageJ() const { return pageJ; }
    // World rectangle of a node: low corner and edge.
    float nodeX(int level, int32_t a) const;
    float nodeZ(int level, int32_t b) const;
    float nodeEdge(int level) const;
    const LodSettings& getSettings() const { return settings; }

private:
    void visit(int level, int32_t a, int32_t b);
    float distance(int level, int32_t a, int32_t b) const;
    static uint64_t key(int level, int32_t a, int32_t b, bool page);

    int32_t pageI, pageJ, pagesX, pagesY;
    LodSettings settings;
    int top = 0;
    std::vector<LodTile> chosen;
    // the viewer of this selection; none (no position) leaves everything far
    bool placed = false;
    float viewerX = 0, viewerH = 0, viewerZ = 0;
    // nodes split (and pages shown) by the last selection, for hysteresis
    std::unordered_set<uint64_t> finer, nextFiner;
};

} // namespace kafle
