/*
 * Pins down the conversions between scene file text and values: booleans, query flag bits, reals,
 * integers, light and fog names, and the measures taken of raw XML. The tests call free functions
 * with plain values, so they need no engine root and share no state. Nearly all walk a table of
 * cases and stream the input or a reason into the failure message, so that a failing row names
 * itself. Where a conversion has two directions, both are run and the value read back is compared
 * with the one that went in.
 */
#include "scene/SceneFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <random>
#include <sstream>
#include <vector>
#include <string>

using namespace kafle;

using namespace SceneFormat;

// There is no error result: a misspelt value reads as false, just like a real "false".
TEST(SceneFormat, BoolIsExactAndCaseSensitive)
{
    const struct
    {
        const char* text;
        bool expected;
    } cases[] = {
        {"1", true},       {"true", true},
        {"TRUE", false},   // capitals mean false
        {"True", false},   {"yes", false}, {"0", false}, {"false", false},
        {"", false},       {" 1", false},  // no trimming
        {"true ", false},  {"10", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseBool(c.text), c.expected) << '"' << c.text << '"';
}

// The bit number wraps before the shift, since shifting a 32-bit value by 32 or more is undefined
// in C++. So 33 becomes bit 1, which is flags 2, and 4294967295 becomes bit 31.
TEST(SceneFormat, QueryFlagsFromBitNumber)
{
    const struct
    {
        uint32_t bit;
        uint32_t flags;
    } cases[] = {
        {0, 1u}, {1, 2u}, {3, 8u},
        {31, 0x80000000u}, // highest bit, no overflow
        {32, 1u},          // mod 32
        {33, 2u},          {4294967295u, 0x80000000u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(queryFlagsFromBit(c.bit), c.flags) << c.bit;
}

TEST(SceneFormat, EverySingleBitMaskSavesAsItsBitAndReadsBackTheSame)
{
    for (uint32_t bit = 0; bit < 32; ++bit)
    {
        // The one is unsigned because bit 31 would land in the sign bit of a plain int.
        const uint32_t mask = uint32_t(1) << bit;
        // Starts at the opposite of the expected answer, so the call has to set it.
        bool exact = false;
        const uint32_t saved = queryBitFromFlags(mask, exact);
        EXPECT_TRUE(exact) << mask;
        EXPECT_EQ(saved, bit);
        EXPECT_EQ(queryFlagsFromBit(saved), mask);
    }
}

// A file holds one bit number, so a mask with several bits loses all but its lowest. 6 is binary
// 110: bit 1 is written, and reading it gives flags 2, not 6. The caller learns of the loss
// through the flag alone, as the returned number looks like that of a proper mask.
TEST(SceneFormat, MasksWithoutExactlyOneBitAreReported)
{
    const struct
    {
        uint32_t mask;
        uint32_t bit; // what is written
    } cases[] = {
        {0u, 0},          // reads back as 1
        {6u, 1},          // lowest bit kept: 2
        {0xFFFFFFFFu, 0}, //
        {0x80000001u, 0},
    };
    for (const auto& c : cases)
    {
        bool exact = true;
        EXPECT_EQ(queryBitFromFlags(c.mask, exact), c.bit) << c.mask;
        EXPECT_FALSE(exact) << c.mask;
    }
}

// Six significant digits, with an exponent once the rounded value's exponent is below -4 or above
// 5. 1234567 has exponent 6 and prints as 1.23457e+06. The choice has to follow the rounding:
// 999999.5 starts with exponent 5 but rounds to 1000000.
TEST(SceneFormat, RealsUseGeneralNotationWithSixDigits)
{
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {0.5, "0.5"},
        {100, "100"},
        {1234567, "1.23457e+06"},
        {1e-05, "1e-05"},
        {0.0001, "0.0001"},   // exponent -4 is still plain
        {123456, "123456"},   // exponent 5 is still plain
        {999999.5, "1e+06"},  // rounding carries into the exponent
        {double(0.3f), "0.3"}, // a float's extra digits vanish
        {-2.5, "-2.5"},
        {-0.0, "0"},           // never "-0"
        {0, "0"},
        {1.0 / 3.0, "0.333333"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatReal(c.value), c.text) << c.value;
}

// Scene files were printed through a stream's default format: every value
// must still print as it did, or saving an unchanged scene changes its file.
TEST(SceneFormat, RealsPrintAsAStreamPrintsThem)
{
    // The classic locale keeps a global locale with a decimal comma or digit grouping out of the
    // expected text.
    auto streamed = [](double v) {
        std::ostringstream out;
        out.imbue(std::locale::classic());
        out << v;
        return out.str();
    };
    // Besides the special values these sit on rounding edges. 0.000099999951 rounds up to 0.0001,
    // which moves it from exponent form to plain form, and 123456.5 and 1234565 are exact ties
    // after the sixth digit.
    std::vector<double> values = {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                                  double(std::numeric_limits<float>::max()), double(std::numeric_limits<float>::min()),
                                  9.999995, 9.9999949999, 0.000099999951, 1e16, 123456.5, 1234565};
    // the floats a scene holds, over every magnitude, and halfway cases
    std::mt19937 random(11);
    // The default range covers all 32-bit values, so NaNs, infinities and denormals can turn up
    // too. The generator has a constant seed, so a failure comes back on the next run.
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 200000; ++i)
    {
        const uint32_t b = bits(random);
        float f;
        std::memcpy(&f, &b, sizeof f);
        values.push_back(double(f));
    }
    // Half steps from -500000 to 499999.5. A draw of 1246913 gives 623456.5 - 500000 = 123456.5,
    // which six digits can't hold and which lies exactly between two results.
    for (int i = 0; i < 20000; ++i)
        values.push_back(double(bits(random) % 2000000) / 2.0 - 500000.0);
    // Counts mismatches, and the order of the conditions matters: the counter moves only after a
    // mismatch, and reports stop after ten. Zeros are skipped because a stream prints "-0" where
    // formatReal prints "0". NaN differs from 0.0, so it is still compared.
    int wrong = 0;
    for (const double v : values)
        if (v != 0.0 && formatReal(v) != streamed(v) && ++wrong <= 10)
            ADD_FAILURE() << "formatReal(" << streamed(v) << ") printed " << formatReal(v);
}

TEST(SceneFormat, TruncationTowardZeroWithinInt32)
{
    const struct
    {
        double value;
        bool ok;
        int32_t result;
    } cases[] = {
        {111.2, true, 111},
        {-54.1, true, -54},
        {-1.9, true, -1},
        {11.2, true, 11},
        {-0.5, true, 0},
        {2147483647.9, true, 2147483647},
        {2147483648.0, false, 0},
        {-2147483648.5, true, -2147483647 - 1},
        {-2147483649.0, false, 0},
        {std::numeric_limits<double>::quiet_NaN(), false, 0},
        {std::numeric_limits<double>::infinity(), false, 0},
    };
    for (const auto& c : cases)
    {
        int32_t out = 12345;
        EXPECT_EQ(truncateToInt(c.value, out), c.ok) << c.value;
        if (c.ok)
        {
            EXPECT_EQ(out, c.result) << c.value;
        }
    }
}

// An element counts as a level even when it is empty: in the fourth row a is 1, b and c are 2, and
// d inside c is 3.
TEST(SceneFormat, NestingDepthOfTags)
{
    const struct
    {
        std::string text;
        int depth;
    } cases[] = {
        {"", 0},
        {"<a/>", 1},
        {"<a></a>", 1},
        {"<a><b/><c><d x=\"1\"/></c></a>", 3},
        {"<?xml version=\"1.0\"?><!-- <x><y><z> --><a/>", 1}, // comment and declaration skipped
        {"<a v=\"/>\"><b/></a>", 2},                          // quoted '>' and '/' are no tag end
        {"<a v='x>y'></a>", 1},
        {"<!DOCTYPE a><a/>", 1},
        {"<a><b>", 2}, // unclosed still counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(xmlNestingDepth(c.text), c.depth) << c.text;

    // Open tags without an end must be counted in full, not clipped at some smaller limit.
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<node>";
    EXPECT_EQ(xmlNestingDepth(deep), 5000);
}

// Reader and writer share one table of names: every name the reader takes
// names a type or mode whose written name reads back as the same.
TEST(SceneFormat, LightTypeAndFogModeNamesGoBothWays)
{
    // The round trip keeps the meaning, not the spelling: a light read as "radPoint" is written as
    // "point".
    const struct
    {
        const char* name;
        LightType type;
        const char* written;
    } lights[] = {
        {"point", LightType::Point, "point"},
        {"radPoint", LightType::Point, "point"}, // an old name, read only
        {"directional", LightType::Directional, "directional"},
        {"spot", LightType::Spot, "spot"},
    };
    for (const auto& c : lights)
    {
        LightType type = LightType::Spot;
        ASSERT_TRUE(lightTypeFromName(c.name, type)) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_STREQ(lightTypeName(type), c.written);
    }
    // An unknown name must leave the output alone, so a default the caller put there survives.
    LightType untouched = LightType::Spot;
    for (const char* unknown : {"", "Point", "area"})
    {
        EXPECT_FALSE(lightTypeFromName(unknown, untouched)) << unknown;
        EXPECT_EQ(untouched, LightType::Spot);
    }

    // The name goes straight into the next call, so a null one has to end the test first. Unlike
    // the light lookup, fogModeFromName has no failure result: None stands for an unknown name as
    // well.
    for (FogMode mode : {FogMode::Exp, FogMode::Exp2, FogMode::Linear})
    {
        ASSERT_NE(fogModeName(mode), nullptr);
        EXPECT_EQ(fogModeFromName(fogModeName(mode)), mode) << fogModeName(mode);
    }
    EXPECT_EQ(fogModeName(FogMode::None), nullptr) << "no fog is not written";
    for (const char* unknown : {"", "none", "EXP"})
        EXPECT_EQ(fogModeFromName(unknown), FogMode::None) << unknown;
}

// The attribute count is the maximum on one element, not a sum, and the longest value may come
// from another element. In the third row a has two attributes and b has one, giving 2, while the
// length 3 comes from b's "333".
TEST(SceneFormat, MeasureCountsElementsAttributesAndTheLongestValue)
{
    const struct
    {
        std::string text;
        uint64_t elements, mostAttributes, longestValue;
        const char* why;
    } cases[] = {
        {"", 0, 0, 0, "nothing"},
        {"<a/>", 1, 0, 0, "one empty element"},
        {"<a x=\"1\" y='22'><b/><b z=\"333\"/></a>", 3, 2, 3, "closing tags are no elements"},
        {"<a x=\"=\" y=\"a=b\"/>", 1, 2, 3, "a quoted '=' starts no attribute"},
        {"<!-- <b x=\"1\" y=\"2\" z=\"3\"/> --><?xml v=\"1\"?><a/>", 1, 0, 0, "comments and declarations skipped"},
        {"<a x=\"12345", 1, 1, 5, "a value cut off by the end of the text still counts"},
        {"<a x=\"1\"\n\ty = \"22\"/>", 1, 2, 2, "white space around '='"},
    };
    for (const auto& c : cases)
    {
        const XmlMeasure m = measureXml(c.text);
        EXPECT_EQ(m.elements, c.elements) << c.why;
        EXPECT_EQ(m.mostAttributes, c.mostAttributes) << c.why;
        EXPECT_EQ(m.longestValue, c.longestValue) << c.why;
        // Both ways of getting the depth must agree, also on text that is cut off.
        EXPECT_EQ(m.depth, xmlNestingDepth(c.text)) << c.why;
    }
}
