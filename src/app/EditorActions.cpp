/*
 * Carries out on the editor's world what the mouse dispatch decides. Calls that take a pixel wrap
 * it in an OIS event and run the inherited picking on it, while calls that take a point hand it to
 * the player, the terrain edits or the scatter brush. A pick that changes the selection goes to
 * the world first and then to the windows, if there are any. Undo and redo asked for while the
 * dispatch reports a drag or stroke are queued, and endDrag and endStroke replay that queue after
 * closing their own edit.
 */
#include "app/EditorActions.h"

#include "app/FramingMath.h"
#include "app/SteadyCameraMan.h"
#include "characters/Player.h"
#include "gui/BrushControls.h"
#include "gui/InfoWindow.h"
#include "gui/Interface.h"
#include "gui/SceneEdits.h"
#include "gui/SelectionRectangle.h"
#include "scene/NodeLookup.h"
#include "scene/PickedObject.h"
#include "scene/PlacedNode.h"
#include "scene/SceneQueries.h"
#include "terrain/TerrainPager.h"
#include "world/EditorWorld.h"
#include "world/ScatterStroke.h"
#include "world/WorldEdits.h"
#include "ExceptionText.h"

#include <MyGUI.h>
#include <OgreCamera.h>
#include <OgreCameraMan.h>
#include <OgreEntity.h>
#include <OgreLogManager.h>
#include <OgreSceneManager.h>
#include <OgreViewport.h>

#include <stdexcept>
#include "Kafle.h"

