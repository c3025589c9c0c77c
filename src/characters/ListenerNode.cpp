#include "characters/ListenerNode.h"
#include "Kafle.h"

namespace kafle
{

ListenerNode::~ListenerNode() = default;

} // namespace kafle
