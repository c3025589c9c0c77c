#pragma once

#include <OgreVector.h>

#include <string>
#include "Kafle.h"

namespace kafle
{

class EditorWorld;

// Mouse buttons as the editor tells them apart.
enum class PointerButton
{
    Left,
    Right,
    Middle
};

// One mouse event in window pixels: where the cursor is and how far it moved.
struct PointerEvent
{
    int x = 0;
    int y = 0;
    int z = 0;  // wheel
    int dx = 0;
    int dy = 0;
};

// Modifier keys held during a mouse event.
struct HeldKeys
{
    bool control = false;
    bool x = false;
    bool y = false;
    bool shift = false;
};

// What the mouse dispatch asks of the world: picks under a window pixel and
// the editor's actions. The application implements it over the engine; tests
// implement it with a recording fake.
class EditorTarget
{
public:
    virtual ~EditorTarget() = default;

    // Terrain point under the pixel; objects in front do not block it.
    virtual bool groundUnder(int x, int y, Ogre::Vector3& point) = 0;
    // Whether the first thing under the pixel is terrain (point: what was hit).
    virtual bool groundFirstUnder(int x, int y, Ogre::Vector3& point) = 0;

    virtual void walkTo(const Ogre::Vector3& point) = 0;
    virtual void stampBrush(const Ogre::Vector3& point) = 0;
    virtual void placePointer(const Ogre::Vector3& point) = 0;
    // Selects the placed object under the pixel, or nothing when none is.
    virtual void selectUnder(int x, int y) = 0;
    // Shift+click: the object under the pixel joins the selection, or leaves
    // it when it was selected.
    virtual void toggleUnder(int, int) {}
    // Shift+drag from empty ground: the rectangle between the press and the
    // cursor is shown while the button is held, and at the release the
    // objects in it join the selection.
    virtual void showRectangle(int, int, int, int) {}
    virtual void hideRectangle() {}
    virtual void selectInRectangle(int, int, int, int) {}
    virtual void clearSelection() = 0;
    virtual bool hasSelection() = 0;
    virtual void openInspector() = 0;
    virtual void turnCamera(int dx, int dy) = 0;
    // The pointer shape over the world ("arrow" over ground, "hand" over objects).
    virtual void showPointer(const std::string& name) = 0;

    // Dragging the selection: its position, a new position, and the end of
    // one drag (press to release), which the edit history records.
    virtual Ogre::Vector3 selectionPosition() = 0;
    virtual void moveSelection(const Ogre::Vector3& position) = 0;
    virtual void beginDrag() = 0;
    virtual void endDrag() = 0;

    // A brush dragged with the left button: it starts where the button went
    // down, follows the ground under the cursor, and ends at the release.
    virtual void beginStroke(const Ogre::Vector3& point) = 0;
    virtual void strokeTo(const Ogre::Vector3& point) = 0;
    virtual void endStroke() = 0;
};

// The editor's mouse rules by edit mode, button and what lies under the
// cursor. The application first offers every event to the GUI and tells this
// dispatch whether the GUI took it.
//
// - Walk: a left click on the ground walks the player there.
// - Map and Paint: a click with any button stamps the brush on the ground;
//   a left drag stamps it along the path (and the camera does not turn).
// - Objects: a left click on the ground moves the 3D pointer, on an object
//   selects it; a right click on the ground clears the selection, on an
//   object opens the selection's inspector; a left drag moves the selection
//   over the ground, or along x with X held, or up and down with Y held.
//   With the scatter tool on, a left click or drag on the ground is a stroke
//   of the scatter brush instead (beginStroke, strokeTo, endStroke).
//   With Shift, a left click on an object adds it to the selection or takes
//   it out, and a left drag that starts on empty ground draws a rectangle
//   whose objects join the selection.
// - Everywhere a right drag turns the camera (and in walk mode a move with
//   Control, X or Y held does too); a right press released within a few
//   pixels of where it began is a click.
// - Only a press that the GUI did not take starts a click or a drag, and a
//   drag's release does nothing else.
class EditorInput
{
public:
    // Farthest a button may move (in pixels, along either axis) between press
    // and release and still make a click.
    static constexpr int CLICK_SLOP = 4;

    // Reads the world's edit mode at each event.
    EditorInput(const EditorWorld& world, EditorTarget& target);

    // `keys`: the modifiers held at the press (Shift chooses the rectangle
    // and the adding click).
    void mousePressed(const PointerEvent& e, PointerButton button, bool guiTookIt, const HeldKeys& keys = HeldKeys());
    // overGui: the cursor is over a widget (the GUI took the move).
    void mouseMoved(const PointerEvent& e, const HeldKeys& keys, bool overGui);
    void mouseReleased(const PointerEvent& e, PointerButton button, bool guiTookIt);

    // A drag of the selection or a brush stroke is under way (the history
    // waits for its end).
    bool dragging() const { return left.dragging || left.stroking; }
    // The selection is being dragged (not a stroke, not a rectangle).
    bool movingSelection() const { return left.dragging; }
    // A rectangle of the view is being drawn (Shift+drag).
    bool drawingRectangle() const { return left.rectangle; }
    // A button held since a press in the world.
    bool worldGesture() const { return left.active || right.active || middle.active; }
    // Where the next drag of the selection starts counting from (the last
    // press or release in Objects mode, then each drag step).
    float dragAnchorX() const { return anchorX; }

private:
    struct Gesture
    {
        bool active = false;
        int startX = 0;
        int startY = 0;
        bool moved = false;     // beyond the click slop
        bool dragging = false;  // left: the selection follows the mouse
        bool stroking = false;  // left: the brush follows the mouse
        bool shift = false;     // Shift was held at the press
        bool rectangle = false; // left with Shift from empty ground: a rectangle
    };

    void click(const PointerEvent& e, PointerButton button, bool shift);
    void drag(const PointerEvent& e, const HeldKeys& keys);
    void stroke(const PointerEvent& e);
    static bool beyondSlop(const Gesture& g, const PointerEvent& e);

    const EditorWorld& world;
    EditorTarget& target;
    float anchorX = 0.0f;
    float anchorY = 0.0f;
    Gesture& gesture(PointerButton button);

    Gesture left;
    Gesture right;
    Gesture middle;
    std::string pointerShown;
};

} // namespace kafle
