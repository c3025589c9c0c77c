/*
 * Resizes, turns, drops and deletes one picked object and switches its shadows. The sliders are
 * relative: one scales from size, the other turns from baseOrientation, so a drag recomputes from
 * a fixed reference instead of building on its last step. shownScale and shownOrientation hold
 * what the controls last gave the object, and refresh compares them with the node to notice
 * changes made elsewhere. Edits go through worldEdits when it is set; without it, size, turn,
 * shadows and deletion act directly on the scene.
 */
#include "Gui/ObjectInfo.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "DataConnectSing.h"
#include "Gui/EditorMath.h"
#include "Gui/FieldMark.h"
#include "Gui/WindowPlacement.h"
#include "Gui/SceneEdits.h"
#include "WorldEdits.h"
#include "picking/MyRaycast.h"
#include "scene/MyMovableObject.h"
#include "scene/MySceneNode.h"
#include "terrain/Stronicowanie.h"
#include "terrain/Terrain.h"

namespace Gui
{

using Ogre::MyMovableObject;

// The widgets are looked up through the stored GUI system.
ObjectInfo::ObjectInfo(MyGUI::Gui* guiSystem) : gui(guiSystem)
{
    window = gui->findWidget<MyGUI::Window>("w3");
    dirBar = gui->findWidget<MyGUI::ScrollBar>("w3/dir");
    sizeBar = gui->findWidget<MyGUI::ScrollBar>("w3/size");
    saveButton = gui->findWidget<MyGUI::Button>("w3/save");
    deleteButton = gui->findWidget<MyGUI::Button>("w3/delete");
    testButton = gui->findWidget<MyGUI::Button>("w3/test");
    dropButton = gui->findWidget<MyGUI::Button>("w3/drop");
    sizeEdit = gui->findWidget<MyGUI::EditBox>("w3/edit");
    xButton = gui->findWidget<MyGUI::Button>("w3/x");
    yButton = gui->findWidget<MyGUI::Button>("w3/y");
    zButton = gui->findWidget<MyGUI::Button>("w3/z");
    nameText = gui->findWidget<MyGUI::TextBox>("w3/name");
    posText = gui->findWidget<MyGUI::TextBox>("w3/pos");
    shadowButton = gui->findWidget<MyGUI::Button>("w3/shadow");
    errorText = gui->findWidget<MyGUI::TextBox>("w3/error");

    dirBar->eventScrollChangePosition += MyGUI::newDelegate(this, &ObjectInfo::w3ScrollDir);
    sizeBar->eventScrollChangePosition += MyGUI::newDelegate(this, &ObjectInfo::w3ScrollSize);
    saveButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::w3saveSize);
    // Enter in the size field sets the size, as its button does
    sizeEdit->eventEditSelectAccept += MyGUI::newDelegate(this, &ObjectInfo::sizeAccepted);
    deleteButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::w3DeleteClick);
    testButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::w3TestClick);
    dropButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::w3DropClick);
    xButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::choseXYZ);
    yButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::choseXYZ);
    zButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::choseXYZ);
    shadowButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::w3switchShadow);
}

void ObjectInfo::setObject(Ogre::MyMovableObject* obj)
{
    // A null object, or one without a joint node, returns before any member or control changes, so
    // the earlier object stays current.
    if (obj == nullptr)
        return;
    Ogre::MySceneNode* joint = MyMovableObject::getJointNode(obj);
    if (joint == nullptr)
        return;

    // every object starts from a neutral rotation control: about Y, at 0
    baseOrientation = joint->getOrientation();
    dirBar->setScrollPosition(0);
    xButton->setStateSelected(false);
    yButton->setStateSelected(true);
    zButton->setStateSelected(false);
    clearFieldMarks({sizeEdit}, errorText);
    nameText->setCaption("Name: " + MyMovableObject::engineObject(obj)->getName());
    posText->setCaption(positionText(joint->getPosition()));
    object = obj;

    const size_t range = sizeBar->getScrollRange();
    // The last position is the scroll range minus 1, for example 99 for a range of 100. The test
    // for 0 matters because the subtraction is unsigned and would wrap to a huge position.
    sizeBar->setScrollPosition(range > 0 ? range - 1 : 0);
    const float scale = joint->getScale().x;
    sizeEdit->setCaption(formatGeneral(scale, 6));
    // Only the x scale is read, as applyScale gives all three axes the same value. size is the
    // slider's reference, shownScale the value refresh compares against.
    size = shownScale = scale;
    shownOrientation = baseOrientation;
    shadowButton->setStateSelected(MyMovableObject::engineObject(obj)->getCastShadows());
}

