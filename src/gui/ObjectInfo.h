#pragma once

#include <OgreQuaternion.h>

#include <MyGUI.h>

#include "gui/InfoWindow.h"
#include "Kafle.h"

namespace Ogre
{
class SceneNode;
}

namespace kafle
{

class WorldEdits;

namespace gui
{

// Inspector of a placed object ("w3"): name and position, rotation about a
// chosen local axis, uniform scale, shadows, stamping the object's shape
// into the heightmap, putting it back on the ground, and delete. Every change acts on the joint node, so a
// placed object made of several nodes changes as one.
class ObjectInfo : public InfoWindow
{
public:
    explicit ObjectInfo(MyGUI::Gui* gui);

    void setObject(PickedObject* object) override;
    void showWindow() override;
    PickedObject* getObject() const { return object; }
    // Changes become steps of the edit history through these.
    void setWorldEdits(WorldEdits* edits) { worldEdits = edits; }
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

private:
    void applyScale(float scale);
    void sizeAccepted(MyGUI::EditBox* field);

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
    float size = 1.0f;
    // What the controls last gave the object; anything else came from
    // elsewhere (an undo or redo) and resets them.
    float shownScale = 1.0f;
    Ogre::Quaternion shownOrientation = Ogre::Quaternion::IDENTITY;
};

} // namespace gui

} // namespace kafle
