#include "app/RectangleMath.h"

#include <algorithm>
#include "Kafle.h"

namespace kafle
{

namespace RectangleMath
{

PixelRect between(int x0, int y0, int x1, int y1)
{
    return PixelRect{std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

bool projectsInto(const Matrix4& viewProjection, const Vector3& point, const PixelRect& rect, float width,
                  float height)
{
    const Vector4 clip = viewProjection * Vector4(point.x, point.y, point.z, 1.0f);
    // w is the distance in front of the eye for a perspective camera
    if (clip.w <= 0.0f)
        return false;
    const float ndcX = clip.x / clip.w, ndcY = clip.y / clip.w;
    // window pixels: x to the right, y down from the top
    const float px = (ndcX * 0.5f + 0.5f) * width;
    const float py = (0.5f - ndcY * 0.5f) * height;
    return px >= float(rect.left) && px <= float(rect.right) && py >= float(rect.top) && py <= float(rect.bottom);
}

} // namespace RectangleMath

} // namespace kafle
