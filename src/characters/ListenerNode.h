#pragma once

#include <OgreNode.h>
#include "Kafle.h"

namespace kafle
{

// Node listener that the scene loader installs on every node it creates.
// It reacts to nothing: updates, destruction, attachment and detachment keep
// the engine's empty defaults.
class ListenerNode : public Node::Listener
{
public:
    ~ListenerNode() override;
};

} // namespace kafle
