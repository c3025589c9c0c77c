// The value readers of the scene file reader, on single elements and without
// an engine root: what each reads, its defaults, and the line it logs for a
// bad value.

#include "scene/SceneValueReader.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace kafle;

using Ogre::Quaternion;
using kafle::SceneValueReader;
using Ogre::Vector3;

namespace
{

// One element parsed from text, and a reader whose lines are kept.
struct Reading
{
    // The element belongs to the document and lives only as long as this object. It is null if the
    // text has no root element.
    explicit Reading(const std::string& xml)
    {
        document.Parse(xml.c_str());
        element = document.RootElement();
    }

    TiXmlDocument document;
    TiXmlElement* element = nullptr;
    std::vector<std::string> lines;
    // The callback captures this object's address, so a copy would go on logging into the lines of
    // the original. The tests build each Reading in place and don't copy it.
    SceneValueReader reader{[this](const std::string& line) { lines.push_back(line); }};
};

// A quaternion holds half the angle, so this is about (0.7071, 0, 0.7071, 0) in the order w, x, y,
// z.
Quaternion quarterTurnAboutY()
{
    Quaternion q;
    q.FromAngleAxis(Ogre::Degree(90), Vector3::UNIT_Y);
    return q;
}

} // namespace

// The first row gives two complete forms that disagree, a half turn about Y and a quarter turn
// about X, so the result shows which one was taken. Ogre's constructor takes w first, so qy="1" is
// Quaternion(0, 0, 1, 0). Unusable forms fall back to identity with a line, but an element with no
// form at all is identity too.
TEST(SceneValueReader, RotationFormsInTheirOrder)
{
    const struct
    {
        const char* why;
        const char* xml;
        Quaternion expected;
        const char* line; // "" for none
    } cases[] = {
        {"the quaternion form wins over axis and angle",
         R"(<rotation qx="0" qy="1" qz="0" qw="0" axisX="1" axisY="0" axisZ="0" angle="90"/>)",
         Quaternion(0, 0, 1, 0), ""},
        {"axis and angle in degrees", R"(<rotation axisX="0" axisY="1" axisZ="0" angle="90"/>)",
         quarterTurnAboutY(), ""},
        {"three angles are not supported", R"(<rotation angleX="10" angleY="20" angleZ="30"/>)",
         Quaternion::IDENTITY,
         "[DotSceneLoader] Rotation by angleX, angleY, angleZ is not supported, identity used"},
        {"a quaternion that cannot be normalised would make the node NaN",
         R"(<rotation qx="0" qy="0" qz="0" qw="0"/>)", Quaternion::IDENTITY,
         "[DotSceneLoader] Rotation in <rotation> is not a valid orientation, identity used"},
        {"no form at all", "<rotation/>", Quaternion::IDENTITY, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        Reading r(c.xml);
        // normalised, as a node takes it
        Quaternion read = r.reader.quaternion(r.element);
        read.normalise();
        EXPECT_TRUE(read.equals(c.expected, Ogre::Degree(0.01f)));
        if (*c.line)
        {
            EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), c.line), r.lines.end());
        }
    }
}

// Each bad coordinate is replaced on its own and the others keep their values: without y, x="1"
// z="3" reads as (1, 0, 3). 1e300 is finite as a double but too large for a float, so it counts as
// not finite. Unreadable text such as "abc" also reads as 0, but without a line.
TEST(SceneValueReader, MissingAndAbsurdNumbersReadAsZeroWithALine)
{
    const struct
    {
        const char* why;
        const char* xml;
        Vector3 expected;
        const char* line; // a line that must be logged; null: no line at all
    } cases[] = {
        {"a missing coordinate", R"(<position x="1" z="3"/>)", Vector3(1, 0, 3),
         "[DotSceneLoader] Missing attribute y in <position>, read as 0"},
        {"numbers that are not finite", R"(<position x="nan" y="1e300" z="-inf"/>)", Vector3::ZERO,
         "[DotSceneLoader] Value 1e300 of y in <position> is not a finite number, read as 0"},
        {"text the converter cannot read at all", R"(<position x="abc" y="2" z="7"/>)", Vector3(0, 2, 7),
         nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        Reading r(c.xml);
        EXPECT_TRUE(r.reader.vector3(r.element).positionEquals(c.expected, 1e-4f));
        if (c.line)
        {
            // Looks for the exact line anywhere in the log, since one element can log several: the
            // row with nan, 1e300 and -inf names only the line for y.
            EXPECT_NE(std::find(r.lines.begin(), r.lines.end(), c.line), r.lines.end());
        }
        else
        {
            EXPECT_TRUE(r.lines.empty());
        }
    }
}

TEST(SceneValueReader, AbsentAttributesGiveTheDefault)
{
    Reading r(R"(<light r="0.2" g="0.4" b="0.6" flag="true" count="12" bad="-3"/>)");
    EXPECT_EQ(r.reader.text(r.element, "name", "none"), "none");
    EXPECT_EQ(r.reader.real(r.element, "range", 7), 7);
    EXPECT_EQ(r.reader.unsignedInt(r.element, "queryflag", 5), 5u);
    EXPECT_TRUE(r.reader.boolean(r.element, "castShadows", true));
    EXPECT_TRUE(r.reader.boolean(r.element, "flag"));
    EXPECT_EQ(r.reader.unsignedInt(r.element, "count"), 12u);
    // A colour without alpha is opaque.
    EXPECT_EQ(r.reader.colour(r.element), Ogre::ColourValue(0.2f, 0.4f, 0.6f, 1));
    // An absent attribute that has a default is normal and stays silent, unlike a missing
    // coordinate in vector3, which is logged.
    EXPECT_TRUE(r.lines.empty());
}

// The limit applies to the size of each coordinate, whatever its sign, and includes the limit
// itself. NaN compares false with everything, so a test that only looked for values above the
// limit would let it through.
TEST(SceneValueReader, SaneVectorsStayWithinTheLargestCoordinate)
{
    // A float holds 1e9 exactly. Floats are 64 apart here, so the nextafter row tries 1000000064,
    // the smallest value above the limit.
    const float huge = float(1e9);
    const struct
    {
        Vector3 v;
        bool sane;
    } cases[] = {
        {Vector3(huge, -huge, 0), true},
        {Vector3(0, std::nextafter(huge, 2 * huge), 0), false},
        {Vector3(0, 0, std::numeric_limits<float>::infinity()), false},
        {Vector3(std::numeric_limits<float>::quiet_NaN(), 0, 0), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SceneValueReader::sane(c.v), c.sane) << c.v;
}
