#pragma once

#include "app/EditorInput.h"
#include "app/SelectionActions.h"
#include "picking/MousePicking.h"

#include <OISMouse.h>

#include <string>
#include <vector>
#include "Kafle.h"

namespace Ogre
{
class SceneNode;
}

namespace kafle
{

namespace gui
{
class BrushControls;
class Interface;
class SelectionRectangle;
} // namespace gui
class EditorWorld;
class PickedObject;
class SteadyCameraMan;

// What the mouse dispatch asks of the world, done on the editor's world:
// picks under a window pixel, walking, brush stamps and strokes, the
// selection, its drag and its inspector, and the undo and redo that wait for
// the end of a drag or stroke.
class EditorActions : public EditorTarget, public MousePicking
{
public:
    EditorActions(EditorWorld& world, OIS::Mouse* mouse, SteadyCameraMan* cameraMan, gui::Interface* windows,
                  gui::BrushControls* brushControls);

    // The dispatch whose drags undo and redo wait for.
    void setInput(const EditorInput* input) { editorInput = input; }
    // Where a Shift+drag shows its rectangle (none: it is not shown).
    void setRectangle(gui::SelectionRectangle* shown) { rectangle = shown; }
    // What is done to the whole selection (group steps, copies).
    SelectionActions& group() { return selectionGroup; }

    bool groundUnder(int x, int y, Ogre::Vector3& point) override;
    bool groundFirstUnder(int x, int y, Ogre::Vector3& point) override;
    void walkTo(const Ogre::Vector3& point) override;
    void stampBrush(const Ogre::Vector3& point) override;
    void placePointer(const Ogre::Vector3& point) override;
    void selectUnder(int x, int y) override;
    void toggleUnder(int x, int y) override;
    void showRectangle(int x0, int y0, int x1, int y1) override;
    void hideRectangle() override;
    void selectInRectangle(int x0, int y0, int x1, int y1) override;
    void clearSelection() override;
    bool hasSelection() override;
    void openInspector() override;
    void turnCamera(int dx, int dy) override;
    void showPointer(const std::string& name) override;
    Ogre::Vector3 selectionPosition() override;
    void moveSelection(const Ogre::Vector3& position) override;
    void beginDrag() override;
    void endDrag() override;
    void beginStroke(const Ogre::Vector3& point) override;
    void strokeTo(const Ogre::Vector3& point) override;
    void endStroke() override;

    // Undo and redo wait for the end of a drag under way.
    void requestUndo();
    void requestRedo();
    // Key F: the camera glides to frame the selected object; nothing without
    // a selection.
    void frameSelection();
    // Right click on a selected object: its inspector window.
    void openInspector(PickedObject* object);
    // An object leaves the scene: the selection and the windows let go.
    void objectLeaving(Ogre::SceneNode* node);

private:
    // An OIS event at a window pixel, for the picking calls.
    OIS::MouseEvent eventAt(int x, int y);
    // The placed object under the pixel, or null (the player, the pointer
    // and the sky give none).
    PickedObject* placedObjectAt(int x, int y);
    // Undo and redo asked for during a drag or stroke, done at its end.
    void runPendingUndo();

    EditorWorld& world;
    OIS::Mouse* mouse;
    SteadyCameraMan* cameraMan;
    gui::Interface* windows;
    gui::BrushControls* brushControls;
    const EditorInput* editorInput = nullptr;
    gui::SelectionRectangle* rectangle = nullptr;
    OIS::MouseState pickState;
    SelectionActions selectionGroup;
    std::vector<bool> pendingUndo;  // true: redo
};

} // namespace kafle
