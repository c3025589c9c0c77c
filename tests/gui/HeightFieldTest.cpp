// The heights typed into the "Set height" field and an import's range
// fields: what is taken, what is refused and why.

#include <gtest/gtest.h>

#include "gui/EditorMath.h"

using namespace kafle;

// Checks how typed text becomes a height, alone and as a lowest and highest pair. Each test runs a
// table of inputs through one check function and compares the verdict, the value and the exact
// message shown to the user. A pair is judged field by field, and its message names the field at
// fault.
TEST(HeightField, TakesWholeHeightsOfTheSampleRange)
{
    const struct
    {
        const char* text;
        bool ok;
        float value;
        const char* reason;
    } cases[] = {
        {"12", true, 12, ""},
        {" -32768 ", true, -32768, ""},
        {"32767", true, 32767, ""},
        {"12.6", true, 13, "rounded: samples hold whole heights"},
        {"-12,5", true, -13, "a comma is a decimal point; halves round away from zero"},
        {"1e3", true, 1000, ""},
        {"32768", false, 0, "must be at most 32767"},
        {"-32769", false, 0, "must be at least -32768"},
        {"abc", false, 0, "not a number"},
        {"", false, 0, "not a number"},
        {"12 m", false, 0, "not a number"},
        {"nan", false, 0, "not a number"},
        {"inf", false, 0, "not a number"},
    };
    for (const auto& c : cases)
    {
        const kafle::gui::NumberCheck check = kafle::gui::checkHeight(c.text);
        EXPECT_EQ(check.ok, c.ok) << '"' << c.text << '"';
        // A refused text has no meaningful value, so only its reason is compared. Accepted heights
        // are whole numbers within 16 bits, which a float holds exactly, so plain equality is
        // enough.
        if (c.ok)
        {
            EXPECT_EQ(check.value, c.value) << '"' << c.text << '"';
        }
        else
        {
            EXPECT_EQ(check.reason, c.reason) << '"' << c.text << '"';
        }
    }
}

TEST(HeightField, RangeNeedsBothHeightsOrNeither)
{
    // ok and given are separate: two blank fields are valid but give no range. The row 500 to -500
    // shows that a reversed pair is accepted and kept in the typed order, not swapped.
    const struct
    {
        const char* low;
        const char* high;
        bool ok, given;
        float lowValue, highValue;
        const char* reason;
    } cases[] = {
        {"", "  ", true, false, 0, 0, ""},
        {"0", "1000", true, true, 0, 1000, ""},
        {"500", "-500", true, true, 500, -500, ""},
        {"", "5", false, false, 0, 0, "Lowest: give both heights or neither"},
        {"5", "", false, false, 0, 0, "Highest: give both heights or neither"},
        {"x", "5", false, false, 0, 0, "Lowest: not a number"},
        {"5", "40000", false, false, 0, 0, "Highest: must be at most 32767"},
    };
    for (const auto& c : cases)
    {
        const kafle::gui::HeightRangeCheck range = kafle::gui::checkHeightRange(c.low, c.high);
        EXPECT_EQ(range.ok, c.ok) << c.low << " .. " << c.high;
        EXPECT_EQ(range.given, c.given) << c.low << " .. " << c.high;
        EXPECT_EQ(range.reason, c.reason) << c.low << " .. " << c.high;
        // The heights are read only when a range was given; the zeros in the other rows are
        // fillers.
        if (range.given)
        {
            EXPECT_EQ(range.low.value, c.lowValue);
            EXPECT_EQ(range.high.value, c.highValue);
        }
    }
    // the field that is wrong is the one marked
    const kafle::gui::HeightRangeCheck highWrong = kafle::gui::checkHeightRange("5", "x");
    EXPECT_TRUE(highWrong.low.ok);
    EXPECT_FALSE(highWrong.high.ok);
}
