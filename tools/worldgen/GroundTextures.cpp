/*
 * Paints square RGB ground images for dirt, rock and grass out of layered noise. The three makers
 * work alike: each walks the pixels, samples noise at u and v between 0 and 1, and fills a colour
 * field and a relief field side by side. Only when both are complete does shade() turn them into
 * bytes, because it reads the diagonal neighbours of a pixel. Nothing is kept between calls, and
 * the noise seeds are fixed in the code.
 */
#include "GroundTextures.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace worldgen
{

namespace
{

struct Colour
{
    // Channels nominally run from 0 to 1 but may leave that range while they are lit; toByte()
    // brings them back.
    float r, g, b;
};

Colour mix(const Colour& a, const Colour& b, float t)
{
    // t is not clamped, so a weight outside 0 to 1 would run past a or b.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

std::uint8_t toByte(float v)
{
    // The clamp is needed because light can lift a channel above 1: 0.85 * 1.35 is 1.1475, which
    // would scale to 293 and wrap in a byte. Rounding to nearest turns 0.5 into 128.
    return static_cast<std::uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, v)) * 255.0f));
}

// Lights a colour field with a relief field from the upper left, wrapping at
// the edges so the shading tiles too.
std::vector<std::uint8_t> shade(int size, const std::vector<Colour>& colour, const std::vector<float>& relief,
                                float strength)
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size) * size * 3);
    // Adding size first keeps the left side of % from going negative, which in C++ would give a
    // negative remainder. For size 512, x = -1 becomes 511 and x = 512 becomes 0.
    auto at = [&](int x, int y) {
        x = (x + size) % size;
        y = (y + size) % size;
        return relief[static_cast<std::size_t>(y) * size + x];
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // The difference spans two pixels on each axis whatever the size, so the same pattern
            // drawn larger gets softer shading.
            const float slope = at(x - 1, y - 1) - at(x + 1, y + 1);
            // Flat relief gives 1.0 and leaves the colour alone. With strength 2.2 a difference of
            // 0.1 gives 1.22, while 0.2 would give 1.44 and stops at 1.35.
            const float light = std::min(1.35f, std::max(0.55f, 1.0f + strength * slope));
            const std::size_t i = static_cast<std::size_t>(y) * size + x;
            rgb[3 * i] = toByte(colour[i].r * light);
            rgb[3 * i + 1] = toByte(colour[i].g * light);
            rgb[3 * i + 2] = toByte(colour[i].b * light);
        }
    return rgb;
}

} // namespace

std::vector<std::uint8_t> makeDirtTexture(int size)
{
    const std::size_t n = static_cast<std::size_t>(size) * size;
    std::vector<Colour> colour(n);
    std::vector<float> relief(n);
    const Colour earth{0.42f, 0.31f, 0.20f}, darkEarth{0.27f, 0.19f, 0.12f}, stone{0.55f, 0.50f, 0.43f};
    const float inv = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float u = static_cast<float>(x) * inv, v = static_cast<float>(y) * inv;
            // The last argument repeats the factor on u and v, here 8, so the noise lattice wraps
            // exactly where the texture ends. Change one and the other must follow, or opposite
            // edges stop matching.
            const float clods = fbm(u * 8.0f, v * 8.0f, 6, 101u, 8);
            const float stain = fbm(u * 3.0f, v * 3.0f, 3, 102u, 3);
            std::uint32_t id = 0;
            const float wobble = 0.08f * gradientNoise(u * 90.0f, v * 90.0f, 106u, 90);
            const float cell = cellular(u * 24.0f, v * 24.0f, 103u, 24, nullptr, &id) + wobble;
            // About a third of the cells hold a pebble, each of its own size and tone.
            const float radius = (id % 3u == 0u) ? 0.12f + 0.16f * static_cast<float>((id >> 8) & 255u) / 255.0f : 0.0f;
            // The edges are in falling order: coverage is 0 at the radius and full 0.06 inside it.
            // A size byte of 128 gives a radius of about 0.20, so that pebble is solid out to
            // 0.14.
            const float pebble = smoothstep(radius, radius - 0.06f, cell);
            // Size uses bits 8 to 15 of id and tone bits 16 to 23, so the two vary separately.
            // Tone runs from 0.75 to 1.15.
            const float pebbleTone = 0.75f + 0.4f * static_cast<float>((id >> 16) & 255u) / 255.0f;
            const float grit = hashUnit(x, y, 105u) - 0.5f;
            Colour c = mix(earth, darkEarth, smoothstep(-0.4f, 0.6f, stain + 0.4f * clods));
            c = mix(c, Colour{stone.r * pebbleTone, stone.g * pebbleTone, stone.b * pebbleTone}, pebble * 0.9f);
            const float k = 1.0f + 0.12f * grit;
            const std::size_t i = static_cast<std::size_t>(y) * size + x;
            colour[i] = {c.r * k, c.g * k, c.b * k};
            // max() keeps the divisor above zero in cells whose radius is 0.
            relief[i] = 0.35f * clods + 0.35f * pebble * (1.0f - cell / std::max(radius, 0.01f)) + 0.03f * grit;
        }
    return shade(size, colour, relief, 2.2f);
}

