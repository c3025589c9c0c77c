#include "scene/SceneDocument.h"

#include "scene/SceneFormat.h"
#include "scene/SceneReadLog.h"

#include <OgreException.h>
#include <OgreResourceGroupManager.h>
#include <OgreStringConverter.h>
#include <tinyxml.h>

#include <string>
#include "Kafle.h"

namespace kafle
{

namespace SceneDocument
{

bool open(const String& fileName, const String& resourceGroup, SceneReadLog& report, TiXmlDocument& document)
{
    String text;
    try
    {
        String baseName;
        String path;
        StringUtil::splitFilename(fileName, baseName, path);

        ResourceGroupManager& groups = ResourceGroupManager::getSingleton();
        const String group = groups.resourceExists(resourceGroup, baseName)
                                 ? resourceGroup
                                 : groups.findGroupContainingResource(baseName);
        DataStreamPtr stream = groups.openResource(baseName, group);
        if (stream->size() > MAX_FILE_BYTES)
        {
            report.log("[DotSceneLoader] Error: " + fileName + " is " + std::to_string(stream->size()) +
                " bytes; the largest scene or object file read is " + std::to_string(MAX_FILE_BYTES) + " bytes");
            return false;
        }
        text = stream->getAsString();
        stream->close();
    }
    catch (const Exception& e)
    {
        report.error("[DotSceneLoader] Error creating TiXmlDocument", fileName + " cannot be read");
        report.log(e.getDescription());
        return false;
    }
    return parse(text, fileName, report, document);
}

bool parse(String text, const String& sourceName, SceneReadLog& report, TiXmlDocument& document)
{
    // Counted before parsing: the parser and the loader recurse by depth, the
    // parser holds every element in memory, and it checks each attribute
    // against the others of its element.
    const SceneFormat::XmlMeasure measure = SceneFormat::measureXml(text);
    if (measure.depth > MAX_NESTING)
    {
        report.error("[DotSceneLoader] Error: " + sourceName + " nests elements deeper than " +
              std::to_string(MAX_NESTING) + " levels");
        return false;
    }
    if (measure.elements > MAX_ELEMENTS)
    {
        report.error("[DotSceneLoader] Error: " + sourceName + " has " + std::to_string(measure.elements) +
                  " elements; the most read is " + std::to_string(MAX_ELEMENTS),
              sourceName + " has too many elements");
        return false;
    }
    if (measure.mostAttributes > MAX_ATTRIBUTES)
    {
        report.error("[DotSceneLoader] Error: " + sourceName + " has an element with " +
                  std::to_string(measure.mostAttributes) + " attributes; the most read is " +
                  std::to_string(MAX_ATTRIBUTES),
              sourceName + " has an element with too many attributes");
        return false;
    }

    // The parser steps over a whole UTF-8 sequence from its lead byte: a file
    // ending in a lead byte made it read past the terminating zero. Zeros for
    // the longest sequence keep it inside the buffer.
    text.append(4, '\0');
    document.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    if (document.Error())
    {
        report.error("[DotSceneLoader] The TiXmlDocument reported an error", sourceName + " is not well-formed XML");
        report.log(String(document.ErrorDesc()) + " (row " + std::to_string(document.ErrorRow()) +
            ", column " + std::to_string(document.ErrorCol()) + ")");
        return false;
    }
    return true;
}

} // namespace SceneDocument

} // namespace kafle
