#include "gui/ObjectInfo.h"

#include <OgreEntity.h>
#include <OgreException.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <cmath>
#include <iostream>

#include "gui/EditorMath.h"
#include "gui/FieldMark.h"
#include "gui/WindowPlacement.h"
#include "gui/SceneEdits.h"
#include "world/WorldEdits.h"
#include "picking/RayCaster.h"
#include "scene/ObjectDistance.h"
#include "scene/PickedObject.h"
#include "scene/PlacedNode.h"
#include "terrain/TerrainPager.h"
#include "terrain/Heightmap.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
{



// The widgets are looked up through the stored GUI system.
ObjectInfo::ObjectInfo(MyGUI::Gui* guiSystem) : gui(guiSystem)
{
    window = gui->findWidget<MyGUI::Window>("w3");
    dirBar = gui->findWidget<MyGUI::ScrollBar>("w3/dir");
    sizeBar = gui->findWidget<MyGUI::ScrollBar>("w3/size");
    saveButton = gui->findWidget<MyGUI::Button>("w3/save");
    deleteButton = gui->findWidget<MyGUI::Button>("w3/delete");
    imprintButton = gui->findWidget<MyGUI::Button>("w3/test");
    dropButton = gui->findWidget<MyGUI::Button>("w3/drop");
    sizeEdit = gui->findWidget<MyGUI::EditBox>("w3/edit");
    xButton = gui->findWidget<MyGUI::Button>("w3/x");
    yButton = gui->findWidget<MyGUI::Button>("w3/y");
    zButton = gui->findWidget<MyGUI::Button>("w3/z");
    nameText = gui->findWidget<MyGUI::TextBox>("w3/name");
    posText = gui->findWidget<MyGUI::TextBox>("w3/pos");
    shadowButton = gui->findWidget<MyGUI::Button>("w3/shadow");
    errorText = gui->findWidget<MyGUI::TextBox>("w3/error");

    dirBar->eventScrollChangePosition += MyGUI::newDelegate(this, &ObjectInfo::turnMoved);
    sizeBar->eventScrollChangePosition += MyGUI::newDelegate(this, &ObjectInfo::sizeMoved);
    saveButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::setSizeClicked);
    // Enter in the size field sets the size, as its button does
    sizeEdit->eventEditSelectAccept += MyGUI::newDelegate(this, &ObjectInfo::sizeAccepted);
    deleteButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::deleteClicked);
    imprintButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::imprintClicked);
    dropButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::dropClicked);
    xButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::choseXYZ);
    yButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::choseXYZ);
    zButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::choseXYZ);
    shadowButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::shadowClicked);
}

void ObjectInfo::setObject(PickedObject* obj)
{
    if (obj == nullptr)
        return;
    PlacedNode* joint = PickedObject::getJointNode(obj);
    if (joint == nullptr)
        return;

    // every object starts from a neutral rotation control: about Y, at 0
    baseOrientation = joint->getOrientation();
    dirBar->setScrollPosition(0);
    xButton->setStateSelected(false);
    yButton->setStateSelected(true);
    zButton->setStateSelected(false);
    clearFieldMarks({sizeEdit}, errorText);
    nameText->setCaption("Name: " + PickedObject::engineObject(obj)->getName());
    posText->setCaption(positionText(joint->getPosition()));
    object = obj;

    const size_t range = sizeBar->getScrollRange();
    sizeBar->setScrollPosition(range > 0 ? range - 1 : 0);
    const float scale = joint->getScale().x;
    sizeEdit->setCaption(formatGeneral(scale, 6));
    size = shownScale = scale;
    shownOrientation = baseOrientation;
    shadowButton->setStateSelected(PickedObject::engineObject(obj)->getCastShadows());
}

void ObjectInfo::showWindow()
{
    window->setVisible(true);
    bringToFront(window);
}

void ObjectInfo::sizeMoved(MyGUI::ScrollBar* bar, size_t position)
{
    if (object == nullptr)
        return;
    const float s = scaleFromSlider(size, position, bar->getScrollRange());
    applyScale(s);
}

