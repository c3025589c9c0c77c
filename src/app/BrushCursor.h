#pragma once

#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <cstdint>
#include <functional>
#include "terrain/Brush.h"
#include "Kafle.h"

namespace kafle
{

class BrushOutline;
class TerrainPager;

// What lies under the mouse in the editing modes, once a frame: the ground
// point (for the coordinate read-out) and, in the Map and Paint modes and in
// Objects mode with the scatter tool on, the brush's outline there (the
// scatter disc as a rim alone: its stamps have no fall-off). The ground is picked again only when the cursor,
// the camera or the heights moved since the last frame, and the outline is
// drawn again only when its stamp or the heights changed.
class BrushCursor
{
public:
    // The ground point under a window pixel; objects in front do not block it.
    using Pick = std::function<bool(int x, int y, Ogre::Vector3& point)>;

    BrushCursor(TerrainPager* pager, BrushOutline* outline, Pick pick);

    // Where the cursor is and what it sees.
    struct View
    {
        int mode = 0;          // the world's edit mode
        int x = 0, y = 0;      // cursor, window pixels
        bool blocked = false;  // over a widget, or a dialog is open
        bool scatter = false;  // the scatter tool is on (shown in Objects mode)
        Ogre::Vector3 cameraPosition = Ogre::Vector3::ZERO;
        Ogre::Quaternion cameraOrientation = Ogre::Quaternion::IDENTITY;
        bool operator==(const View& o) const
        {
            return mode == o.mode && x == o.x && y == o.y && blocked == o.blocked && scatter == o.scatter &&
                   cameraPosition == o.cameraPosition && cameraOrientation == o.cameraOrientation;
        }
    };

    // Once a frame, with the brush the next stamp uses.
    void update(const View& view, const Brush& brush);
    // The ground point under the cursor in an editing mode; false in walk
    // mode, over a widget or where the cursor meets no ground.
    bool groundPoint(Ogre::Vector3& point) const;

    // How many times the ground has been picked, for tests.
    unsigned picks() const { return pickCount; }

private:
    TerrainPager* pager;
    BrushOutline* outline;
    Pick pick;
    View picked;
    uint64_t pickedRevision = 0;
    bool havePick = false;  // picked and pickedRevision hold the last pick
    bool onGround = false;
    Ogre::Vector3 point = Ogre::Vector3::ZERO;
    unsigned pickCount = 0;
};

} // namespace kafle
