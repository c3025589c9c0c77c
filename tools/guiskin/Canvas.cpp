/*
 * Implements colours, distance-based shapes and a small software canvas. A shape is a function
 * returning the signed distance from a point, so shapes combine by plain arithmetic on their
 * results. Canvas::paint samples that function inside a pixel, turns the share of samples inside
 * the shape into coverage and passes it to blend(), which composites over the stored pixel. Pixels
 * stay floats until toBytes() rounds them to 8 bits.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

Rgba hexColour(uint32_t rgb, float alpha)
{
    return Rgba{((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
}

Rgba mix(const Rgba& a, const Rgba& b, float t)
{
    return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The box is shrunk by the corner radius, the distance to that smaller box is measured and the
// radius is taken off again. With half extents and radii of 5 the smaller box is a point and the
// shape a circle: at (cx + 5, cy) the result is 5 - 5 = 0, the edge.
Sdf roundedBox(float cx, float cy, float hx, float hy, float radiusTop, float radiusBottom)
{
    return [=](float x, float y) {
        const float r = y < cy ? radiusTop : radiusBottom;
        const float qx = std::fabs(x - cx) - (hx - r);
        const float qy = std::fabs(y - cy) - (hy - r);
        const float ox = std::max(qx, 0.0f);
        const float oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

static float segmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    const float dx = bx - ax;
    const float dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    // A segment of zero length has no direction, so t is 0 and the distance is to its single
    // point.
    float t = len2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = px - (ax + t * dx);
    const float ey = py - (ay + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

Sdf segment(float ax, float ay, float bx, float by, float halfWidth)
{
    return [=](float x, float y) { return segmentDistance(x, y, ax, ay, bx, by) - halfWidth; };
}

Sdf polygon(std::vector<std::pair<float, float>> points)
{
    return [points](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        const size_t n = points.size();
        // j trails i and starts at the last point, which brings in the closing edge. With no
        // points the loop is skipped and every position counts as far outside.
        for (size_t i = 0, j = n - 1; i < n; j = i++)
        {
            const auto& a = points[i];
            const auto& b = points[j];
            best = std::min(best, segmentDistance(x, y, a.first, a.second, b.first, b.second));
            // Even-odd crossing test along +x.
            if ((a.second > y) != (b.second > y) &&
                x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

Sdf unite(Sdf a, Sdf b)
{
    return [a, b](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Canvas::Canvas(int width, int height)
    : mWidth(width), mHeight(height), mPixels(size_t(width) * height, Rgba{0, 0, 0, 0})
{
}

void Canvas::blend(int x, int y, const Rgba& src, float coverage)
{
    Rgba& dst = mPixels[y * mWidth + x];
    const float sa = src.a * coverage;
    const float outA = sa + dst.a * (1.0f - sa);
    if (outA <= 0.0f)
    {
        dst = Rgba{0, 0, 0, 0};
        return;
    }
    // Colours are not premultiplied, so the weighted sum is divided by the new alpha. Opaque red
    // at coverage 0.5 over an empty pixel gives alpha 0.5 and still full red, with no dark fringe.
    auto channel = [&](float s, float d) { return (s * sa + d * dst.a * (1.0f - sa)) / outA; };
    dst = Rgba{channel(src.r, dst.r), channel(src.g, dst.g), channel(src.b, dst.b), outA};
}

void Canvas::paint(int x0, int y0, int w, int h, const Sdf& shape,
                   const std::function<Rgba(float, float)>& colourAt)
{
    // 4 x 4 samples per pixel.
    constexpr int kGrid = 4;
    // Clipping to the canvas keeps the index in blend() in range; blend() itself does not check.
    for (int y = std::max(0, y0); y < std::min(mHeight, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(mWidth, x0 + w); ++x)
        {
            // Samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel on both axes; 8 hits of 16
            // give coverage 0.5.
            int hits = 0;
            for (int sy = 0; sy < kGrid; ++sy)
                for (int sx = 0; sx < kGrid; ++sx)
                    if (shape(x + (sx + 0.5f) / kGrid, y + (sy + 0.5f) / kGrid) <= 0.0f)
                        ++hits;
            if (hits > 0)
                blend(x, y, colourAt(x + 0.5f, y + 0.5f), float(hits) / (kGrid * kGrid));
        }
}

void Canvas::paint(int x, int y, int w, int h, const Sdf& shape, const Rgba& colour)
{
    paint(x, y, w, h, shape, [&colour](float, float) { return colour; });
}

void Canvas::fill(int x0, int y0, int w, int h, const std::function<Rgba(float, float)>& colourAt)
{
    for (int y = std::max(0, y0); y < std::min(mHeight, y0 + h); ++y)
        for (int x = std::max(0, x0); x < std::min(mWidth, x0 + w); ++x)
            mPixels[y * mWidth + x] = colourAt(x + 0.5f, y + 0.5f);
}

std::vector<uint8_t> Canvas::toBytes() const
{
    std::vector<uint8_t> bytes;
    bytes.reserve(mPixels.size() * 4);
    auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (const Rgba& p : mPixels)
    {
        // Fully transparent texels keep a black colour so that the file does not
        // depend on rounding noise in invisible pixels.
        if (byte(p.a) == 0)
        {
            bytes.insert(bytes.end(), {0, 0, 0, 0});
            continue;
        }
        bytes.insert(bytes.end(), {byte(p.r), byte(p.g), byte(p.b), byte(p.a)});
    }
    return bytes;
}
