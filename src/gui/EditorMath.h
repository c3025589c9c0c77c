#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "Kafle.h"

namespace kafle
{

// Number formats and small formulas of the editor windows, free of widgets so
// that they can be checked on their own.
namespace gui
{

// General notation with at most `digits` significant digits (like %g).
std::string formatGeneral(double value, int digits);

// Fixed notation with exactly `digits` decimals; the attenuation fields use 9
// so that they show the float the light really stores.
std::string realTostring(float value, int digits);

// "X: x \nY: y\nZ: z" with 6 significant digits, the coordinate read-out;
// without a position (the cursor over no ground) a dash for each.
std::string coordinateText(const std::optional<Ogre::Vector3>& position);

// "X: x, Y: y, Z: z" with 4 significant digits, the object inspector's line.
std::string positionText(const Ogre::Vector3& position);

// Brush height of a height bar: the middle position is 0.
int32_t brushHeightFromBar(size_t position, size_t range);
// The bar position of a height, clamped to the bar.
size_t brushBarPosition(int32_t height, size_t range);

// The brush at start: a first click raises a hill (or lays paint) that is
// plain to see, as the outline on the ground shows before the click.
constexpr uint32_t START_BRUSH_SIZE = 10;
constexpr int32_t START_BRUSH_HEIGHT = 50;

std::string sizeCaption(uint32_t size);

// An Edit menu entry: "Undo Sculpt", or the bare verb when there is no step.
std::string menuEntry(const std::string& verb, const std::string& stepName);

// The tool sheet of an edit mode (Map 0, Paint 1, Objects 2, Walk 3) and the
// mode button of a sheet ("button1".."button4"; null for no such sheet).
size_t sheetOfMode(int32_t mode);
const char* modeButtonOfSheet(size_t sheet);
// "tb1/bar/size", "tb2/bar/height" ...: the brush bars of the Map (0) and
// Paint (1) sheets.
std::string brushBarName(int sheet, bool height);
std::string heightCaption(int32_t height);

// Object files offered for insertion end in ".oxml", in any letter case.
bool isObjectFileName(const std::string& name);

// Attenuation terms that the light inspector derives from a range.
struct Attenuation
{
    float range = 0.0f;
    float constant = 1.0f;
    float linear = 0.0f;
    float quadratic = 0.0f;
};

// Constant 1, linear 4.5 / r, quadratic 75 / r^2; r = 0 gives infinite terms.
Attenuation attenuationForRange(float range);

// A real typed into a field; text that does not start with a number is 0.
float parseReal(const std::string& text);

// What a number field accepts: values from min (or above it, when the bound
// is excluded) up to and including max.
struct NumberRule
{
    double min = 0.0;
    bool minExcluded = false;
    double max = 0.0;
};

// Object size (uniform scale), light range and attenuation terms.
constexpr NumberRule SIZE_RULE{0.0, true, 100.0};
constexpr NumberRule RANGE_RULE{0.0, true, 100000.0};
constexpr NumberRule ATTENUATION_RULE{0.0, false, 1000.0};

struct NumberCheck
{
    bool ok = false;
    float value = 0.0f;
    // Why the text was refused, short enough for a line under the field.
    std::string reason;
};

// Checks a typed number: the whole text (spaces around it aside) must be one
// finite number inside the rule's range; a comma is read as a decimal point.
NumberCheck checkNumber(const std::string& text, const NumberRule& rule);

// A height typed for the "Set height" tool or an import's range: a number
// of the sample range -32768..32767, rounded to the nearest whole height (the
// samples hold whole heights).
constexpr NumberRule HEIGHT_RULE{-32768.0, false, 32767.0};
NumberCheck checkHeight(const std::string& text);

// Why a brush stamp may not run: it sculpts with a tool that needs the typed
// height, and the "Set height" field refuses its text ("Set height: not a
// number"). Empty when the stamp may run; painting and the other tools never
// read the field.
std::string brushRefusal(bool sculpting, bool usesTypedHeight, const std::string& typedHeight);

// The lowest and highest height of an import's range. Both fields empty:
// no range given (the file's depth decides); one empty: refused. The checks
// say which field is wrong.
struct HeightRangeCheck
{
    bool ok = false;
    bool given = false;  // both fields hold heights
    NumberCheck low;
    NumberCheck high;
    std::string reason;  // why not, naming the field
};
HeightRangeCheck checkHeightRange(const std::string& lowText, const std::string& highText);

// Uniform scale of a size slider: size at the end of the slider's range.
float scaleFromSlider(float size, size_t position, size_t range);

// Orientation for a rotation slider: the base turned by fraction * 360
// degrees about the chosen local axes, x (pitch) then y (yaw) then z (roll).
Ogre::Quaternion rotationFromSlider(const Ogre::Quaternion& base, float fraction, bool x,
                                    bool y, bool z);

// Snapping of moves and turns (the object inspector's checkboxes). Each
// rounds to the nearest step, halves away from zero; a step that is not a
// positive finite number leaves the value as it is.
float snapToGrid(float value, float grid);
// Turns in degrees; TURN_SNAP is the step of "Snap turns".
constexpr float TURN_SNAP = 15.0f;
float snapTurn(float degrees, float step = TURN_SNAP);

// Typed turns about each axis, in degrees: about y (yaw, the world's up)
// first, then x (pitch) and z (roll) of the turned object. turnsOf gives
// back the angles of an orientation in that order, each in -180..180 (y and
// z) and -90..90 (x); an orientation made from such angles comes back as
// the same angles (x at +-90 aside, where y and z mix).
Ogre::Quaternion orientationFromTurns(float xDegrees, float yDegrees, float zDegrees);
Ogre::Vector3 turnsOf(const Ogre::Quaternion& orientation);

// World (x, z) points at which an object of this box is sampled when it is
// stamped into the heightmap: every 20 units over the box, truncated to whole
// numbers. Empty for a box that is not finite.
std::vector<std::pair<int, int>> imprintPoints(float halfX, float halfZ, float centreX,
                                               float centreZ);

} // namespace gui

} // namespace kafle
