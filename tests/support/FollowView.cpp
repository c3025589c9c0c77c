/*
 * Predicts which terrain point a window pixel shows in the walk-mode view. viewDirection() turns
 * the pixel into a ray, groundUnder() walks it from eyeOf() until it meets the heightmap, and
 * sampleOf() converts a world point to map columns and rows. No state is kept between calls.
 */
#include "FollowView.h"

#include <cmath>

namespace
{
const World kCameraOffset{1200, 700, 0};
const double kHalfFieldOfView = M_PI / 8;

World normalised(const World& v)
{
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}
} // namespace

World eyeOf(const World& player)
{
    return {player.x + kCameraOffset.x, player.y + kCameraOffset.y, player.z + kCameraOffset.z};
}

World viewDirection(double px, double py)
{
    const World f = normalised({-kCameraOffset.x, -kCameraOffset.y, -kCameraOffset.z});
    // right = forward x up (y), up = right x forward
    const World r = normalised({-f.z, 0, f.x});
    const World u{r.y * f.z - r.z * f.y, r.z * f.x - r.x * f.z, r.x * f.y - r.y * f.x};
    const double t = std::tan(kHalfFieldOfView);
    // Pixel 512 gives 0, the centre, and pixel 1024 gives 0.414 * 4 / 3 = 0.552.
    const double sx = (2.0 * px / kViewWidth - 1) * t * kViewWidth / kViewHeight;
    // Window rows count downwards, so the sign is turned to make up positive.
    const double sy = (1 - 2.0 * py / kViewHeight) * t;
    return normalised({f.x + r.x * sx + u.x * sy, f.y + r.y * sx + u.y * sy, f.z + r.z * sx + u.z * sy});
}

std::optional<World> groundUnder(double px, double py, const HeightmapFile& heights, const World& player,
                                 double reach)
{
    const World d = viewDirection(px, py);
    World p = eyeOf(player);
    for (double travelled = 1; travelled <= reach; travelled += 1)
    {
        p = {p.x + d.x, p.y + d.y, p.z + d.z};
        const std::optional<double> ground = heights.groundAt(p.x, p.z);
        // Off the map there is no height, so the march goes on and may still enter the map.
        if (ground && p.y <= *ground)
            return p;
    }
    return std::nullopt;
}

Sample sampleOf(const World& w)
{
    // Not rounded: the player's start (100, 350) gives column 505, row 517.5.
    return {w.x / HeightmapFile::kSpacing + HeightmapFile::kSize / 2,
            w.z / HeightmapFile::kSpacing + HeightmapFile::kSize / 2};
}
