#pragma once

#include <OgrePrerequisites.h>
#include "Kafle.h"

namespace kafle
{

// Gives entities the drawing distance of their size (ViewDistance), from
// their bounding radius at the scale their nodes give them. Called where the
// entities of placed objects are made and where their scale changes.
namespace ObjectDistance
{
// The entity's distance from its radius as its node and the node's parents
// scale it now.
void apply(Entity* entity);
// apply() for every entity on `node` and on the nodes below it.
void applyBelow(SceneNode* node);
}

} // namespace kafle
