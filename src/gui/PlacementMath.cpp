#include "gui/PlacementMath.h"

#include <algorithm>
#include "Kafle.h"

namespace kafle
{

namespace gui
{

namespace
{
// The lowest edge that keeps [edge, edge + size) inside [low, high), or low
// when it does not fit.
int fitEdge(int edge, int size, int low, int high)
{
    return std::max(low, std::min(edge, high - size));
}
}

Place placeInView(Place preferred, int width, int height, int viewWidth, int viewHeight, int reserved)
{
    Place p;
    p.left = fitEdge(preferred.left, width, 0, viewWidth);
    p.top = fitEdge(preferred.top, height, reserved, viewHeight);
    return p;
}

Place centreInView(int width, int height, int viewWidth, int viewHeight, int reserved)
{
    return placeInView({(viewWidth - width) / 2, (viewHeight - height) / 2}, width, height, viewWidth, viewHeight,
                       reserved);
}

} // namespace gui

} // namespace kafle