namespace kafle
{

EditorActions::EditorActions(EditorWorld& world, OIS::Mouse* mouse, SteadyCameraMan* cameraMan,
                             gui::Interface* windows, gui::BrushControls* brushControls)
    : world(world), mouse(mouse), cameraMan(cameraMan), windows(windows), brushControls(brushControls),
      selectionGroup(world)
{
    // Camera and scene manager are fetched once, so the world must already have both when this
    // object is built. The pager below is looked up at each pick instead.
    camera = world.camera();
    sceneManager = world.scene();
    // far ground, which no loaded page shows, is picked on the heightmap
    ground = [&world]() {
        // A pager that the world gains or replaces later is picked up without rebuilding this
        // object. Until there is one, picks get a default GroundSurface. The lambda holds the
        // world by reference, so the world must outlive it.
        TerrainPager* pager = world.pager();
        return pager ? pager->getGround() : GroundSurface();
    };
}

// Buttons and wheel keep the mouse's current state; only the position is replaced. Each call
// overwrites pickState, so an event from an earlier call then reports the new pixel: finish with
// one event before asking for the next.
OIS::MouseEvent EditorActions::eventAt(int x, int y)
{
    // the event refers to its state: keep that in a member
    pickState = mouse->getMouseState();
    pickState.X.abs = x;
    pickState.Y.abs = y;
    return OIS::MouseEvent(mouse, pickState);
}

bool EditorActions::groundUnder(int x, int y, Vector3& point)
{
    return getMouseHitPointGround(eventAt(x, y), point);
}

bool EditorActions::groundFirstUnder(int x, int y, Vector3& point)
{
    return mouseOverGround(eventAt(x, y), point);
}

void EditorActions::walkTo(const Vector3& point)
{
    world.player()->moveToPoint(point);
}

void EditorActions::stampBrush(const Vector3& point)
{
    // a refused field must not let a stale value through
    if (!brushControls->readyToStamp())
        return;
    world.edits()->stamp(point, world.brush());
}

void EditorActions::placePointer(const Vector3& point)
{
    world.pager()->get3dPointer()->setPosition(point);
}

void EditorActions::selectUnder(int x, int y)
{
    world.select(placedObjectAt(x, y));
    if (windows)
        windows->selectionChanged();
}

void EditorActions::toggleUnder(int x, int y)
{
    // Unlike selectUnder, a miss changes nothing here: a Shift+click beside an object must not
    // cost the user the selection built so far.
    if (PickedObject* object = placedObjectAt(x, y))
        world.toggleSelected(object);
    if (windows)
        windows->selectionChanged();
}

void EditorActions::showRectangle(int x0, int y0, int x1, int y1)
{
    if (rectangle)
        rectangle->show(RectangleMath::between(x0, y0, x1, y1));
}

void EditorActions::hideRectangle()
{
    if (rectangle)
        rectangle->hide();
}

void EditorActions::selectInRectangle(int x0, int y0, int x1, int y1)
{
    Viewport* viewport = camera->getViewport();
    if (viewport == nullptr)
        return;
    // Ogre multiplies column vectors from the right, so the view matrix applies first and the
    // projection second. Swapping the factors would project the objects to the wrong place.
    const Matrix4 viewProjection = camera->getProjectionMatrix() * camera->getViewMatrix();
    const size_t found =
        selectionGroup.selectInRectangle(RectangleMath::between(x0, y0, x1, y1), viewProjection,
                                         float(viewport->getActualWidth()), float(viewport->getActualHeight()), true);
    LogManager::getSingleton().logMessage("Selection: " + std::to_string(found) + " objects in the rectangle, " +
                                          std::to_string(world.selectedCount()) + " selected");
    if (windows)
        windows->selectionChanged();
}

void EditorActions::clearSelection()
{
    world.select(nullptr);
}

bool EditorActions::hasSelection()
{
    return world.selectedCount() > 0;
}

void EditorActions::frameSelection()
{
    PlacedNode* joint = PickedObject::getJointNode(world.selection());
    SceneNode* node = joint;
    if (node == nullptr)
    {
        // Without a joint node, the node that the engine object hangs on is framed instead. If
        // that is missing too, the camera stays where it is.
        MovableObject* object = PickedObject::engineObject(world.selection());
        node = object ? object->getParentSceneNode() : nullptr;
    }
    if (node == nullptr)
        return;
    // The box starts out null, and isFinite is true only for a box with real extents. A node
    // without entities and an infinite box therefore both take the point path below, with radius
    // 0.
    AxisAlignedBox box;
    SceneQueries::mergeEntityBounds(node, box);
    // a light alone frames as a point where it stands
    const Vector3 centre = box.isFinite() ? box.getCenter() : node->_getDerivedPosition();
    // Half the diagonal gives a sphere that holds the whole box from any view direction: a box of
    // 4 x 6 x 12 has half size (2, 3, 6) and radius 7.
    const float radius = box.isFinite() ? box.getHalfSize().length() : 0.0f;
    const FramingMath::Framing f =
        FramingMath::frame(centre, radius, camera->getFOVy().valueRadians(), camera->getAspectRatio(),
                           camera->getDerivedDirection(), camera->getNearClipDistance() * 2.0f);
    cameraMan->glideTo(f.eye, centre);
}

void EditorActions::openInspector()
{
    openInspector(world.selection());
}

void EditorActions::openInspector(PickedObject* object)
{
    gui::InfoWindow* inspector = windows->selectWindow(object);
    if (!inspector)
        return;
    // The open inspectors are hidden only once a window for this object is known, so an object
    // without one leaves them on screen.
    windows->hideInspectors();
    inspector->setObject(object);
    inspector->showWindow();
}

void EditorActions::turnCamera(int dx, int dy)
{
    // The braces zero the fields that are not set below, so the camera man reads no leftover
    // values from the stack.
    OgreBites::MouseMotionEvent motion{};
    motion.type = OgreBites::MOUSEMOTION;
    motion.xrel = dx;
    motion.yrel = dy;
    cameraMan->mouseMoved(motion);
}

void EditorActions::showPointer(const std::string& name)
{
    MyGUI::PointerManager::getInstance().setPointer(name);
}

Vector3 EditorActions::selectionPosition()
{
    // The position is relative to the parent node, not the derived one that framing uses. Zero
    // stands for no node as well as for the origin, so a caller has to ask hasSelection first, as
    // the drag in EditorInput does.
    SceneNode* joint = PickedObject::getJointNode(world.selection());
    return joint ? joint->getPosition() : Vector3::ZERO;
}

void EditorActions::moveSelection(const Vector3& position)
{
    // every selected object keeps its offset from the primary
    selectionGroup.dragTo(position, windows ? windows->moveGrid() : 0.0f);
}

void EditorActions::beginDrag()
{
    selectionGroup.beginDrag();
}

void EditorActions::endDrag()
{
    // The drag must be closed before the queue runs, or a waiting undo would act while the drag is
    // still open.
    selectionGroup.endDrag();
    runPendingUndo();
}

void EditorActions::beginStroke(const Vector3& point)
{
    // in Objects mode the only stroke is the scatter brush's
    if (world.mode() == EDIT_OBJECTS)
    {
        // The scatter brush takes its size from the same brush settings as the terrain brush.
        // Objects mode returns below even without a scatter brush, so no terrain stroke starts in
        // this mode.
        if (world.scatter())
            world.scatter()->begin(point, world.scatterSettings(), world.brush().size, world.scatterKinds());
        return;
    }
    if (!brushControls->readyToStamp())
        return;
    world.edits()->beginStroke(point, world.brush());
}

void EditorActions::strokeTo(const Vector3& point)
{
    // The choice follows the stroke under way, not the edit mode, so a scatter stroke stays with
    // its brush to the end even if the mode changes midway. endStroke chooses the same way.
    if (world.scatter() && world.scatter()->active())
        world.scatter()->to(point);
    else
        world.edits()->strokeTo(point);
}

void EditorActions::endStroke()
{
    if (world.scatter() && world.scatter()->active())
        world.scatter()->end();
    else
        world.edits()->endStroke();
    runPendingUndo();
}

void EditorActions::runPendingUndo()
{
    // an undo asked for during the drag comes now
    const std::vector<bool> pending = pendingUndo;
    // The queue is emptied before the replay, which walks a copy: a request that arrives meanwhile
    // lands in the fresh queue and cannot disturb the loop.
    pendingUndo.clear();
    // Undo and redo share one queue to keep their order: undo, undo, redo is stored as false,
    // false, true and replayed that way.
    for (bool redo : pending)
        redo ? world.edits()->redo() : world.edits()->undo();
}

void EditorActions::requestUndo()
{
    // Turning the camera or drawing a rectangle does not count as dragging, so an undo then runs
    // at once, as it does when no dispatch has been set.
    if (editorInput && editorInput->dragging())
        pendingUndo.push_back(false);
    else
        world.edits()->undo();
}

void EditorActions::requestRedo()
{
    if (editorInput && editorInput->dragging())
        pendingUndo.push_back(true);
    else
        world.edits()->redo();
}

void EditorActions::objectLeaving(SceneNode* node)
{
    world.forgetLeaving(node);
    if (windows)
        windows->objectLeaving(node);
}

PickedObject* EditorActions::placedObjectAt(int x, int y)
{
    // This stays null when the pick throws, because the assignment in the try block is then never
    // made.
    PickedObject* object = nullptr;
    try
    {
        Vector3 point;
        object = PickedObject::from(getObjectHitObject(eventAt(x, y), point));
        // The player and the 3D pointer are pickable but belong to no placed
        // object: selecting them would leave every later drag, key and
        // inspector with a selection that has no node to act on.
        if (object && !PickedObject::getJointNode(object))
            object = nullptr;
    }
    catch (const std::exception& e)
    {
        // Nothing under the cursor: a click into empty space selects nothing.
        LogManager::getSingleton().logMessage(exceptionText(e));
    }
    return object;
}

} // namespace kafle
