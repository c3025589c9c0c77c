#include "scene/DropMath.h"
#include "Kafle.h"

namespace kafle
{

namespace DropMath
{
Rest restOf(float bottom, float top)
{
    // the origin is at 0: above the middle when 0 > (bottom + top) / 2
    return bottom + top < 0.0f ? Rest::LowestPoint : Rest::Origin;
}

float restingHeight(float ground, float bottom, float top)
{
    return restOf(bottom, top) == Rest::LowestPoint ? ground - bottom : ground;
}
}

} // namespace kafle
