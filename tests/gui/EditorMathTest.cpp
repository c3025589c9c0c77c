#include <gtest/gtest.h>

#include <OgreMath.h>

#include <cmath>
#include <limits>

#include "world/EditMode.h"
#include "gui/EditorMath.h"

using namespace kafle;

namespace
{

TEST(NumberFormats, GeneralAndFixed)
{
    struct Case { double value; int digits; const char* text; };
    const Case general[] = {
        {12.345678, 4, "12.35"},  {12345.6, 4, "1.235e+04"}, {0, 4, "0"},
        {-3, 4, "-3"},            {0.0001234, 4, "0.0001234"}, {0.00001234, 4, "1.234e-05"},
        {2.5, 6, "2.5"},          {1234567.0, 6, "1.23457e+06"},
    };
    for (const Case& c : general)
        EXPECT_EQ(kafle::gui::formatGeneral(c.value, c.digits), c.text);

    // the float actually stored shows through nine decimals
    EXPECT_EQ(kafle::gui::realTostring(4.5f / 100.0f, 9), "0.045000002");
    EXPECT_EQ(kafle::gui::realTostring(75.0f / 10000.0f, 9), "0.007500000");
    EXPECT_EQ(kafle::gui::realTostring(4.5f, 9), "4.500000000");
    EXPECT_EQ(kafle::gui::realTostring(75.0f, 9), "75.000000000");
}

TEST(NumberFormats, ReadOutLines)
{
    EXPECT_EQ(kafle::gui::coordinateText(Ogre::Vector3(1, 2.5f, -3)), "X: 1 \nY: 2.5\nZ: -3");
    EXPECT_EQ(kafle::gui::positionText(Ogre::Vector3(12.345678f, 0, -3)), "X: 12.35, Y: 0, Z: -3");
    EXPECT_EQ(kafle::gui::sizeCaption(25), "Size (25)");
    EXPECT_EQ(kafle::gui::sizeCaption(0), "Size (0)");
    EXPECT_EQ(kafle::gui::heightCaption(-100), "Height (-100)");
}

TEST(BrushHeight, MiddleOfTheBarIsZero)
{
    struct Case { size_t position, range; int32_t height; };
    const Case cases[] = {
        {0, 200, -100}, {100, 200, 0}, {199, 200, 99},
        {0, 101, -50},  {50, 101, 0},  {100, 101, 50},
        {100, 201, 0},  // the layout's start position
    };
    for (const Case& c : cases)
        EXPECT_EQ(kafle::gui::brushHeightFromBar(c.position, c.range), c.height)
            << c.position << " of " << c.range;
}

TEST(ObjectFiles, SuffixIgnoresCase)
{
    EXPECT_TRUE(kafle::gui::isObjectFileName("barrel.oxml"));
    EXPECT_TRUE(kafle::gui::isObjectFileName("BARREL.OXML"));
    EXPECT_TRUE(kafle::gui::isObjectFileName(".oXmL"));
    EXPECT_FALSE(kafle::gui::isObjectFileName("barrel.mesh"));
    EXPECT_FALSE(kafle::gui::isObjectFileName("barrel.oxml.bak"));
    EXPECT_FALSE(kafle::gui::isObjectFileName("xml"));
    EXPECT_FALSE(kafle::gui::isObjectFileName(""));
}

TEST(RangeRule, TermsFollowTheRange)
{
    struct Case { float range; float linear; float quadratic; };
    const Case cases[] = {
        {100, 4.5f / 100, 75.0f / 10000},
        {1, 4.5f, 75.0f},
        {250, 4.5f / 250, 75.0f / 62500},
    };
    for (const Case& c : cases)
    {
        const kafle::gui::Attenuation a = kafle::gui::attenuationForRange(c.range);
        EXPECT_EQ(a.range, c.range);
        EXPECT_EQ(a.constant, 1.0f);
        EXPECT_FLOAT_EQ(a.linear, c.linear);
        EXPECT_FLOAT_EQ(a.quadratic, c.quadratic);
    }
    // a light read with range 250.7 is shown at the whole range 250
    const kafle::gui::Attenuation cut = kafle::gui::attenuationForRange(std::trunc(250.7f));
    EXPECT_EQ(cut.range, 250.0f);
    EXPECT_TRUE(std::isinf(kafle::gui::attenuationForRange(0).linear));
}

TEST(ParseReal, FieldsThatAreNotNumbersReadAsZero)
{
    EXPECT_FLOAT_EQ(kafle::gui::parseReal("3"), 3.0f);
    EXPECT_FLOAT_EQ(kafle::gui::parseReal("0.25"), 0.25f);
    EXPECT_FLOAT_EQ(kafle::gui::parseReal("-5"), -5.0f);
    EXPECT_FLOAT_EQ(kafle::gui::parseReal("abc"), 0.0f);
    EXPECT_FLOAT_EQ(kafle::gui::parseReal(""), 0.0f);
}

// Every number field refuses what it cannot use, with a reason, instead of
// reading junk as 0 (an object of size 0 vanishes and cannot be clicked).
TEST(NumberFields, RefuseWhatTheFieldCannotUse)
{
    const struct
    {
        const char* text;
        kafle::gui::NumberRule rule;
        bool ok;
        float value;
        const char* reason;
    } cases[] = {
        {"2", kafle::gui::SIZE_RULE, true, 2.0f, ""},
        {" 2.5 ", kafle::gui::SIZE_RULE, true, 2.5f, ""},
        {"2,5", kafle::gui::SIZE_RULE, true, 2.5f, ""},  // a decimal comma is a point, not an end
        {"1e2", kafle::gui::SIZE_RULE, true, 100.0f, ""},
        {"100.0001", kafle::gui::SIZE_RULE, false, 0, "must be at most 100"},
        {"abc", kafle::gui::SIZE_RULE, false, 0, "not a number"},
        {"", kafle::gui::SIZE_RULE, false, 0, "not a number"},
        {"2x", kafle::gui::SIZE_RULE, false, 0, "not a number"},
        {"1.2.3", kafle::gui::SIZE_RULE, false, 0, "not a number"},
        {"nan", kafle::gui::SIZE_RULE, false, 0, "not a number"},
        {"inf", kafle::gui::SIZE_RULE, false, 0, "not a number"},
        {"0x10", kafle::gui::SIZE_RULE, false, 0, "not a number"},
        {"1e30", kafle::gui::SIZE_RULE, false, 0, "must be at most 100"},
        {"1e400", kafle::gui::SIZE_RULE, false, 0, "too large"},
        {"0", kafle::gui::SIZE_RULE, false, 0, "must be above 0"},
        {"-1", kafle::gui::SIZE_RULE, false, 0, "must be above 0"},  // would turn the object inside out
        {"0.0001", kafle::gui::SIZE_RULE, true, 0.0001f, ""},
        {"100000", kafle::gui::RANGE_RULE, true, 100000.0f, ""},
        {"100001", kafle::gui::RANGE_RULE, false, 0, "must be at most 100000"},
        {"-5", kafle::gui::RANGE_RULE, false, 0, "must be above 0"},
        {"0", kafle::gui::ATTENUATION_RULE, true, 0.0f, ""},
        {"-0.001", kafle::gui::ATTENUATION_RULE, false, 0, "must be at least 0"},
        {"0,0045", kafle::gui::ATTENUATION_RULE, true, 0.0045f, ""},
    };
    for (const auto& c : cases)
    {
        const kafle::gui::NumberCheck check = kafle::gui::checkNumber(c.text, c.rule);
        EXPECT_EQ(check.ok, c.ok) << '"' << c.text << '"';
        EXPECT_EQ(check.reason, c.reason) << '"' << c.text << '"';
        if (c.ok)
        {
            EXPECT_FLOAT_EQ(check.value, c.value) << '"' << c.text << '"';
        }
    }
}

// The brush waits only when it would read a "Set height" that is refused:
// sculpting with a tool that uses the typed height.
TEST(BrushRefusal, OnlyARefusedHeightThatTheStampReadsHoldsItUp)
{
    const struct
    {
        bool sculpting;
        bool usesTypedHeight;
        const char* typed;
        const char* refusal;
    } cases[] = {
        {true, true, "150", ""},
        {true, true, " -32768 ", ""},
        {true, true, "abc", "Set height: not a number"},  // used to stamp the height taken before
        {true, true, "", "Set height: not a number"},
        {true, true, "32768", "Set height: must be at most 32767"},
        {true, true, "-32769", "Set height: must be at least -32768"},
        {true, false, "abc", ""},   // Raise / lower, Smooth ... never read the field
        {false, true, "abc", ""},   // painting does not either
        {false, false, "abc", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kafle::gui::brushRefusal(c.sculpting, c.usesTypedHeight, c.typed), c.refusal)
            << c.sculpting << c.usesTypedHeight << " '" << c.typed << "'";
}

// Each mode has its sheet, and each sheet's tab chooses its mode back.
TEST(ToolSheets, ModeAndSheetAgree)
{
    const struct
    {
        int32_t mode;
        size_t sheet;
        const char* button;
    } cases[] = {{EDIT_MAP, 0, "button1"}, {EDIT_TEXTURE, 1, "button2"},
                 {EDIT_OBJECTS, 2, "button3"}, {EDIT_WALK, 3, "button4"}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(kafle::gui::sheetOfMode(c.mode), c.sheet) << "mode " << c.mode;
        EXPECT_STREQ(kafle::gui::modeButtonOfSheet(c.sheet), c.button) << "sheet " << c.sheet;
    }
    EXPECT_EQ(kafle::gui::modeButtonOfSheet(4), nullptr);
    EXPECT_EQ(kafle::gui::brushBarName(0, false), "tb1/bar/size");
    EXPECT_EQ(kafle::gui::brushBarName(1, true), "tb2/bar/height");
}

TEST(ScaleSlider, SizeAtTheEndOfTheRange)
{
    EXPECT_FLOAT_EQ(kafle::gui::scaleFromSlider(2, 50, 100), 1.0f);
    EXPECT_FLOAT_EQ(kafle::gui::scaleFromSlider(2, 99, 100), 1.98f);
    EXPECT_FLOAT_EQ(kafle::gui::scaleFromSlider(2, 0, 100), 0.0f);
    EXPECT_FLOAT_EQ(kafle::gui::scaleFromSlider(3, 99, 100), 2.97f);
}

// A quaternion and its negation describe the same turn, so either sign is accepted.
bool sameRotation(const Ogre::Quaternion& a, const Ogre::Quaternion& b)
{
    return a.equals(b, Ogre::Degree(0.01f)) || a.equals(-b, Ogre::Degree(0.01f));
}

TEST(RotationSlider, TurnsAboutLocalAxesFromTheBase)
{
    const Ogre::Quaternion base = Ogre::Quaternion::IDENTITY;
    // y chosen, slider 90 of 360: a quarter turn about local y
    const Ogre::Quaternion yawed = kafle::gui::rotationFromSlider(base, 90.0f / 360, false, true, false);
    EXPECT_TRUE(sameRotation(yawed, Ogre::Quaternion(Ogre::Degree(90), Ogre::Vector3::UNIT_Y)));
    EXPECT_TRUE((yawed * Ogre::Vector3::UNIT_Z).positionEquals(Ogre::Vector3::UNIT_X, 1e-5f));

    // x chosen afterwards from the yawed base, slider 45: pitch about the
    // turned (local) x axis, which now points along world -z
    const Ogre::Quaternion pitched = kafle::gui::rotationFromSlider(yawed, 45.0f / 360, true, false, false);
    EXPECT_TRUE(sameRotation(pitched, yawed * Ogre::Quaternion(Ogre::Degree(45), Ogre::Vector3::UNIT_X)));
    EXPECT_TRUE((pitched * Ogre::Vector3::UNIT_X).positionEquals(Ogre::Vector3::NEGATIVE_UNIT_Z, 1e-5f));

    // slider back at 0 returns to the base
    EXPECT_TRUE(sameRotation(kafle::gui::rotationFromSlider(yawed, 0, true, false, false), yawed));
}

TEST(ImprintPoints, GridOverTheBoxAndNothingForBadBoxes)
{
    // half 30 x 10 around (100, -50): i = -30, -10, 10; j = -10
    const auto points = kafle::gui::imprintPoints(30, 10, 100, -50);
    const std::vector<std::pair<int, int>> expected = {{70, -60}, {90, -60}, {110, -60}};
    EXPECT_EQ(points, expected);

    // truncation toward zero of the start and of each point
    const auto odd = kafle::gui::imprintPoints(5.5f, 5.5f, 0.75f, -0.75f);
    const std::vector<std::pair<int, int>> oddExpected = {{-4, -5}};
    EXPECT_EQ(odd, oddExpected);

    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_TRUE(kafle::gui::imprintPoints(inf, 10, 0, 0).empty());
    EXPECT_TRUE(kafle::gui::imprintPoints(std::nanf(""), 10, 0, 0).empty());
    EXPECT_TRUE(kafle::gui::imprintPoints(-1, -1, 0, 0).empty()) << "a null box";
    EXPECT_TRUE(kafle::gui::imprintPoints(1e9f, 1e9f, 0, 0).empty()) << "no endless loop";
}

} // namespace

// Snapping rounds to the nearest step (halves away from zero, on both sides
// of zero); a step that is no positive number leaves the value alone.
TEST(PlacementSnap, MovesToTheGridAndTurnsToFifteenDegrees)
{
    const struct
    {
        float value, step, snapped;
        const char* why;
    } grid[] = {
        {0.0f, 100.0f, 0.0f, "on the grid"},
        {49.9f, 100.0f, 0.0f, "just below half a step"},
        {50.0f, 100.0f, 100.0f, "half a step goes up"},
        {-50.0f, 100.0f, -100.0f, "and down below zero"},
        {-49.9f, 100.0f, 0.0f, "just above minus half a step"},
        {1234.0f, 250.0f, 1250.0f, "any step"},
        {17.5f, 0.0f, 17.5f, "no step: as it was"},
        {17.5f, -10.0f, 17.5f, "a negative step: as it was"},
        {17.5f, std::numeric_limits<float>::infinity(), 17.5f, "an endless step: as it was"},
    };
    for (const auto& c : grid)
        EXPECT_FLOAT_EQ(kafle::gui::snapToGrid(c.value, c.step), c.snapped) << c.why;

    const struct
    {
        float degrees, snapped;
    } turns[] = {{0, 0}, {7.4f, 0}, {7.5f, 15}, {22.4f, 15}, {22.5f, 30}, {180, 180}, {352.4f, 345}, {352.5f, 360}};
    for (const auto& c : turns)
        EXPECT_FLOAT_EQ(kafle::gui::snapTurn(c.degrees), c.snapped) << c.degrees;
}

// Typed turns: about y first (the world's up), then the turned x and z; the
// angles an orientation shows are the ones that made it.
TEST(TypedTurns, AnglesMakeTheOrientationAndComeBack)
{
    using Ogre::Degree;
    using Ogre::Quaternion;
    using Ogre::Vector3;
    const struct
    {
        Vector3 turns;  // x, y, z in degrees
        Quaternion expected;
    } cases[] = {
        {Vector3(0, 0, 0), Quaternion::IDENTITY},
        {Vector3(0, 90, 0), Quaternion(Degree(90), Vector3::UNIT_Y)},
        {Vector3(30, 0, 0), Quaternion(Degree(30), Vector3::UNIT_X)},
        {Vector3(0, 0, -45), Quaternion(Degree(-45), Vector3::UNIT_Z)},
        {Vector3(20, 135, 10), Quaternion(Degree(135), Vector3::UNIT_Y) * Quaternion(Degree(20), Vector3::UNIT_X) *
                                   Quaternion(Degree(10), Vector3::UNIT_Z)},
        {Vector3(-60, -170, 179), Quaternion(Degree(-170), Vector3::UNIT_Y) *
                                      Quaternion(Degree(-60), Vector3::UNIT_X) *
                                      Quaternion(Degree(179), Vector3::UNIT_Z)},
    };
    for (const auto& c : cases)
    {
        const Quaternion q = kafle::gui::orientationFromTurns(c.turns.x, c.turns.y, c.turns.z);
        // compared by what they do to the axes: the quaternions' own
        // comparison is coarser than a float's rounding near equality
        for (const Vector3& axis : {Vector3::UNIT_X, Vector3::UNIT_Y, Vector3::UNIT_Z})
            EXPECT_TRUE((q * axis).positionEquals(c.expected * axis, 1e-5f)) << c.turns << " axis " << axis;
        const Vector3 back = kafle::gui::turnsOf(q);
        EXPECT_TRUE(back.positionEquals(c.turns, 1e-3f)) << c.turns << " came back as " << back;
    }
}
