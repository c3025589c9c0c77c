#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "gui/ColourMath.h"

using namespace kafle;

using kafle::gui::ColourPlacement;
using MyGUI::Colour;

namespace
{

// Every sector must keep one component at 1, one at 0 and run the third; the
// sector search depends on each (1, 0) pair occurring exactly once.
TEST(HueStops, EachSectorHasOneConstantPairAndOneRunningComponent)
{
    const std::vector<Colour>& stops = kafle::gui::hueStops();
    ASSERT_EQ(stops.size(), 7u);
    EXPECT_EQ(stops.front(), stops.back());

    struct Row { int one, zero, running; bool rises; };
    // red 0, green 1, blue 2
    const Row table[6] = {{0, 1, 2, true},  {2, 1, 0, false}, {2, 0, 1, true},
                          {1, 0, 2, false}, {1, 2, 0, true},  {0, 2, 1, false}};
    for (size_t i = 0; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const Colour& a = stops[i];
        const Colour& b = stops[i + 1];
        EXPECT_EQ(kafle::gui::byIndex(a, table[i].one), 1.0f);
        EXPECT_EQ(kafle::gui::byIndex(b, table[i].one), 1.0f);
        EXPECT_EQ(kafle::gui::byIndex(a, table[i].zero), 0.0f);
        EXPECT_EQ(kafle::gui::byIndex(b, table[i].zero), 0.0f);
        EXPECT_EQ(kafle::gui::byIndex(a, table[i].running), table[i].rises ? 0.0f : 1.0f);
        EXPECT_EQ(kafle::gui::byIndex(b, table[i].running), table[i].rises ? 1.0f : 0.0f);
        EXPECT_EQ(a.alpha, 1.0f);
    }
}

TEST(ColourPlacement, SectorAndStripPositionTable)
{
    const int W = 160, H = 160;
    const size_t range = 600;
    struct Case { const char* what; Colour colour; int sector; float offset; size_t strip; };
    const Case cases[] = {
        {"red starts the strip", Colour(1, 0, 0), 0, 0.0f, 0},
        {"magenta: the end of sector 0 comes first", Colour(1, 0, 1), 0, 1.0f, 100},
        {"blue", Colour(0, 0, 1), 2, 0.0f, 200},
        {"cyan", Colour(0, 1, 1), 3, 0.0f, 300},
        {"green: the end of sector 3 comes first", Colour(0, 1, 0), 3, 1.0f, 400},
        {"yellow: green falls across sector 5", Colour(1, 1, 0), 5, 0.0f, 500},
        {"orange: halfway through sector 5", Colour(1, 0.5f, 0), 5, 0.5f, 550},
        {"violet: red falls in sector 1", Colour(0.5f, 0, 1), 1, 0.5f, 150},
        {"pink: blue rises in sector 0", Colour(1, 0, 0.25f), 0, 0.25f, 25},
        // a trace of green makes sector 5 with an offset that rounds to its
        // end; the strip must stay inside its range
        {"red with a trace of green", Colour(1, 1e-7f, 0), 5, 1.0f, 599},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ColourPlacement p = kafle::gui::placeColour(c.colour, W, H, range);
        EXPECT_EQ(p.sector, c.sector);
        EXPECT_NEAR(p.offset, c.offset, 1e-6);
        EXPECT_EQ(p.stripPosition, c.strip);
        // the base is the pure hue of the colour (these are all saturated)
        EXPECT_NEAR(p.base.red, c.colour.red, 1e-6);
        EXPECT_NEAR(p.base.green, c.colour.green, 1e-6);
        EXPECT_NEAR(p.base.blue, c.colour.blue, 1e-6);
    }
}

TEST(ColourPlacement, PickerPointFromSaturationAndBrightness)
{
    struct Case { const char* what; Colour colour; int x, y; };
    const Case cases[] = {
        {"grey: red hue, left edge, halfway down", Colour(0.5f, 0.5f, 0.5f), 0, 80},
        {"white: top-left", Colour(1, 1, 1), 0, 0},
        {"pure hue: top-right", Colour(0, 1, 0), 160, 0},
        {"black: bottom-left, no division by zero", Colour(0, 0, 0), 0, 160},
        {"half-saturated dark blue", Colour(0.25f, 0.25f, 0.5f), 80, 80},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const ColourPlacement p = kafle::gui::placeColour(c.colour, 160, 160, 600);
        EXPECT_EQ(p.pickerX, c.x);
        EXPECT_EQ(p.pickerY, c.y);
    }
    const ColourPlacement grey = kafle::gui::placeColour(Colour(0.5f, 0.5f, 0.5f), 160, 160, 600);
    EXPECT_EQ(grey.stripPosition, 0u);
    EXPECT_EQ(grey.base, Colour(1, 0, 0, 1));
}

// The round trip a user sees: a colour loaded into the picker and then taken
// back from the picker's point must be the same colour.
TEST(ColourPlacement, PointOfPlacedColourGivesTheColourBack)
{
    const Colour colours[] = {Colour(0.8f, 0.4f, 0.2f), Colour(0.1f, 0.6f, 0.9f),
                              Colour(0.3f, 0.3f, 0.7f), Colour(0.9f, 0.9f, 0.1f)};
    const int size = 1000;  // fine enough that truncation stays small
    for (const Colour& c : colours)
    {
        const ColourPlacement p = kafle::gui::placeColour(c, size, size, 6000);
        const Colour back = kafle::gui::colourAtPoint(p.base, static_cast<float>(p.pickerX) / size,
                                               static_cast<float>(p.pickerY) / size, Colour::White);
        EXPECT_NEAR(back.red, c.red, 0.005);
        EXPECT_NEAR(back.green, c.green, 0.005);
        EXPECT_NEAR(back.blue, c.blue, 0.005);
    }
}

TEST(HueFromStrip, PositionsMapToSectorsAndNeverPastTheLast)
{
    struct Case { size_t range, position; int sector; float offset; };
    const Case cases[] = {
        {600, 0, 0, 0.0f}, {600, 100, 1, 0.0f}, {600, 150, 1, 0.5f},
        {600, 599, 5, 0.99f}, {7, 6, 5, 0.142857f}, {0, 0, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.position);
        const kafle::gui::StripHue hue = kafle::gui::hueFromStrip(c.range, c.position);
        EXPECT_EQ(hue.sector, c.sector);
        EXPECT_NEAR(hue.offset, c.offset, 1e-4);
    }
    // yellow 1/4 of the way to red: green has fallen to 0.75
    const kafle::gui::StripHue h = kafle::gui::hueFromStrip(600, 525);
    EXPECT_FLOAT_EQ(h.base.red, 1.0f);
    EXPECT_FLOAT_EQ(h.base.green, 0.75f);
    EXPECT_FLOAT_EQ(h.base.blue, 0.0f);
    EXPECT_THROW(kafle::gui::hueFromStrip(600, 600), std::out_of_range);
}

TEST(ColourAtPoint, CornersAndClamping)
{
    const Colour hue(0, 0, 1);
    const Colour alpha(0, 0, 0, 0.25f);
    struct Case { float x, y; Colour expected; };
    const Case cases[] = {
        {0, 0, Colour(1, 1, 1, 0.25f)},       // white
        {1, 0, Colour(0, 0, 1, 0.25f)},       // the hue
        {0.5f, 0.5f, Colour(0.25f, 0.25f, 0.5f, 0.25f)},
        {0.3f, 1, Colour(0, 0, 0, 0.25f)},    // bottom: black
        {-2, 3, Colour(0, 0, 0, 0.25f)},      // outside: clamped to bottom-left
        {5, -1, Colour(0, 0, 1, 0.25f)},      // outside: clamped to top-right
    };
    for (const Case& c : cases)
    {
        const Colour got = kafle::gui::colourAtPoint(hue, c.x, c.y, alpha);
        EXPECT_FLOAT_EQ(got.red, c.expected.red);
        EXPECT_FLOAT_EQ(got.green, c.expected.green);
        EXPECT_FLOAT_EQ(got.blue, c.expected.blue);
        EXPECT_FLOAT_EQ(got.alpha, 0.25f) << "alpha is kept";
    }
}

TEST(Gradient, ByteOrderIsBlueGreenRedAlpha)
{
    std::vector<uint8_t> texels(32 * 32 * 4, 7);
    kafle::gui::fillGradient(texels.data(), Colour(1, 0.5f, 0));

    auto at = [&](int i, int j) { return &texels[(j * 32 + i) * 4]; };
    const uint8_t* topLeft = at(0, 0);
    EXPECT_EQ(topLeft[0], 255);
    EXPECT_EQ(topLeft[1], 255);
    EXPECT_EQ(topLeft[2], 255);
    EXPECT_EQ(topLeft[3], 255);

    // last column: x = 31/32, one step short of the pure hue
    const uint8_t* topRight = at(31, 0);
    EXPECT_EQ(topRight[0], static_cast<uint8_t>(255.0f * (1.0f / 32)));           // blue
    EXPECT_EQ(topRight[1], static_cast<uint8_t>(255.0f * (0.5f * 31 / 32 + 1.0f / 32)));
    EXPECT_EQ(topRight[2], 255);                                                  // red
    EXPECT_EQ(topRight[3], 255);

    // last row: y = 31/32, near black, never 0 at the left edge
    const uint8_t* bottomLeft = at(0, 31);
    EXPECT_EQ(bottomLeft[0], static_cast<uint8_t>(255.0f / 32));
    EXPECT_EQ(bottomLeft[3], 255);

    // rows are 128 bytes apart: row 16 is half as bright as row 0
    EXPECT_EQ(at(0, 16)[2], 127);
}

// A component field takes a whole number from 0 to 255 and refuses anything
// else with the reason, as every number field does: it is never cut to the
// range or read as 0.
TEST(TypedComponent, WholeNumbersFrom0To255)
{
    const struct
    {
        const char* text;
        bool ok;
        float value;
        const char* reason;
    } cases[] = {
        {"0", true, 0, ""},
        {"128", true, 128, ""},
        {"255", true, 255, ""},
        {"  42", true, 42, ""},
        {"42 \t", true, 42, ""},  // blanks around it are fine
        {"1e2", true, 100, ""},
        {"255,0", true, 255, ""},  // a decimal comma, as in every field
        {"256", false, 0, "must be at most 255"},
        {"300", false, 0, "must be at most 255"},  // was cut to 255 and applied
        {"4294967296", false, 0, "must be at most 255"},
        {"-1", false, 0, "must be at least 0"},
        {"x", false, 0, "not a number"},  // was read as 0 and applied
        {"12a", false, 0, "not a number"},
        {"", false, 0, "not a number"},
        {"1.5", false, 0, "must be a whole number"},
        {"254.9", false, 0, "must be a whole number"},
    };
    for (const auto& c : cases)
    {
        const kafle::gui::NumberCheck check = kafle::gui::checkComponent(c.text);
        EXPECT_EQ(check.ok, c.ok) << '"' << c.text << '"';
        EXPECT_EQ(check.reason, c.reason) << '"' << c.text << '"';
        if (c.ok)
        {
            EXPECT_EQ(check.value, c.value) << '"' << c.text << '"';
        }
    }
}

TEST(Saturate, ClampsColourComponentsAndKeepsAlpha)
{
    const Colour got = kafle::gui::saturateColour(Colour(2, 0.5f, -1, 3));
    EXPECT_EQ(got, Colour(1, 0.5f, 0, 3));
    EXPECT_EQ(kafle::gui::componentToByte(got.red), 255);
    EXPECT_EQ(kafle::gui::componentToByte(got.green), 127);
    EXPECT_EQ(kafle::gui::componentToByte(got.blue), 0);
}

} // namespace
