#pragma once

// The project's own code lives in namespace kafle. It was written against the
// engine's types by their short names (Vector3, SceneNode, Entity), so kafle
// sees the engine's namespace; its own names hide the engine's where they meet.
namespace Ogre
{
}

namespace kafle
{
using namespace Ogre;
}
