/*
 * Turns mouse events into editor actions by keeping one Gesture per button from press to release.
 * A press arms the gesture, moves beyond the click slop can turn a left one into a stroke, a
 * selection drag or a rectangle, and the release ends whichever is running or else may count as a
 * click. The edit mode is read from the world at each event, not stored with the gesture. The
 * EditorTarget both answers the picks that these decisions rest on and carries out the results.
 */
#include "app/EditorInput.h"

#include <cstdlib>

#include "world/EditorWorld.h"
#include "Kafle.h"

namespace kafle
{

EditorInput::EditorInput(const EditorWorld& world, EditorTarget& target) : world(world), target(target)
{
}

// The axes are tested apart: after a press at (100, 100), a release at (104, 104) is still a
// click, while (105, 100) is not.
bool EditorInput::beyondSlop(const Gesture& g, const PointerEvent& e)
{
    return std::abs(e.x - g.startX) > CLICK_SLOP || std::abs(e.y - g.startY) > CLICK_SLOP;
}

EditorInput::Gesture& EditorInput::gesture(PointerButton button)
{
    switch (button)
    {
    case PointerButton::Left: return left;
    case PointerButton::Right: return right;
    default: return middle;
    }
}

void EditorInput::mousePressed(const PointerEvent& e, PointerButton button, bool guiTookIt, const HeldKeys& keys)
{
    Gesture& g = gesture(button);
    // The reset comes before the GUI test, so a press on a widget also wipes what an earlier
    // gesture left, and its release does nothing in the world.
    g = Gesture{};
    if (guiTookIt)
        return;
    g.active = true;
    g.startX = e.x;
    g.startY = e.y;
    g.shift = keys.shift;
    if (button == PointerButton::Left && world.mode() == EDIT_OBJECTS)
    {
        // drags along an axis measure from where the button went down
        anchorX = float(e.x);
        anchorY = float(e.y);
    }
}

void EditorInput::mouseMoved(const PointerEvent& e, const HeldKeys& keys, bool overGui)
{
    // The flag stays set until the next press or release, so moving back to the start does not
    // make a click again.
    for (Gesture* g : {&left, &right, &middle})
        if (g->active && !g->moved && beyondSlop(*g, e))
            g->moved = true;

    const int mode = world.mode();
    // the scatter brush strokes in Objects mode in place of the selection drag
    const bool scattering = mode == EDIT_OBJECTS && world.scatterTool();
    // This branch comes first, so a held left button in a brush mode keeps the camera still even
    // before the stroke begins.
    if (left.active && (mode == EDIT_MAP || mode == EDIT_TEXTURE || scattering))
        stroke(e);
    else if (right.active && right.moved)
        target.turnCamera(e.dx, e.dy);
    else if (!right.active && !overGui && mode == EDIT_WALK && (keys.control || keys.x || keys.y))
        target.turnCamera(e.dx, e.dy);

    if (left.active && mode == EDIT_OBJECTS && !scattering)
    {
        // Shift+drag from empty ground draws a rectangle instead of moving
        Ogre::Vector3 point;
        // The pick is made where the button went down, not under the cursor. Once either flag is
        // set it is not repeated, so a gesture cannot change its kind midway.
        if (left.shift && left.moved && !left.dragging && !left.rectangle &&
            target.groundFirstUnder(left.startX, left.startY, point))
            left.rectangle = true;
        if (left.rectangle)
            target.showRectangle(left.startX, left.startY, e.x, e.y);
        else
            drag(e, keys);
    }

    if (!left.active && !overGui && mode == EDIT_OBJECTS)
    {
        Ogre::Vector3 point;
        const std::string wanted = target.groundFirstUnder(e.x, e.y, point) ? "arrow" : "hand";
        if (wanted != pointerShown)
        {
            target.showPointer(wanted);
            pointerShown = wanted;
        }
    }
}

void EditorInput::stroke(const PointerEvent& e)
{
    Ogre::Vector3 point;
    if (!left.stroking)
    {
        if (!left.moved)
            return;
        // the stroke starts where the button went down
        if (!target.groundUnder(left.startX, left.startY, point) && !target.groundUnder(e.x, e.y, point))
            return;
        // With no ground at the press or under the cursor this is not reached, and the next move
        // tries again.
        left.stroking = true;
        target.beginStroke(point);
    }
    // A cursor off the terrain only skips this step; the stroke stays open and resumes over
    // ground.
    if (target.groundUnder(e.x, e.y, point))
        target.strokeTo(point);
}

void EditorInput::drag(const PointerEvent& e, const HeldKeys& keys)
{
    if (!left.dragging)
    {
        if (!left.moved || !target.hasSelection())
            return;
        left.dragging = true;
        target.beginDrag();
    }
    Ogre::Vector3 pos = target.selectionPosition();
    if (keys.x)
    {
        // One pixel is one world unit: from anchor 100 to cursor 107 adds 7. The anchor then moves
        // to 107, so the next event adds only its own way.
        pos.x += float(e.x) - anchorX;
        anchorX = float(e.x);
    }
    else if (keys.y)
    {
        // Window y grows downwards, hence the reversed difference: from 200 up to 190 raises the
        // selection by 10.
        pos.y += anchorY - float(e.y);
        anchorY = float(e.y);
    }
    else
    {
        Ogre::Vector3 ground;
        if (!target.groundUnder(e.x, e.y, ground))
            return;
        // Height is left alone, so an object keeps its y while it slides over hills.
        pos.x = ground.x;
        pos.z = ground.z;
    }
    target.moveSelection(pos);
}

void EditorInput::mouseReleased(const PointerEvent& e, PointerButton button, bool guiTookIt)
{
    Gesture& g = gesture(button);
    // The gesture is cleared before the target is called, so dragging() is already false when
    // endDrag or endStroke replays waiting undos.
    const Gesture ended = g;
    g = Gesture{};
    // A gesture under way ends even when the GUI took the release; otherwise it would never be
    // closed.
    if (ended.dragging)
    {
        target.endDrag();
        return;
    }
    if (ended.stroking)
    {
        target.endStroke();
        return;
    }
    if (ended.rectangle)
    {
        target.hideRectangle();
        target.selectInRectangle(ended.startX, ended.startY, e.x, e.y);
        return;
    }
    // a click needs its press in the world, and a button that stayed put
    if (!ended.active || ended.moved || guiTookIt)
        return;
    click(e, button, ended.shift);
}

void EditorInput::click(const PointerEvent& e, PointerButton button, bool shift)
{
    Ogre::Vector3 point;
    switch (world.mode())
    {
    case EDIT_WALK:
        if (button == PointerButton::Left && target.groundUnder(e.x, e.y, point))
            target.walkTo(point);
        break;
    case EDIT_TEXTURE:
    case EDIT_MAP:
        if (target.groundUnder(e.x, e.y, point))
            target.stampBrush(point);
        break;
    case EDIT_OBJECTS:
    {
        // a click of the scatter brush is a drag of one stamp
        if (button == PointerButton::Left && world.scatterTool())
        {
            if (target.groundUnder(e.x, e.y, point))
            {
                target.beginStroke(point);
                target.endStroke();
            }
            break;
        }
        // This is false over the sky too, where a plain left click goes to selectUnder and so
        // empties the selection.
        const bool overGround = target.groundFirstUnder(e.x, e.y, point);
        if (button == PointerButton::Left)
        {
            if (overGround)
                target.placePointer(point);
            else if (shift)
                target.toggleUnder(e.x, e.y);
            else
                target.selectUnder(e.x, e.y);
        }
        else if (button == PointerButton::Right)
        {
            if (overGround)
                target.clearSelection();
            else if (target.hasSelection())
                target.openInspector();
        }
        anchorX = float(e.x);
        anchorY = float(e.y);
        break;
    }
    default:
        break;
    }
}

} // namespace kafle
