#pragma once

#include <OgreString.h>
#include "Kafle.h"

namespace kafle
{

// One named property of a scene node, as the loader keeps them.
struct NodeProperty
{
    String nodeName;
    String propertyName;
    String valueName;
    String typeName;

    NodeProperty(const String& node, const String& propertyName_, const String& value,
                 const String& type)
        : nodeName(node), propertyName(propertyName_), valueName(value), typeName(type)
    {
    }
};

} // namespace kafle
