/*
 * Paints the sky pixel by pixel, mixing a shaded cloud colour over plain blue by an amount taken
 * from layered noise.
 */
#include "SkyTexture.h"

#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace worldgen
{

std::vector<std::uint8_t> makeSkyTexture(int size)
{
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size) * size * 3);
    const float inv = 1.0f / static_cast<float>(size);
    const float blue[3] = {0.40f, 0.60f, 0.88f}, cloud[3] = {0.97f, 0.97f, 0.98f}, shadow[3] = {0.70f, 0.74f, 0.82f};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float u = static_cast<float>(x) * inv, v = static_cast<float>(y) * inv;
            // The image spans 4 noise units and the noise repeats every 4, so opposite edges
            // match. Changing one number without the other would leave a seam.
            const float n = fbm(u * 4.0f, v * 4.0f, 6, 601u, 4);
            const float cover = smoothstep(0.05f, 0.45f, n);
            // Cloud bellies are greyer than their tops.
            const float belly = smoothstep(0.25f, 0.6f, fbm(u * 4.0f + 0.05f, v * 4.0f + 0.05f, 4, 601u, 4));
            const std::size_t i = 3 * (static_cast<std::size_t>(y) * size + x);
            for (int c = 0; c < 3; ++c)
            {
                // With belly at 1 the cloud keeps its full colour; at 0 it moves 60% towards the
                // shadow, so red falls from 0.97 to about 0.81.
                const float cloudColour = cloud[c] + (shadow[c] - cloud[c]) * (1.0f - belly) * 0.6f;
                const float value = blue[c] + (cloudColour - blue[c]) * cover;
                rgb[i + c] = static_cast<std::uint8_t>(std::lround(std::min(1.0f, std::max(0.0f, value)) * 255.0f));
            }
        }
    return rgb;
}

} // namespace worldgen
