#pragma once

#include <OgreString.h>

namespace Ogre
{

// One named property of a scene node, as the loader keeps them.
struct nodeProperty
{
    String nodeName;
    String propertyName;
    String valueName;
    String typeName;

    nodeProperty(const String& node, const String& propertyName_, const String& value,
                 const String& type)
        : nodeName(node), propertyName(propertyName_), valueName(value), typeName(type)
    {
    }
};

} // namespace Ogre
