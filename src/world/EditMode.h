#pragma once

#include <cstdint>
#include "Kafle.h"

namespace kafle
{

// What a click in the world does: walk the player, paint, sculpt or place
// and pick objects. The windows' mode buttons set it.
enum EditMode : int32_t
{
    EDIT_NONE = 0,     // until the end of start-up
    EDIT_WALK = 1,
    EDIT_TEXTURE = 2,
    EDIT_MAP = 3,
    EDIT_OBJECTS = 4
};

} // namespace kafle
