#pragma once

#include <OgreNode.h>

namespace Ogre
{

// Node listener that the scene loader installs on every node it creates.
// It reacts to nothing: updates, destruction, attachment and detachment keep
// the engine's empty defaults.
class ListenerNode : public Node::Listener
{
public:
    ~ListenerNode() override;
};

} // namespace Ogre
