#pragma once

#include <cstdint>
#include <string>
#include "Kafle.h"

namespace kafle
{

// Pure rules of the scene file format, shared by the loader and the saver.
// No engine types here, so tests can call them directly.
namespace SceneFormat
{

// "true" and "1" mean true; every other text (capitals included) false.
bool parseBool(const std::string& text);

// The query flags of an entity from its `queryflag` bit number:
// 1 shifted left by (bit mod 32).
uint32_t queryFlagsFromBit(uint32_t bit);

// The bit number the saver writes for a query-flag mask. A single-bit mask
// gives its bit, which reads back as the same mask. A mask with several bits
// gives its lowest bit; an empty mask gives 0 (read back as 1). Neither can
// be stored exactly: `exact` tells the caller to report it.
uint32_t queryBitFromFlags(uint32_t flags, bool& exact);

// General notation with at most 6 significant digits, trailing zeros and
// point dropped: 0.5, 100, 1.23457e+06, 1e-05.
std::string formatReal(double value);

// value truncated toward zero, if it fits a 32-bit signed integer.
bool truncateToInt(double value, int32_t& out);

// Largest coordinate a file may place anything at. Beyond it a transform is
// no placement in any world of ours, and products of such values overflow the
// engine's floats: infinite or NaN bounds end in an assertion abort inside the
// engine. True for finite values within +-MAX_COORDINATE.
constexpr double MAX_COORDINATE = 1e9;
bool saneCoordinate(double value);

// Light types and fog modes by name, one table each that the reader and the
// writer share, so that a name reaches both sides. The values equal the
// engine's (Light::LightTypes, FogMode); the engine-facing code checks that.
enum class LightType
{
    Point = 0,
    Directional = 1,
    Spot = 2
};
enum class FogMode
{
    None = 0,
    Exp = 1,
    Exp2 = 2,
    Linear = 3
};

// The type a light's `type` attribute names ("point" and "radPoint" both name
// point lights); false for any other text, the light then keeps the engine's
// default type.
bool lightTypeFromName(const std::string& name, LightType& type);
// The name the writer gives a type: its first in the table.
const char* lightTypeName(LightType type);
// The mode a fog's `mode` attribute names; any other text is no fog.
FogMode fogModeFromName(const std::string& name);
// The name the writer gives a mode; null for no fog, which is not written.
const char* fogModeName(FogMode mode);

// Deepest element nesting of an XML text, counted from its tags. Comments,
// declarations and processing instructions are skipped; a tag text inside a
// CDATA section may count, which can only overestimate. Used to refuse
// absurdly deep documents before the recursive parser sees them.
int xmlNestingDepth(const std::string& text);

// What an XML text holds, counted from its tags as xmlNestingDepth counts
// (which it also gives): elements, the most attributes on one element (each
// '=' outside a quoted value counts) and the longest quoted value, in bytes.
// Counted before parsing, so that a file whose counts no scene has is
// refused before the parser builds it in memory; any miscount is an
// overestimate.
struct XmlMeasure
{
    int depth = 0;
    uint64_t elements = 0;
    uint64_t mostAttributes = 0;
    uint64_t longestValue = 0;
};
XmlMeasure measureXml(const std::string& text);

} // namespace SceneFormat

} // namespace kafle
