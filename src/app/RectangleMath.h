#pragma once

#include <OgreMatrix4.h>
#include <OgreVector.h>
#include "Kafle.h"

namespace kafle
{

// The rectangle a Shift+drag draws over the view, and which points fall in
// it, free of the scene graph.
namespace RectangleMath
{

// A rectangle in window pixels, whichever corner the drag began at.
struct PixelRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
};
PixelRect between(int x0, int y0, int x1, int y1);

// Whether the world point projects into the rectangle of a view
// `width` x `height` pixels seen through `viewProjection` (the camera's
// projection times its view matrix). Points behind the camera never do;
// the rectangle's edges count as inside.
bool projectsInto(const Ogre::Matrix4& viewProjection, const Ogre::Vector3& point, const PixelRect& rect,
                  float width, float height);

} // namespace RectangleMath

} // namespace kafle
