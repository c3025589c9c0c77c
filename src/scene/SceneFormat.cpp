/*
 * Converts between the scene file's words and numbers and the values its reader and writer use,
 * and measures raw XML before a parser sees it. Each name table is searched from the front in both
 * directions, so a name added to a table can be read at once, and the first row of a type decides
 * what is written. The functions share no changing state and tell failure through a return value
 * or a flag. The measuring makes one pass over the text with a plain depth counter instead of
 * recursion, so deep nesting cannot exhaust the stack there.
 */
#include "scene/SceneFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include "Kafle.h"

namespace kafle
{

namespace SceneFormat
{

namespace
{

struct LightTypeName
{
    const char* name;
    LightType type;
};
// The writer uses the first name of each type.
const LightTypeName LIGHT_TYPES[] = {
    {"point", LightType::Point},
    {"radPoint", LightType::Point},
    {"directional", LightType::Directional},
    {"spot", LightType::Spot},
};

struct FogModeName
{
    const char* name;
    FogMode mode;
};
const FogModeName FOG_MODES[] = {
    {"exp", FogMode::Exp},
    {"exp2", FogMode::Exp2},
    {"linear", FogMode::Linear},
};

} // namespace

bool parseBool(const std::string& text)
{
    return text == "true" || text == "1";
}

uint32_t queryFlagsFromBit(uint32_t bit)
{
    // The remainder keeps the shift below the width of the type, since a larger one is undefined:
    // bit 33 gives 33 % 32 = 1 and the mask 2.
    return uint32_t(1) << (bit % 32u);
}

uint32_t queryBitFromFlags(uint32_t flags, bool& exact)
{
    // Zero has to leave here, because the loop below ends only at a set bit.
    if (flags == 0)
    {
        exact = false;
        return 0;
    }
    uint32_t bit = 0;
    while ((flags & (uint32_t(1) << bit)) == 0)
        ++bit;
    // Exact only if the lowest set bit is the whole mask: 12 (binary 1100) gives bit 2, but 4 is
    // not 12; 8 gives bit 3 and matches.
    exact = (flags == (uint32_t(1) << bit));
    return bit;
}

std::string formatReal(double value)
{
    if (value == 0.0)
        return "0"; // no "-0"
    // The general notation with 6 significant digits, as a stream prints by
    // default, and in the classic locale whatever the process set; a scene
    // file prints hundreds of thousands, and a stream each costs ten times
    // as much.
    char text[32];
    // Infinities and NaN get an error made up here, which sends them to the stream below. The
    // longest finite results, such as -1.23457e-308, need 13 characters, so the buffer suffices.
    const std::to_chars_result printed =
        std::isfinite(value) ? std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6)
                             : std::to_chars_result{text, std::errc::value_too_large};
    if (printed.ec == std::errc())
        return std::string(text, printed.ptr);
    // infinities and NaN as the stream names them
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

bool truncateToInt(double value, int32_t& out)
{
    // NaN fails both comparisons.
    const double truncated = std::trunc(value);
    // Both limits are exact as doubles: 2147483647.9 truncates to 2147483647 and passes,
    // 2147483648 fails. On failure `out` keeps its old value.
    if (!(truncated >= double(std::numeric_limits<int32_t>::min()) &&
          truncated <= double(std::numeric_limits<int32_t>::max())))
        return false;
    out = int32_t(truncated);
    return true;
}

bool saneCoordinate(double value)
{
    return std::isfinite(value) && std::fabs(value) <= MAX_COORDINATE;
}

bool lightTypeFromName(const std::string& name, LightType& type)
{
    for (const LightTypeName& entry : LIGHT_TYPES)
        if (name == entry.name)
        {
            type = entry.type;
            return true;
        }
    return false;
}

const char* lightTypeName(LightType type)
{
    for (const LightTypeName& entry : LIGHT_TYPES)
        if (entry.type == type)
            return entry.name;
    // A value without a row is written as the first name, so callers need no null check, unlike
    // with fogModeName.
    return LIGHT_TYPES[0].name;
}

FogMode fogModeFromName(const std::string& name)
{
    for (const FogModeName& entry : FOG_MODES)
        if (name == entry.name)
            return entry.mode;
    return FogMode::None;
}

const char* fogModeName(FogMode mode)
{
    for (const FogModeName& entry : FOG_MODES)
        if (entry.mode == mode)
            return entry.name;
    return nullptr;
}

XmlMeasure measureXml(const std::string& text)
{
    XmlMeasure measure;
    int depth = 0;
    const size_t n = text.size();
    size_t i = 0;
    while (i < n)
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }
        // Tested before the general "<!" case, because a comment may hold a '>' that does not end
        // it. An unclosed comment takes the rest of the text.
        if (text.compare(i, 4, "<!--") == 0)
        {
            const size_t end = text.find("-->", i + 4);
            i = (end == std::string::npos) ? n : end + 3;
            continue;
        }
        // This skip ends at the first '>': in <![CDATA[<a><b>]]> it passes over <a> and then
        // counts <b> as an element.
        if (i + 1 < n && (text[i + 1] == '!' || text[i + 1] == '?'))
        {
            const size_t end = text.find('>', i + 2);
            i = (end == std::string::npos) ? n : end + 1;
            continue;
        }
        const bool closing = (i + 1 < n && text[i + 1] == '/');
        // Find the tag's end, skipping quoted attribute values; each '='
        // outside them starts an attribute.
        size_t j = i + 1;
        char quote = 0;
        size_t valueStart = 0;
        uint64_t attributes = 0;
        while (j < n && (quote != 0 || text[j] != '>'))
        {
            if (quote != 0)
            {
                if (text[j] == quote)
                {
                    quote = 0;
                    measure.longestValue = std::max<uint64_t>(measure.longestValue, j - valueStart);
                }
            }
            else if (text[j] == '"' || text[j] == '\'')
            {
                quote = text[j];
                valueStart = j + 1;
            }
            else if (text[j] == '=')
                ++attributes;
            ++j;
        }
        // A quote still open at the end of the text: the rest counts as its value.
        if (quote != 0)
            measure.longestValue = std::max<uint64_t>(measure.longestValue, j - valueStart);
        const bool selfClosing = (j < n && j > i + 1 && text[j - 1] == '/');
        if (closing)
        {
            // A stray closing tag must not take the depth below zero, or the nesting after it
            // would measure too shallow.
            if (depth > 0)
                --depth;
        }
        else
        {
            ++measure.elements;
            measure.mostAttributes = std::max(measure.mostAttributes, attributes);
            // A self-closing element reaches one level deeper without staying open: <a><b/></a>
            // measures depth 2 and 2 elements.
            if (!selfClosing)
            {
                ++depth;
                measure.depth = std::max(measure.depth, depth);
            }
            else
                measure.depth = std::max(measure.depth, depth + 1);
        }
        i = (j < n) ? j + 1 : n;
    }
    return measure;
}

int xmlNestingDepth(const std::string& text)
{
    return measureXml(text).depth;
}

} // namespace SceneFormat

} // namespace kafle
