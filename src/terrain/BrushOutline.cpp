/*
 * Draws the brush on the ground as two line lists, rim and marks, on a scene node of its own. A
 * call to show rebuilds both lists only when the stamp or the heights' revision differs from what
 * was last drawn. Hiding leaves the lines as they are, so showing the same stamp again on
 * unchanged heights needs no rebuild.
 */
#include "terrain/BrushOutline.h"

#include <OgreMaterialManager.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>

#include "picking/DynamicLines.h"
#include "terrain/OutlineMath.h"
#include "Kafle.h"

namespace kafle
{

namespace
{
DynamicLines* makeLines(const char* material)
{
    auto* lines = new DynamicLines(Ogre::RenderOperation::OT_LINE_LIST);
    // (without the world's materials, as in some tests, the engine's white)
    Ogre::MaterialPtr m = Ogre::MaterialManager::getSingleton().getByName(material);
    if (m)
        lines->setMaterial(m);
    // neither ground nor object to any ray, and no shadow on the ground
    lines->setQueryFlags(0);
    lines->setCastShadows(false);
    return lines;
}

void fill(DynamicLines& lines, const std::vector<OutlineMath::Point>& points)
{
    lines.clear();
    for (const OutlineMath::Point& p : points)
        lines.addPoint(p.x, p.y, p.z);
    lines.update();
}
}

BrushOutline::BrushOutline(Ogre::SceneManager* sceneManager, Ogre::SceneNode* parent) : sceneManager(sceneManager)
{
    node = parent->createChildSceneNode("BrushOutlineNode");
    rimLines = makeLines("Kafle/BrushOutline");
    markLines = makeLines("Kafle/BrushMarks");
    node->attachObject(rimLines);
    node->attachObject(markLines);
    node->setVisible(false);
}

BrushOutline::~BrushOutline()
{
    // The lines come off the node before they are deleted, so the node is never left pointing at a
    // freed object.
    node->detachAllObjects();
    delete rimLines;
    delete markLines;
    sceneManager->destroySceneNode(node);
}

void BrushOutline::show(const GroundSurface& ground, const Stamp& stamp, uint64_t heightsRevision)
{
    // `made` forces the first build: a default stamp at revision 0 equals the initial `shown` and
    // `shownRevision` and would otherwise leave the lines empty.
    if (!made || !(stamp == shown) || heightsRevision != shownRevision)
    {
        const OutlineMath::Outline outline =
            OutlineMath::outline(ground, stamp.column, stamp.row, stamp.radius, stamp.falloff, LIFT);
        fill(*rimLines, outline.rim);
        fill(*markLines, outline.marks);
        shown = stamp;
        shownRevision = heightsRevision;
        made = true;
        ++madeCount;
    }
    if (!visible)
    {
        node->setVisible(true);
        visible = true;
    }
}

void BrushOutline::hide()
{
    if (!visible)
        return;
    node->setVisible(false);
    visible = false;
}

} // namespace kafle
