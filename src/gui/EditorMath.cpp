/*
 * Turns numbers into text and typed text into numbers for the editor, and holds the arithmetic for
 * brush bars, sliders, snapping, rotations and terrain stamping. Typed input for the checks runs
 * through checkNumber(), which refuses with a reason instead of throwing; checkHeight() adds
 * rounding to it, and brushRefusal() and checkHeightRange() build their messages on that. The
 * functions keep no state, so they can be called in any order.
 */
#include "gui/EditorMath.h"

#include <OgreMatrix3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include "Kafle.h"

namespace kafle
{

namespace gui
{

std::string formatGeneral(double value, int digits)
{
    // Without std::fixed the stream changes to an exponent once the digits run out: 12346 at 4
    // digits comes out as 1.235e+04.
    std::ostringstream out;
    out << std::setprecision(digits) << value;
    return out.str();
}

std::string realTostring(float value, int digits)
{
    std::ostringstream out;
    out << std::fixed << std::setprecision(digits) << static_cast<double>(value);
    return out.str();
}

std::string coordinateText(const std::optional<Ogre::Vector3>& position)
{
    if (!position)
        return "X: \u2013 \nY: \u2013\nZ: \u2013";
    const Ogre::Vector3& p = *position;
    return "X: " + formatGeneral(p.x, 6) + " \nY: " + formatGeneral(p.y, 6) +
           "\nZ: " + formatGeneral(p.z, 6);
}

std::string positionText(const Ogre::Vector3& p)
{
    return "X: " + formatGeneral(p.x, 4) + ", Y: " + formatGeneral(p.y, 4) +
           ", Z: " + formatGeneral(p.z, 4);
}

int32_t brushHeightFromBar(size_t position, size_t range)
{
    // The subtraction is signed because positions below the middle give negative heights: with
    // range 101, position 0 is -50 and position 100 is 50.
    return static_cast<int32_t>(static_cast<int64_t>(position) -
                                static_cast<int64_t>(range / 2));
}

size_t brushBarPosition(int32_t height, size_t range)
{
    // An empty bar would make the clamp's upper bound -1, below its lower bound, which std::clamp
    // does not allow.
    if (range == 0)
        return 0;
    const int64_t position = int64_t(height) + int64_t(range / 2);
    return size_t(std::clamp<int64_t>(position, 0, int64_t(range) - 1));
}

std::string sizeCaption(uint32_t size)
{
    return "Size (" + std::to_string(size) + ")";
}

std::string heightCaption(int32_t height)
{
    return "Height (" + std::to_string(height) + ")";
}

std::string menuEntry(const std::string& verb, const std::string& stepName)
{
    return stepName.empty() ? verb : verb + " " + stepName;
}

size_t sheetOfMode(int32_t mode)
{
    switch (mode)
    {
    case 3: return 0;  // map
    case 2: return 1;  // texture
    case 4: return 2;  // objects
    default: return 3; // walk
    }
}

const char* modeButtonOfSheet(size_t sheet)
{
    static const char* const buttons[] = {"button1", "button2", "button3", "button4"};
    return sheet < 4 ? buttons[sheet] : nullptr;
}

std::string brushBarName(int sheet, bool height)
{
    return "tb" + std::to_string(sheet + 1) + (height ? "/bar/height" : "/bar/size");
}

bool isObjectFileName(const std::string& name)
{
    static const std::string suffix = ".oxml";
    // Shorter names must leave here, since stepping back from end() by the suffix length would
    // pass the start of the string.
    if (name.size() < suffix.size())
        return false;
    return std::equal(suffix.begin(), suffix.end(), name.end() - suffix.size(),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

Attenuation attenuationForRange(float range)
{
    Attenuation a;
    a.range = range;
    a.constant = 1.0f;
    a.linear = 4.5f / range;
    a.quadratic = 75.0f / (range * range);
    return a;
}

float parseReal(const std::string& text)
{
    std::istringstream stream(text);
    float value = 0.0f;
    // A number too large for a float also fails the read and gives 0; text after a leading number
    // is ignored, so "12 m" is 12.
    if (!(stream >> value))
        return 0.0f;
    return value;
}

NumberCheck checkNumber(const std::string& text, const NumberRule& rule)
{
    NumberCheck check;
    const size_t first = text.find_first_not_of(" \t");
    const size_t last = text.find_last_not_of(" \t");
    std::string number = first == std::string::npos ? "" : text.substr(first, last - first + 1);
    // The comma is replaced before parsing, so "1,5" is 1.5 and "1,000" is 1, not a thousand.
    std::replace(number.begin(), number.end(), ',', '.');
    // the C library would also take "inf", "nan" and hexadecimal numbers
    const bool plain = !number.empty() && number.find_first_not_of("0123456789.eE+-") == std::string::npos;
    double value = 0.0;
    size_t used = 0;
    if (plain)
    {
        char* end = nullptr;
        value = std::strtod(number.c_str(), &end);
        used = size_t(end - number.c_str());
    }
    // strtod stops at the first character it cannot use: "1e" passes the character test, but only
    // one of its two characters is consumed, so it is refused.
    if (!plain || used != number.size())
    {
        check.reason = "not a number";
        return check;
    }
    // Overflowing text such as "1e999" arrives here as infinity. The 3.0e38 limit lies below the
    // largest float, so the narrowing at the end cannot overflow.
    if (!std::isfinite(value) || std::fabs(value) > 3.0e38)
    {
        check.reason = "too large";
        return check;
    }
    if (rule.minExcluded ? !(value > rule.min) : !(value >= rule.min))
    {
        check.reason = (rule.minExcluded ? "must be above " : "must be at least ") + formatGeneral(rule.min, 6);
        return check;
    }
    if (value > rule.max)
    {
        check.reason = "must be at most " + formatGeneral(rule.max, 6);
        return check;
    }
    check.ok = true;
    check.value = static_cast<float>(value);
    return check;
}

NumberCheck checkHeight(const std::string& text)
{
    NumberCheck check = checkNumber(text, HEIGHT_RULE);
    // Rounding after the range check cannot leave the range, because both bounds are whole:
    // 32766.6 becomes 32767, while 32767.2 is already refused.
    if (check.ok)
        check.value = std::round(check.value);
    return check;
}

std::string brushRefusal(bool sculpting, bool usesTypedHeight, const std::string& typedHeight)
{
    if (!sculpting || !usesTypedHeight)
        return "";
    const NumberCheck check = checkHeight(typedHeight);
    return check.ok ? "" : "Set height: " + check.reason;
}

HeightRangeCheck checkHeightRange(const std::string& lowText, const std::string& highText)
{
    auto blank = [](const std::string& t) { return t.find_first_not_of(" \t") == std::string::npos; };
    HeightRangeCheck range;
    if (blank(lowText) && blank(highText))
    {
        range.ok = true;
        // Both checks are set to ok although their texts are empty, so passing them to markField()
        // marks neither field; given stays false.
        range.low.ok = range.high.ok = true;
        return range;
    }
    range.low = checkHeight(lowText);
    range.high = checkHeight(highText);
    const std::string both = "give both heights or neither";
    if (blank(lowText))
        range.low.reason = both;
    if (blank(highText))
        range.high.reason = both;
    if (!range.low.ok)
        range.reason = "Lowest: " + range.low.reason;
    else if (!range.high.ok)
        range.reason = "Highest: " + range.high.reason;
    range.ok = range.given = range.low.ok && range.high.ok;
    return range;
}

float scaleFromSlider(float size, size_t position, size_t range)
{
    if (range == 0)
        return size;
    return size * static_cast<float>(position) / static_cast<float>(range);
}

Ogre::Quaternion rotationFromSlider(const Ogre::Quaternion& base, float fraction, bool x,
                                    bool y, bool z)
{
    // The turn starts from base on each call, so a caller that keeps passing the same base
    // accumulates no rotation: fraction 0.25 is 90 degrees from base.
    const Ogre::Radian angle = Ogre::Degree(fraction * 360.0f);
    Ogre::Quaternion q = base;
    // local-space turns, as a node's pitch, yaw and roll do
    if (x)
        q = q * Ogre::Quaternion(angle, Ogre::Vector3::UNIT_X);
    if (y)
        q = q * Ogre::Quaternion(angle, Ogre::Vector3::UNIT_Y);
    if (z)
        q = q * Ogre::Quaternion(angle, Ogre::Vector3::UNIT_Z);
    q.normalise();
    return q;
}

float snapToGrid(float value, float grid)
{
    if (!(grid > 0.0f) || !std::isfinite(grid) || !std::isfinite(value))
        return value;
    // With a grid of 15, 37 is 2.47 steps and goes to 30, while 37.5 is 2.5 steps and goes to 45.
    return std::round(value / grid) * grid;
}

float snapTurn(float degrees, float step)
{
    return snapToGrid(degrees, step);
}

Ogre::Quaternion orientationFromTurns(float xDegrees, float yDegrees, float zDegrees)
{
    Ogre::Matrix3 m;
    // Ogre takes the angles in the order of the method's name, so y comes before x here and in
    // turnsOf().
    m.FromEulerAnglesYXZ(Ogre::Degree(yDegrees), Ogre::Degree(xDegrees), Ogre::Degree(zDegrees));
    Ogre::Quaternion q(m);
    q.normalise();
    return q;
}

Ogre::Vector3 turnsOf(const Ogre::Quaternion& orientation)
{
    Ogre::Matrix3 m;
    orientation.ToRotationMatrix(m);
    Ogre::Radian y, x, z;
    m.ToEulerAnglesYXZ(y, x, z);
    return Ogre::Vector3(x.valueDegrees(), y.valueDegrees(), z.valueDegrees());
}

std::vector<std::pair<int, int>> imprintPoints(float halfX, float halfZ, float centreX,
                                               float centreZ)
{
    std::vector<std::pair<int, int>> points;
    // Converting NaN or infinity to int is undefined, so such boxes must leave before the casts
    // below.
    if (!std::isfinite(halfX) || !std::isfinite(halfZ) || !std::isfinite(centreX) ||
        !std::isfinite(centreZ) || halfX < 0.0f || halfZ < 0.0f)
        return points;
    // far wider than the whole terrain: nothing sensible to stamp
    const float limit = 100000.0f;
    if (halfX > limit || halfZ > limit || std::fabs(centreX) > limit || std::fabs(centreZ) > limit)
        return points;
    // The near edge is included and the far edge is not: a half size of 50 gives -50, -30, -10, 10
    // and 30. A half size of 0 gives no points, and 0.5 gives a single one at 0.
    for (int i = static_cast<int>(-halfX); static_cast<float>(i) < halfX; i += 20)
    {
        for (int j = static_cast<int>(-halfZ); static_cast<float>(j) < halfZ; j += 20)
        {
            points.emplace_back(static_cast<int>(static_cast<float>(i) + centreX),
                                static_cast<int>(static_cast<float>(j) + centreZ));
        }
    }
    return points;
}

} // namespace gui

} // namespace kafle
