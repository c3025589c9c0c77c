// The overview map's picture: tinted as the ground textures, lit from the
// north-west, the layer image read in any byte order and at any size, and a
// redraw of a changed rectangle giving the same picture as drawing it all,
// touching only the pixels it says it changed.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "gui/ReliefPicture.h"

using namespace kafle;
using kafle::gui::ReliefPicture;
using kafle::gui::ReliefSource;

namespace
{

// A heightmap and an RGB layer image of one size that a test can change.
struct World
{
    long columns, rows;
    std::vector<uint16_t> heights;
    std::vector<unsigned char> layers;

    World(long c, long r) : columns(c), rows(r), heights(size_t(c * r), 0), layers(size_t(c * r) * 3, 0) {}

    void setHeight(long c, long r, int h) { heights[size_t(r * columns + c)] = uint16_t(int16_t(h)); }
    void setWeights(long c, long r, unsigned char red, unsigned char green, unsigned char blue)
    {
        unsigned char* p = &layers[size_t(r * columns + c) * 3];
        p[0] = red;
        p[1] = green;
        p[2] = blue;
    }
    void fillWeights(unsigned char red, unsigned char green, unsigned char blue)
    {
        for (long r = 0; r < rows; ++r)
            for (long c = 0; c < columns; ++c)
                setWeights(c, r, red, green, blue);
    }
    // hills and painted patches, the same for the same seed
    void roughen(unsigned seed, const CellRect& area)
    {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> height(-400, 400), weight(0, 255);
        for (long r = std::max(0L, area.y0); r < std::min(rows, area.y1); ++r)
            for (long c = std::max(0L, area.x0); c < std::min(columns, area.x1); ++c)
            {
                setHeight(c, r, height(random));
                setWeights(c, r, (unsigned char)weight(random), (unsigned char)weight(random),
                           (unsigned char)weight(random));
            }
    }
    ReliefSource source() const
    {
        ReliefSource s;
        s.heights = heights.data();
        s.columns = columns;
        s.rows = rows;
        s.layers = layers.data();
        s.layerColumns = columns;
        s.layerRows = rows;
        return s;
    }
};

struct Pixel
{
    int r, g, b;
};
Pixel at(const ReliefPicture& p, long u, long v)
{
    const size_t i = size_t(v * p.grid().width + u) * 3;
    return {p.pixels()[i], p.pixels()[i + 1], p.pixels()[i + 2]};
}
int brightness(Pixel p)
{
    return p.r + p.g + p.b;
}

TEST(ReliefPicture, SizeFollowsTheWorld)
{
    const struct
    {
        long columns, rows, width, height;
    } cases[] = {{1000, 1000, 500, 500}, {600, 200, 300, 100}, {200, 600, 100, 300}, {513, 7, 257, 4}};
    for (const auto& c : cases)
    {
        World w(c.columns, c.rows);
        ReliefPicture picture;
        picture.build(w.source());
        EXPECT_EQ(picture.grid().width, c.width) << c.columns << " x " << c.rows;
        EXPECT_EQ(picture.grid().height, c.height) << c.columns << " x " << c.rows;
        EXPECT_EQ(picture.pixels().size(), size_t(c.width * c.height * 3));
    }
}

// Flat ground of one layer gets the texture's average colour, brightened the
// same for all: grass green, rock grey, red's darkening darker than dirt.
TEST(ReliefPicture, FlatGroundTakesItsLayersColour)
{
    const struct
    {
        unsigned char red, green, blue;
        const char* what;
    } layers[] = {{0, 0, 0, "dirt"}, {0, 255, 0, "grass"}, {0, 0, 255, "rock"}, {255, 0, 0, "dark dirt"},
                  {0, 255, 255, "rock over grass"}};
    std::vector<Pixel> colours;
    for (const auto& l : layers)
    {
        World w(64, 64);
        w.fillWeights(l.red, l.green, l.blue);
        ReliefPicture picture;
        picture.build(w.source());
        const Pixel first = at(picture, 0, 0);
        for (long v = 0; v < 64; ++v)
            for (long u = 0; u < 64; ++u)
                ASSERT_EQ(brightness(at(picture, u, v)), brightness(first)) << l.what << ": flat ground is even";
        colours.push_back(first);
    }
    const Pixel dirt = colours[0], grass = colours[1], rock = colours[2], dark = colours[3], over = colours[4];
    EXPECT_GT(dirt.r, dirt.g);
    EXPECT_GT(dirt.g, dirt.b) << "dirt is brown";
    EXPECT_GT(grass.g, grass.r + 30) << "grass is green";
    EXPECT_GT(grass.g, grass.b + 60);
    EXPECT_LT(std::abs(rock.r - rock.b), 20) << "rock is grey";
    EXPECT_LT(brightness(dark), brightness(dirt) / 2) << "red darkens the dirt";
    EXPECT_EQ(brightness(over), brightness(rock)) << "blue lays rock over the grass";
    // near the textures' averages (94 69 45, 63 99 27, 108 104 97) times one brightness
    const double gain = double(grass.g) / 99.0;
    EXPECT_NEAR(dirt.r, 94 * gain, 3);
    EXPECT_NEAR(rock.b, 97 * gain, 3);
}

// A round hill: the slope facing the north-west sun is lit, the far one in
// shade, the top as bright as flat ground.
TEST(ReliefPicture, HillsAreLitFromTheNorthWest)
{
    World w(200, 200);
    for (long r = 0; r < 200; ++r)
        for (long c = 0; c < 200; ++c)
        {
            const double d2 = double((c - 100) * (c - 100) + (r - 100) * (r - 100));
            w.setHeight(c, r, int(600 * std::exp(-d2 / (2 * 25.0 * 25.0))));
        }
    ReliefPicture picture;
    picture.build(w.source());  // one sample a pixel, the top at (100, 100)
    const int flat = brightness(at(picture, 2, 2));
    const int northWest = brightness(at(picture, 80, 80)), southEast = brightness(at(picture, 120, 120));
    const int northEast = brightness(at(picture, 120, 80)), southWest = brightness(at(picture, 80, 120));
    EXPECT_GT(northWest, flat + 20);
    EXPECT_LT(southEast, flat - 20);
    EXPECT_NEAR(northEast, southWest, 3) << "across the light: both alike";
    EXPECT_NEAR(brightness(at(picture, 100, 100)), flat, 6) << "the top is flat";
    EXPECT_GT(ReliefPicture::shade(100, 100), 0.44f) << "a cliff away from the sun keeps the ambient light";
    EXPECT_FLOAT_EQ(ReliefPicture::shade(0, 0), 1.0f);
}

// The layer image's channels are found by byte offset (the engine keeps
// some formats as blue, green, red) and an image of another size is
// stretched over the heightmap.
TEST(ReliefPicture, LayerImageInAnyByteOrderAndSize)
{
    World w(120, 80);
    w.roughen(7, {0, 0, 120, 80});
    ReliefPicture rgb;
    rgb.build(w.source());

    // the same weights as blue, green, red, alpha
    std::vector<unsigned char> bgra(size_t(120 * 80) * 4);
    for (size_t i = 0; i < size_t(120 * 80); ++i)
    {
        bgra[i * 4] = w.layers[i * 3 + 2];
        bgra[i * 4 + 1] = w.layers[i * 3 + 1];
        bgra[i * 4 + 2] = w.layers[i * 3];
        bgra[i * 4 + 3] = 255;
    }
    ReliefSource s = w.source();
    s.layers = bgra.data();
    s.pixelBytes = 4;
    s.red = 2;
    s.green = 1;
    s.blue = 0;
    ReliefPicture swapped;
    swapped.build(s);
    EXPECT_TRUE(swapped.pixels() == rgb.pixels()) << "the same picture from the other byte order";

    // a grass image a quarter of the size still covers the whole map
    World grass(30, 20);
    grass.fillWeights(0, 255, 0);
    World bare(120, 80);
    ReliefSource stretched = bare.source();
    stretched.layers = grass.layers.data();
    stretched.layerColumns = 30;
    stretched.layerRows = 20;
    ReliefPicture green;
    green.build(stretched);
    for (long v : {0L, 39L})
        for (long u : {0L, 59L})
            EXPECT_GT(at(green, u, v).g, at(green, u, v).r + 30) << u << ", " << v;

    // no layer image: all dirt, no read
    ReliefSource none = bare.source();
    none.layers = nullptr;
    ReliefPicture dirt;
    dirt.build(none);
    EXPECT_GT(at(dirt, 10, 10).r, at(dirt, 10, 10).g);
}

// An edit of any rectangle, redrawn alone, gives the picture drawn anew, and
// every pixel that differs from before lies in the rectangle update returns.
TEST(ReliefPicture, RedrawingTheChangedRectangleEqualsDrawingItAll)
{
    const struct
    {
        long columns, rows;
        CellRect edit;
        const char* why;
    } cases[] = {
        {1000, 1000, {400, 300, 441, 341}, "a stamp inside the default world"},
        {1000, 1000, {-20, -20, 21, 21}, "a stamp over the top-left corner"},
        {1000, 1000, {979, 979, 1020, 1020}, "over the bottom-right corner"},
        {1025, 700, {1000, 10, 1025, 60}, "the half blocks at the east edge (3 a pixel)"},
        {1025, 700, {517, 311, 518, 312}, "one sample"},
        {1025, 700, {0, 350, 1025, 353}, "a stroke across the whole width"},
        {2000, 1200, {0, 0, 2000, 1200}, "an import: everything"},
        {600, 2000, {300, 1990, 330, 2000}, "a deep world's last rows (4 a pixel)"},
    };
    for (const auto& c : cases)
    {
        World w(c.columns, c.rows);
        w.roughen(1, {0, 0, c.columns, c.rows});
        ReliefPicture kept;
        kept.build(w.source());
        const std::vector<uint8_t> before = kept.pixels();

        w.roughen(2, c.edit);
        const CellRect changed = kept.update(w.source(), clipRect(c.edit, c.columns, c.rows));
        ReliefPicture fresh;
        fresh.build(w.source());
        ASSERT_TRUE(kept.pixels() == fresh.pixels()) << c.why;

        long outside = 0, differing = 0;
        for (long v = 0; v < kept.grid().height; ++v)
            for (long u = 0; u < kept.grid().width; ++u)
            {
                const size_t i = size_t(v * kept.grid().width + u) * 3;
                const bool differs = before[i] != kept.pixels()[i] || before[i + 1] != kept.pixels()[i + 1] ||
                                     before[i + 2] != kept.pixels()[i + 2];
                differing += differs;
                outside += differs && !(u >= changed.x0 && u < changed.x1 && v >= changed.y0 && v < changed.y1);
            }
        EXPECT_GT(differing, 0) << c.why;
        EXPECT_EQ(outside, 0) << c.why << ": a changed pixel the texture would not get";
        // the edit's blocks and one pixel around them, no more
        const CellRect blocks = kafle::gui::OverviewMath::pixelsOfSamples(kept.grid(), c.edit);
        EXPECT_LE(changed.width(), blocks.width() + 2) << c.why;
        EXPECT_LE(changed.height(), blocks.height() + 2) << c.why;
    }
}

TEST(ReliefPicture, UpdateBeforeBuildDrawsEverything)
{
    World w(300, 200);
    w.roughen(3, {0, 0, 300, 200});
    ReliefPicture lazy;
    const CellRect all = lazy.update(w.source(), {10, 10, 12, 12});
    ReliefPicture built;
    built.build(w.source());
    EXPECT_TRUE(lazy.pixels() == built.pixels());
    EXPECT_TRUE(all.x0 == 0 && all.y0 == 0 && all.x1 == 300 && all.y1 == 200);
    // an edit outside the world changes nothing
    EXPECT_TRUE(lazy.update(w.source(), {400, 0, 410, 10}).empty());
}

} // namespace
