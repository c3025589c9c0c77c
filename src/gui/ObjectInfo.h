#pragma once

#include <OgreQuaternion.h>

#include <MyGUI.h>

#include "gui/InfoWindow.h"
#include "world/WorldEdits.h"
#include "Kafle.h"

#include <string>
#include <vector>

namespace Ogre
{
class SceneNode;
}

namespace kafle
{

class EditorWorld;
class WorldEdits;

namespace gui
{

// Inspector of a placed object ("w3"): name and position, rotation about a
// chosen local axis, uniform scale, shadows, stamping the object's shape
// into the heightmap, putting it back on the ground, and delete. Every change acts on the joint node, so a
// placed object made of several nodes changes as one. Typed position, turns
// (degrees about y, then x and z, EditorMath::orientationFromTurns) and size
// are placed together as one step "Place".
//
// With several objects selected it shows their count and the centre of
// their origins, and its controls act on them all as one step each: the
// turn slider turns each about its own origin and its own local axis, the
// size slider scales each from its own size, the typed size gives each that
// size, a typed position moves the group so that its centre lands there,
// and shadows and delete reach them all. Imprint and drop stay single.
//
// "Snap turns" rounds the turn slider to 15-degree steps; "Snap moves"
// puts a dragged selection's primary on a grid of the typed size (world
// units) along x and z.
class ObjectInfo : public InfoWindow
{
public:
    explicit ObjectInfo(MyGUI::Gui* gui);

    void setObject(PickedObject* object) override;
    void showWindow() override;
    PickedObject* getObject() const { return object; }
    // Changes become steps of the edit history through these.
    void setWorldEdits(WorldEdits* edits) { worldEdits = edits; }
    // The world whose selection the window shows (without one: only the
    // object it was given).
    void setWorld(const EditorWorld* editorWorld) { world = editorWorld; }
    // The grid a drag snaps to (world units), 0 when "Snap moves" is off or
    // its size is not a positive number.
    float moveGrid() const;
    // The object leaves the scene (delete, undone insert): the window lets go.
    void objectLeaving(Ogre::SceneNode* node);
    // After a change of the history (an undo or redo among them): the shown
    // position, size and rotation follow the object.
    void refresh();

    void turnMoved(MyGUI::ScrollBar* bar, size_t position);
    void sizeMoved(MyGUI::ScrollBar* bar, size_t position);
    void setSizeClicked(MyGUI::Widget* sender);
    void deleteClicked(MyGUI::Widget* sender);
    void imprintClicked(MyGUI::Widget* sender);
    // "Drop to ground": the object back on the ground under it.
    void dropClicked(MyGUI::Widget* sender);
    void choseXYZ(MyGUI::Widget* sender);
    void shadowClicked(MyGUI::Widget* sender);
    void placeClicked(MyGUI::Widget* sender);
    void snapClicked(MyGUI::Widget* sender);

private:
    void applyScale(float scale);
    void sizeAccepted(MyGUI::EditBox* field);
    void placeAccepted(MyGUI::EditBox* field);
    // The selected joints the controls act on: the selection when the shown
    // object is its primary, else the shown object alone.
    std::vector<Ogre::SceneNode*> members() const;
    bool grouped() const { return members().size() > 1; }
    // The texts and the group's starting transforms from the objects as
    // they are now.
    void showMembers();
    void showTypedFields(Ogre::SceneNode* joint);

    MyGUI::Gui* gui = nullptr;
    WorldEdits* worldEdits = nullptr;
    MyGUI::Window* window = nullptr;
    PickedObject* object = nullptr;
    Ogre::Quaternion baseOrientation = Ogre::Quaternion::IDENTITY;
    MyGUI::ScrollBar* dirBar = nullptr;
    MyGUI::ScrollBar* sizeBar = nullptr;
    MyGUI::Button* saveButton = nullptr;
    MyGUI::Button* deleteButton = nullptr;
    MyGUI::Button* imprintButton = nullptr;
    MyGUI::Button* dropButton = nullptr;
    MyGUI::EditBox* sizeEdit = nullptr;
    MyGUI::Button* xButton = nullptr;
    MyGUI::Button* yButton = nullptr;
    MyGUI::Button* zButton = nullptr;
    MyGUI::TextBox* nameText = nullptr;
    MyGUI::TextBox* posText = nullptr;
    MyGUI::Button* shadowButton = nullptr;
    MyGUI::TextBox* errorText = nullptr;
    MyGUI::EditBox* posEdit[3] = {nullptr, nullptr, nullptr};
    MyGUI::EditBox* turnEdit[3] = {nullptr, nullptr, nullptr};
    MyGUI::Button* placeButton = nullptr;
    MyGUI::Button* snapTurnBox = nullptr;
    MyGUI::Button* snapGridBox = nullptr;
    MyGUI::EditBox* gridEdit = nullptr;
    const EditorWorld* world = nullptr;
    // The group: each member's key with the transform the sliders start
    // from, and what the controls last gave them.
    std::vector<std::string> groupKeys;
    std::vector<NodeTransform> groupBase;
    std::vector<NodeTransform> groupShown;
    float size = 1.0f;
    // What the controls last gave the object; anything else came from
    // elsewhere (an undo or redo) and resets them.
    float shownScale = 1.0f;
    Ogre::Quaternion shownOrientation = Ogre::Quaternion::IDENTITY;
};

} // namespace gui

} // namespace kafle