void ObjectInfo::showWindow()
{
    window->setVisible(true);
    bringToFront(window);
}

// size is left alone here, so each position of a drag is measured from the same reference and
// moving the slider back undoes the change.
void ObjectInfo::w3ScrollSize(MyGUI::ScrollBar* bar, size_t position)
{
    if (object == nullptr)
        return;
    const float s = scaleFromSlider(size, position, bar->getScrollRange());
    applyScale(s);
}

// Needs a non-null object, which its callers check. It starts from the node's whole transform so
// that position and orientation survive when worldEdits sets all of it.
void ObjectInfo::applyScale(float s)
{
    Ogre::SceneNode* joint = MyMovableObject::getJointNode(object);
    NodeTransform t = WorldEdits::transformOf(joint);
    t.scale = Ogre::Vector3(s, s, s);
    // Recorded with each change so that refresh does not take the window's own edit for an outside
    // one and reset the slider during a drag.
    shownScale = s;
    if (worldEdits != nullptr)
        worldEdits->setTransform(joint, t, "Scale", "scale");
    else
        joint->setScale(t.scale);
}

void ObjectInfo::w3saveSize(MyGUI::Widget*)
{
    if (object == nullptr)
        return;
    // A rejected entry marks the field and leaves both the object and size untouched. An accepted
    // one becomes the new reference, which is why the slider goes back to its last position.
    const NumberCheck check = checkNumber(sizeEdit->getOnlyText(), SIZE_RULE);
    markField(sizeEdit, errorText, "Size", check);
    if (!check.ok)
        return;
    size = check.value;
    const size_t range = sizeBar->getScrollRange();
    sizeBar->setScrollPosition(range > 0 ? range - 1 : 0);
    applyScale(size);
}

void ObjectInfo::sizeAccepted(MyGUI::EditBox*)
{
    // The button only fills the parameter, which w3saveSize ignores.
    w3saveSize(saveButton);
}

void ObjectInfo::w3ScrollDir(MyGUI::ScrollBar* bar, size_t position)
{
    if (object == nullptr)
        return;
    const size_t range = bar->getScrollRange();
    // The cast forces a floating-point division: position 50 of a range of 200 gives 0.25, where
    // integer division would give 0. The last position, 199, gives 0.995, so the fraction stays
    // below 1, and an empty range gives 0.
    const float fraction = range > 0 ? static_cast<float>(position) / range : 0.0f;
    Ogre::SceneNode* joint = MyMovableObject::getJointNode(object);
    NodeTransform t = WorldEdits::transformOf(joint);
    t.orientation = rotationFromSlider(baseOrientation, fraction, xButton->getStateSelected(),
                                       yButton->getStateSelected(), zButton->getStateSelected());
    shownOrientation = t.orientation;
    if (worldEdits != nullptr)
        worldEdits->setTransform(joint, t, "Rotate", "rotate");
    else
        joint->setOrientation(t.orientation);
}

// Takes the object's present orientation as the new base, so the turn already made about the
// former axis is kept when the next one starts.
void ObjectInfo::choseXYZ(MyGUI::Widget* sender)
{
    if (object != nullptr)
        baseOrientation = MyMovableObject::getJointNode(object)->getOrientation();
    // Clearing all three before selecting the sender keeps exactly one axis chosen, even when the
    // chosen one is clicked again.
    xButton->setStateSelected(false);
    yButton->setStateSelected(false);
    zButton->setStateSelected(false);
    sender->castType<MyGUI::Button>()->setStateSelected(true);
}

