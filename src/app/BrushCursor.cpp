/*
 * Keeps the ground point under the mouse and the brush outline in step with cursor, camera and
 * terrain. update() picks the ground or reuses the last pick, then shows or hides the outline.
 * groundPoint() hands out the stored result, so it is as fresh as the latest update().
 */
#include "app/BrushCursor.h"

#include "world/EditMode.h"
#include "terrain/BrushOutline.h"
#include "terrain/TerrainPager.h"
#include "Kafle.h"

namespace kafle
{

BrushCursor::BrushCursor(TerrainPager* pager, BrushOutline* outline, Pick pick)
    : pager(pager), outline(outline), pick(std::move(pick))
{
}

void BrushCursor::update(const View& view, const Brush& brush)
{
    const bool editing = view.mode > EDIT_WALK && !view.blocked;
    const uint64_t revision = pager->getHeightsRevision();
    if (!editing)
    {
        onGround = false;
        // Forces a new pick when editing resumes, even if the view is unchanged.
        havePick = false;
    }
    else if (!havePick || !(view == picked) || revision != pickedRevision)
    {
        // a sculpt under a still cursor moves the ground point too
        onGround = pick(view.x, view.y, point);
        picked = view;
        pickedRevision = revision;
        // A miss counts too, so a still cursor off the ground is not picked again each frame.
        havePick = true;
        ++pickCount;
    }

    const bool scatterDisc = view.mode == EDIT_OBJECTS && view.scatter;
    const bool brushMode = view.mode == EDIT_MAP || view.mode == EDIT_TEXTURE || scatterDisc;
    if (!brushMode || !onGround)
    {
        outline->hide();
        return;
    }
    // the sample a stamp here centres on, as the stamp itself finds it
    const Ogre::Vector2 sample = pager->getPixeltoVertexCoords(point.x, point.z);
    BrushOutline::Stamp stamp;
    // The cast drops the fraction: 12.7 becomes column 12.
    stamp.column = long(sample.x);
    stamp.row = long(sample.y);
    stamp.radius = brush.size;
    stamp.falloff = scatterDisc ? BrushTools::Falloff::Constant : brush.falloff;
    outline->show(pager->getGround(), stamp, revision);
}

bool BrushCursor::groundPoint(Ogre::Vector3& p) const
{
    if (!onGround)
        return false;
    p = point;
    return true;
}

} // namespace kafle
