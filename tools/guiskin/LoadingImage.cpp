/*
 * Paints the loading picture in one pass from back to front: a gradient with a glow, a 5 x 5 floor
 * of isometric tiles, then three dots. Backdrop and tiles scale with the image size, while the
 * dots have a fixed size and spacing in pixels. The same width and height give the same picture,
 * as nothing else is read.
 */
#include "LoadingImage.h"

#include <algorithm>
#include <cmath>

Canvas paintLoadingImage(int width, int height)
{
    Canvas canvas(width, height);
    const float cx = width / 2.0f;
    const float cy = height * 0.46f;

    // Backdrop: vertical slate gradient with a soft blue glow behind the emblem.
    const Rgba top = hexColour(0x1b222c);
    const Rgba bottom = hexColour(0x0c0f13);
    const Rgba glow = hexColour(0x2a4a66);
    // g is 1 at the emblem's centre and falls to 0 at the edge of an ellipse. Squaring it softens
    // the rim: the centre takes 55% of the glow colour, a point halfway out 0.55 * 0.25, about
    // 14%.
    canvas.fill(0, 0, width, height, [&](float x, float y) {
        Rgba c = mix(top, bottom, y / height);
        const float dx = (x - cx) / (width * 0.38f);
        const float dy = (y - cy) / (height * 0.36f);
        const float g = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
        return mix(c, glow, 0.55f * g * g);
    });

    // Isometric tiles, painted from the back row to the front.
    constexpr int kTiles = 5;
    const float half = width * 0.052f; // half the width of one tile diamond
    const float gap = half * 0.07f;
    const float depth = half * 0.22f;  // visible thickness of a tile
    const Rgba palette[] = {hexColour(0x3b4757), hexColour(0x4a5769), hexColour(0x5b8a4a),
                            hexColour(0x8a8073), hexColour(0x3c9fe0)};
    // The top faces together span kTiles * half in height, so starting half of that above cy
    // centres the floor there.
    const float originY = cy - kTiles * half * 0.5f;
    // Tiles with the same i + j share a row on screen. Going up in sum paints nearer tiles later,
    // so they cover the sides of those behind.
    for (int sum = 0; sum <= 2 * (kTiles - 1); ++sum)
        for (int i = 0; i < kTiles; ++i)
        {
            const int j = sum - i;
            // A diagonal can leave the grid: sum 6 with i = 0 asks for column 6, which does not
            // exist.
            if (j < 0 || j >= kTiles)
                continue;
            // Colour of each tile; -1 leaves a gap, as if the floor were still
            // being laid.
            static const int kPattern[kTiles][kTiles] = {{1, 0, 2, 1, -1},
                                                         {0, 3, 1, 4, 2},
                                                         {2, 1, 4, 1, 0},
                                                         {1, 0, 1, 3, -1},
                                                         {-1, 2, 0, 1, 0}};
            const int pick = kPattern[i][j];
            if (pick < 0)
                continue;
            // A step in i goes right and down, a step in j left and down. At width 1000 half is
            // 52, so tile (1, 0) lies 52 right of and 26 below tile (0, 0).
            const float tx = cx + (i - j) * half;
            const float ty = originY + (i + j) * half * 0.5f + half * 0.5f;
            const Rgba face = palette[pick];
            const float h = half - gap;
            const float v = (half - gap) * 0.5f;
            const Rgba leftSide = mix(face, hexColour(0x000000), 0.55f);
            const Rgba rightSide = mix(face, hexColour(0x000000), 0.35f);
            // This clip rectangle must hold the top face and both sides; the extra pixels make up
            // for truncation to int.
            const int bx = int(tx - half) - 2;
            const int by = int(ty - v) - 2;
            const int bw = int(2 * half) + 4;
            const int bh = int(2 * v + depth) + 4;
            canvas.paint(bx, by, bw, bh,
                         polygon({{tx - h, ty}, {tx, ty + v}, {tx, ty + v + depth}, {tx - h, ty + depth}}),
                         leftSide);
            canvas.paint(bx, by, bw, bh,
                         polygon({{tx + h, ty}, {tx, ty + v}, {tx, ty + v + depth}, {tx + h, ty + depth}}),
                         rightSide);
            // Top face: lit from the top left.
            canvas.paint(bx, by, bw, bh, polygon({{tx, ty - v}, {tx + h, ty}, {tx, ty + v}, {tx - h, ty}}),
                         [&](float x, float y) {
                             // Inside the diamond the bracket runs from -1 to 1, so t runs from
                             // 0.25 to 0.75 and the share of white from 13.5% down to 4.5%.
                             const float t = std::clamp(((x - tx) / h + (y - ty) / v) * 0.25f + 0.5f, 0.0f, 1.0f);
                             return mix(mix(face, hexColour(0xffffff), 0.18f), face, t);
                         });
        }

    // Progress dots under the emblem.
    const float dotsY = originY + kTiles * half + depth + height * 0.09f;
    for (int k = 0; k < 3; ++k)
    {
        // The dots sit at -22, 0 and +22 pixels from the centre and fade towards the dark colour
        // by 0, 0.4 and 0.8.
        const float dx = cx + (k - 1) * 22.0f;
        const Rgba c = mix(hexColour(0x3c9fe0), hexColour(0x2a323d), k * 0.4f);
        canvas.paint(int(dx) - 8, int(dotsY) - 8, 16, 16, roundedBox(dx, dotsY, 5, 5, 5, 5), c);
    }
    return canvas;
}
