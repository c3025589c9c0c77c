#pragma once

#include <cstdint>
#include <string>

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

// Deepest element nesting of an XML text, counted from its tags. Comments,
// declarations and processing instructions are skipped; a tag text inside a
// CDATA section may count, which can only overestimate. Used to refuse
// absurdly deep documents before the recursive parser sees them.
int xmlNestingDepth(const std::string& text);

} // namespace SceneFormat
