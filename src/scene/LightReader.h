#pragma once

#include <OgrePrerequisites.h>
#include <OgreString.h>

#include <functional>
#include "Kafle.h"

class TiXmlElement;

namespace kafle
{

class SceneReadLog;
class SceneValueReader;

// Reads a `light` element of a scene file into a light of the scene manager.
// A name the manager holds already gets suffix() appended once; a light
// that still cannot be made is an error of the read, and the read goes on.
class LightReader
{
public:
    LightReader(SceneManager* sceneManager, const SceneValueReader& values, SceneReadLog& report,
                std::function<String()> suffix);

    // The light, attached to `parent` unless that is null; null when it
    // cannot be made.
    Light* read(TiXmlElement* element, SceneNode* parent);

private:
    void range(TiXmlElement* element, Light* light);
    void attenuation(TiXmlElement* element, Light* light);

    SceneManager* sceneMgr;
    const SceneValueReader& values;
    SceneReadLog& report;
    std::function<String()> suffix;
};

} // namespace kafle
