#pragma once

#include <OgreString.h>

#include <cstdint>
#include "Kafle.h"

class TiXmlDocument;

namespace kafle
{

class SceneReadLog;

// A scene or object file made a parsed document. Files no scene comes near
// are refused before parsing, each with one logged line, since the parser
// holds every element in memory and both it and the reader recurse by depth.
namespace SceneDocument
{

// Deepest element nesting accepted.
constexpr int MAX_NESTING = 256;
// Longest file, most elements and most attributes on one element accepted.
// The element count holds 250,000 placed objects of eight elements each; an
// element of the format has at most 8 attributes.
constexpr uint64_t MAX_FILE_BYTES = uint64_t(64) << 20;
constexpr uint64_t MAX_ELEMENTS = 2000000;
constexpr uint64_t MAX_ATTRIBUTES = 64;

// Reads and parses the file from `resourceGroup`, or else from the group
// that holds it; false, logged, when it cannot be read or parsed.
bool open(const String& fileName, const String& resourceGroup, SceneReadLog& report, TiXmlDocument& document);

// Parses text; `sourceName` names it in log lines. False, logged, when the
// text is refused or not well-formed.
bool parse(String text, const String& sourceName, SceneReadLog& report, TiXmlDocument& document);

} // namespace SceneDocument

} // namespace kafle