std::vector<std::uint8_t> makeRockTexture(int size)
{
    const std::size_t n = static_cast<std::size_t>(size) * size;
    std::vector<Colour> colour(n);
    std::vector<float> relief(n);
    const Colour light{0.58f, 0.56f, 0.52f}, dark{0.34f, 0.33f, 0.31f}, warm{0.55f, 0.46f, 0.37f},
        lichen{0.45f, 0.48f, 0.30f};
    const float inv = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float u = static_cast<float>(x) * inv, v = static_cast<float>(y) * inv;
            // Broken slabs: cells of a jittered grid, warped so edges are ragged.
            const float wx = 0.25f * fbm(u * 8.0f, v * 8.0f, 4, 201u, 8);
            // The warp wraps over the tile as the cells do, so warped slabs still meet at the
            // edges. A seed of its own lets y shift independently of x.
            const float wy = 0.25f * fbm(u * 8.0f, v * 8.0f, 4, 206u, 8);
            float second = 0.0f;
            std::uint32_t id = 0;
            const float first = cellular(u * 6.0f + wx, v * 6.0f + wy, 202u, 6, &second, &id);
            // On the border between two cells the two nearest distances are equal, so crack is 1
            // there and fades out once they differ by 0.09.
            const float crack = smoothstep(0.09f, 0.0f, second - first);
            const float slabTone = static_cast<float>(id & 255u) / 255.0f;
            const float rough = fbm(u * 16.0f, v * 16.0f, 5, 203u, 16, 0.55f);
            const float spots = smoothstep(0.35f, 0.7f, fbm(u * 10.0f, v * 10.0f, 3, 204u, 10));
            const float grain = hashUnit(x, y, 205u) - 0.5f;
            Colour c = mix(dark, light, 0.3f + 0.4f * slabTone + 0.3f * rough);
            c = mix(c, warm, 0.4f * smoothstep(0.6f, 1.0f, slabTone));
            // Lichen is held back by the crack factor, so it grows on slab faces and not in the
            // gaps.
            c = mix(c, lichen, 0.45f * spots * (1.0f - crack));
            const float k = (1.0f - 0.6f * crack) * (1.0f + 0.12f * grain);
            const std::size_t i = static_cast<std::size_t>(y) * size + x;
            colour[i] = {c.r * k, c.g * k, c.b * k};
            // Slabs bulge towards their middle and drop into the cracks.
            relief[i] = 0.5f * std::min(second - first, 0.3f) + 0.12f * rough - 0.25f * crack + 0.02f * grain;
        }
    // At strength 3.5 a relief difference of 0.1 already reaches the 1.35 limit in shade(), so
    // crack edges get strong contrast.
    return shade(size, colour, relief, 3.5f);
}

std::vector<std::uint8_t> makeGrassTexture(int size)
{
    const std::size_t n = static_cast<std::size_t>(size) * size;
    std::vector<Colour> colour(n);
    std::vector<float> relief(n);
    const Colour deep{0.15f, 0.28f, 0.07f}, fresh{0.34f, 0.50f, 0.14f}, dry{0.55f, 0.52f, 0.24f},
        soil{0.30f, 0.23f, 0.13f};
    const float inv = 1.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float u = static_cast<float>(x) * inv, v = static_cast<float>(y) * inv;
            const float tone = fbm(u * 6.0f, v * 6.0f, 5, 301u, 6);
            // Blades: noise stretched along v at two scales and two slants.
            const float b1 = gradientNoise(u * 160.0f, v * 40.0f, 302u, 160, 40);
            const float b2 = gradientNoise((u + v * 0.25f) * 320.0f, v * 64.0f, 303u, 320, 64);
            const float blades = 0.6f * b1 + 0.4f * b2;
            const float bare = smoothstep(0.55f, 0.8f, fbm(u * 5.0f, v * 5.0f, 3, 304u, 5));
            const float speck = hashUnit(x, y, 305u);
            Colour c = mix(deep, fresh, smoothstep(-0.6f, 0.6f, tone + 0.6f * blades));
            c = mix(c, dry, 0.35f * smoothstep(0.3f, 0.9f, tone));
            // The value is hashed per pixel and few values pass 0.985, so dry specks stay small
            // and scattered.
            if (speck > 0.985f)
                c = mix(c, dry, 0.7f);
            // Soil needs both a bare patch and a gap between blades: the last factor is 0 for
            // blades at 0.2 or more and 1 at -0.4 or less.
            c = mix(c, soil, 0.45f * bare * smoothstep(0.2f, -0.4f, blades));
            const std::size_t i = static_cast<std::size_t>(y) * size + x;
            colour[i] = c;
            relief[i] = 0.25f * blades + 0.1f * tone;
        }
    return shade(size, colour, relief, 2.5f);
}

} // namespace worldgen
