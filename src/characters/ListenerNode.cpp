/*
 * Defines the listener's destructor out of line and nothing else.
 */
#include "characters/ListenerNode.h"

namespace Ogre
{

ListenerNode::~ListenerNode() = default;

} // namespace Ogre
