#pragma once

#include <OgrePrerequisites.h>
#include <OgreString.h>
#include "Kafle.h"

class TiXmlElement;

namespace kafle
{

class SceneReadLog;
class SceneValueReader;

// Reads a scene file's `environment` element into the scene manager: fog,
// sky box, dome and plane, and ambient light. A sky whose material does not
// load is an error of the read; the rest goes on.
class EnvironmentReader
{
public:
    // Sky materials come from `resourceGroup`.
    EnvironmentReader(SceneManager* sceneManager, const String& resourceGroup, const SceneValueReader& values,
                      SceneReadLog& report);

    void read(TiXmlElement* environment);

private:
    void fog(TiXmlElement* element);
    void skyBox(TiXmlElement* element);
    void skyDome(TiXmlElement* element);
    void skyPlane(TiXmlElement* element);

    SceneManager* sceneMgr;
    const String& resourceGroup;
    const SceneValueReader& values;
    SceneReadLog& report;
};

} // namespace kafle