// The button flips even with no object set; the shadow change itself needs one.
void ObjectInfo::w3switchShadow(MyGUI::Widget* sender)
{
    MyGUI::Button* button = sender->castType<MyGUI::Button>();
    const bool cast = !button->getStateSelected();
    button->setStateSelected(cast);
    if (object == nullptr)
        return;
    if (worldEdits != nullptr)
        worldEdits->setShadows(MyMovableObject::engineObject(object), MyMovableObject::getJointNode(object), cast);
    else
        setShadowsOneLevel(MyMovableObject::engineObject(object), MyMovableObject::getJointNode(object), cast);
}

void ObjectInfo::w3DeleteClick(MyGUI::Widget*)
{
    if (object != nullptr)
    {
        Ogre::MySceneNode* joint = MyMovableObject::getJointNode(object);
        // Filled only by deletePlacedObject, the path without worldEdits. When worldEdits refuses
        // a deletion the text stays empty and nothing is printed here. The window is hidden
        // whatever the outcome.
        std::string error;
        // the edits tell everything that points at the object to let go
        if (worldEdits != nullptr ? worldEdits->deleteObject(joint) : deletePlacedObject(joint, error))
        {
            object = nullptr;
            DataConnectSing::getSingleton()->data->selectedObject = nullptr;
        }
        else if (!error.empty())
        {
            std::cout << error << std::endl;
        }
    }
    window->setVisible(false);
}

void ObjectInfo::w3TestClick(MyGUI::Widget*)
{
    // Imprinting, like dropping to the ground, has no direct fallback, so without worldEdits the
    // click does nothing.
    if (object == nullptr || worldEdits == nullptr)
        return;
    worldEdits->imprint(MyMovableObject::engineObject(object));
}

void ObjectInfo::w3DropClick(MyGUI::Widget*)
{
    if (object == nullptr || worldEdits == nullptr)
        return;
    worldEdits->dropToGround(MyMovableObject::getJointNode(object));
}

// Lets go of the object when isBelow relates its joint node to the leaving node, so that later
// handlers do not reach through a stale pointer. The shared selection is not touched here.
void ObjectInfo::objectLeaving(Ogre::SceneNode* node)
{
    if (object == nullptr || !isBelow(MyMovableObject::getJointNode(object), node))
        return;
    object = nullptr;
    window->setVisible(false);
}

// Brings the controls back in line with the object while the window is visible; a hidden window is
// left as it is. The position text is rewritten on each such call, the size and turn controls only
// on a difference.
void ObjectInfo::refresh()
{
    if (object == nullptr || !window->getVisible())
        return;
    Ogre::SceneNode* joint = MyMovableObject::getJointNode(object);
    posText->setCaption(positionText(joint->getPosition()));
    // An undo or redo may have given the object another size or turn than
    // the controls last gave it: they start again from what it has
    const float scale = joint->getScale().x;
    if (scale != shownScale)
    {
        size = shownScale = scale;
        const size_t range = sizeBar->getScrollRange();
        sizeBar->setScrollPosition(range > 0 ? range - 1 : 0);
        sizeEdit->setCaption(formatGeneral(scale, 6));
        clearFieldMarks({sizeEdit}, errorText);
    }
    // (the node normalises what it is given: a turn of the slider comes back
    // a rounding away)
    if (!joint->getOrientation().equals(shownOrientation, Ogre::Radian(1.0e-4f)))
    {
        // The base has to move together with the shown value; otherwise the next slider step would
        // turn from the old orientation and discard the outside change. The chosen axis is kept.
        baseOrientation = shownOrientation = joint->getOrientation();
        dirBar->setScrollPosition(0);
    }
}

} // namespace Gui
