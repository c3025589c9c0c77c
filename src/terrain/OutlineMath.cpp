#include "terrain/OutlineMath.h"

#include "terrain/TerrainMath.h"

#include <algorithm>
#include <cmath>
#include "Kafle.h"

namespace kafle
{

namespace OutlineMath
{
namespace
{
constexpr float PI = 3.14159265358979f;
}

float reachOfWeight(BrushTools::Falloff falloff, float w)
{
    w = std::clamp(w, 0.0f, 1.0f);
    switch (falloff)
    {
    case BrushTools::Falloff::Linear:
        return 1.0f - w;
    case BrushTools::Falloff::Smooth:
    {
        // smoothstep(t) = t^2 (3 - 2t) = w has the root in 0..1
        // t = 1/2 - sin(asin(1 - 2w) / 3); the weight is smoothstep(1 - d/r)
        const float t = 0.5f - std::sin(std::asin(1.0f - 2.0f * w) / 3.0f);
        return 1.0f - t;
    }
    case BrushTools::Falloff::Constant:
    default:
        return -1.0f;
    }
}

std::vector<float> ringFractions(BrushTools::Falloff falloff)
{
    std::vector<float> rings{1.0f};
    if (falloff == BrushTools::Falloff::Constant)
        return rings;
    rings.push_back(reachOfWeight(falloff, 0.5f));
    if (falloff == BrushTools::Falloff::Smooth)
        rings.push_back(reachOfWeight(falloff, 0.9f));
    return rings;
}

int ringSegments(float radiusSamples)
{
    const float length = 2.0f * PI * std::max(radiusSamples, 0.0f);
    return std::clamp(int(std::ceil(length)), 24, 512);
}

Outline outline(const GroundSurface& ground, long column, long row, long radius, BrushTools::Falloff falloff,
                float lift)
{
    Outline result;
    std::vector<Point>* lines = &result.rim;
    const float cx = ground.xOf(float(column)), cz = ground.zOf(float(row));
    // a point of the outline on the ground, or false off the map
    auto onGround = [&](float x, float z, Point& p) {
        float y = 0.0f;
        if (!ground.heightAt(x, z, y))
            return false;
        p = Point{x, y + lift, z};
        return true;
    };
    // One straight piece, cut where it crosses an edge of the pages'
    // triangles (x, z and x + z on multiples of the lattice step), so that
    // each part lies in one flat triangle and follows it exactly.
    const float step = float(ground.pageSize) / float(TerrainMath::pageSegments(ground.samplesPerPage));
    std::vector<float> cuts;
    auto line = [&](float x0, float z0, float x1, float z1) {
        cuts.assign({0.0f, 1.0f});
        auto crossings = [&](float a, float b) {
            const float lo = std::min(a, b) / step, hi = std::max(a, b) / step;
            for (float k = std::floor(lo) + 1.0f; k < hi; k += 1.0f)
                cuts.push_back((k * step - a) / (b - a));
        };
        crossings(x0, x1);
        crossings(z0, z1);
        crossings(x0 + z0, x1 + z1);
        std::sort(cuts.begin(), cuts.end());
        Point a;
        bool haveA = onGround(x0, z0, a);
        for (size_t k = 1; k < cuts.size(); ++k)
        {
            const float t = cuts[k];
            Point b;
            const bool haveB = onGround(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, b);
            if (haveA && haveB && t > cuts[k - 1])
            {
                lines->push_back(a);
                lines->push_back(b);
            }
            a = b;
            haveA = haveB;
        }
    };

    const float rim = std::max(float(std::max(radius, 0L)), 0.5f);
    for (float fraction : ringFractions(falloff))
    {
        lines = fraction == 1.0f ? &result.rim : &result.marks;
        const float r = rim * fraction;
        const int n = ringSegments(r);
        const float world = r * ground.spacing();
        for (int k = 0; k < n; ++k)
        {
            const float a0 = 2.0f * PI * float(k) / float(n), a1 = 2.0f * PI * float(k + 1) / float(n);
            line(cx + world * std::cos(a0), cz + world * std::sin(a0), cx + world * std::cos(a1),
                 cz + world * std::sin(a1));
        }
    }
    // the centre sample: a cross half a sample each way
    lines = &result.marks;
    const float arm = 0.5f * ground.spacing();
    line(cx - arm, cz, cx + arm, cz);
    line(cx, cz - arm, cx, cz + arm);
    return result;
}
}

} // namespace kafle