void ObjectInfo::applyScale(float s)
{
    Ogre::SceneNode* joint = PickedObject::getJointNode(object);
    NodeTransform t = WorldEdits::transformOf(joint);
    t.scale = Ogre::Vector3(s, s, s);
    shownScale = s;
    if (worldEdits != nullptr)
        worldEdits->setTransform(joint, t, "Scale", "scale");
    else
    {
        joint->setScale(t.scale);
        ObjectDistance::applyBelow(joint);
    }
}

void ObjectInfo::setSizeClicked(MyGUI::Widget*)
{
    if (object == nullptr)
        return;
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
    setSizeClicked(saveButton);
}

void ObjectInfo::turnMoved(MyGUI::ScrollBar* bar, size_t position)
{
    if (object == nullptr)
        return;
    const size_t range = bar->getScrollRange();
    const float fraction = range > 0 ? static_cast<float>(position) / range : 0.0f;
    Ogre::SceneNode* joint = PickedObject::getJointNode(object);
    NodeTransform t = WorldEdits::transformOf(joint);
    t.orientation = rotationFromSlider(baseOrientation, fraction, xButton->getStateSelected(),
                                       yButton->getStateSelected(), zButton->getStateSelected());
    shownOrientation = t.orientation;
    if (worldEdits != nullptr)
        worldEdits->setTransform(joint, t, "Rotate", "rotate");
    else
        joint->setOrientation(t.orientation);
}

void ObjectInfo::choseXYZ(MyGUI::Widget* sender)
{
    if (object != nullptr)
        baseOrientation = PickedObject::getJointNode(object)->getOrientation();
    xButton->setStateSelected(false);
    yButton->setStateSelected(false);
    zButton->setStateSelected(false);
    sender->castType<MyGUI::Button>()->setStateSelected(true);
}

void ObjectInfo::shadowClicked(MyGUI::Widget* sender)
{
    MyGUI::Button* button = sender->castType<MyGUI::Button>();
    const bool cast = !button->getStateSelected();
    button->setStateSelected(cast);
    if (object == nullptr)
        return;
    if (worldEdits != nullptr)
        worldEdits->setShadows(PickedObject::engineObject(object), PickedObject::getJointNode(object), cast);
    else
        setShadowsOneLevel(PickedObject::engineObject(object), PickedObject::getJointNode(object), cast);
}

void ObjectInfo::deleteClicked(MyGUI::Widget*)
{
    if (object != nullptr)
    {
        PlacedNode* joint = PickedObject::getJointNode(object);
        std::string error;
        // the edits tell everything that points at the object to let go
        if (worldEdits != nullptr ? worldEdits->deleteObject(joint) : deletePlacedObject(joint, error))
        {
            object = nullptr;
        }
        else if (!error.empty())
        {
            std::cout << error << std::endl;
        }
    }
    window->setVisible(false);
}

void ObjectInfo::imprintClicked(MyGUI::Widget*)
{
    if (object == nullptr || worldEdits == nullptr)
        return;
    worldEdits->imprint(PickedObject::engineObject(object));
}

void ObjectInfo::dropClicked(MyGUI::Widget*)
{
    if (object == nullptr || worldEdits == nullptr)
        return;
    worldEdits->dropToGround(PickedObject::getJointNode(object));
}

void ObjectInfo::objectLeaving(Ogre::SceneNode* node)
{
    if (object == nullptr || !isBelow(PickedObject::getJointNode(object), node))
        return;
    object = nullptr;
    window->setVisible(false);
}

void ObjectInfo::refresh()
{
    if (object == nullptr || !window->getVisible())
        return;
    Ogre::SceneNode* joint = PickedObject::getJointNode(object);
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
        baseOrientation = shownOrientation = joint->getOrientation();
        dirBar->setScrollPosition(0);
    }
}

} // namespace gui

} // namespace kafle
