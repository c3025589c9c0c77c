#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// Straight (not premultiplied) RGBA colour with components in 0..1.
struct Rgba
{
    float r = 0, g = 0, b = 0, a = 1;
};

// Colour from 0xRRGGBB and an alpha in 0..1.
Rgba hexColour(uint32_t rgb, float alpha = 1.0f);
Rgba mix(const Rgba& a, const Rgba& b, float t);

// Signed distance in pixels from a point to a shape: negative inside.
using Sdf = std::function<float(float x, float y)>;

// Rounded box centred at (cx, cy) with half extents (hx, hy); the top and the
// bottom corners may have different radii (tabs round the top only).
Sdf roundedBox(float cx, float cy, float hx, float hy, float radiusTop, float radiusBottom);
// Capsule around the segment (ax, ay)-(bx, by).
Sdf segment(float ax, float ay, float bx, float by, float halfWidth);
// Closed polygon, points in order.
Sdf polygon(std::vector<std::pair<float, float>> points);
Sdf unite(Sdf a, Sdf b);

// An RGBA image painted with anti-aliased signed-distance shapes. Every shape
// is supersampled on a fixed grid, so the same calls give the same bytes.
class Canvas
{
public:
    Canvas(int width, int height);

    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // Paints a shape over what is there; `colourAt` gives the colour at a
    // pixel centre, the shape's coverage scales its alpha. Only pixels of the
    // clip rectangle (x, y, w, h) are touched.
    void paint(int x, int y, int w, int h, const Sdf& shape,
               const std::function<Rgba(float x, float y)>& colourAt);
    void paint(int x, int y, int w, int h, const Sdf& shape, const Rgba& colour);

    // Replaces the pixels of a rectangle (no blending).
    void fill(int x, int y, int w, int h, const std::function<Rgba(float x, float y)>& colourAt);

    Rgba pixel(int x, int y) const { return mPixels[y * mWidth + x]; }

    // Row-major bytes R, G, B, A; row 0 is the top of the image.
    std::vector<uint8_t> toBytes() const;

private:
    void blend(int x, int y, const Rgba& src, float coverage);

    int mWidth;
    int mHeight;
    std::vector<Rgba> mPixels;
};
