/*
 * Scales, turns and deletes one placed object through window "w3", switches its shadows and can
 * press its shape into the terrain. setObject stores the object with its present size and
 * orientation, and the sliders work from these two stored values, not from the node's current
 * state, so a drag does not build on its own earlier steps. Saving a size or choosing an axis
 * renews the matching stored value. Changes go straight to the joint node, without an edit
 * history. The handlers leave the scene alone while no object is stored.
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
#include "Gui/SceneEdits.h"
#include "QueryFlags.h"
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
    sizeEdit = gui->findWidget<MyGUI::EditBox>("w3/edit");
    xButton = gui->findWidget<MyGUI::Button>("w3/x");
    yButton = gui->findWidget<MyGUI::Button>("w3/y");
    zButton = gui->findWidget<MyGUI::Button>("w3/z");
    nameText = gui->findWidget<MyGUI::TextBox>("w3/name");
    posText = gui->findWidget<MyGUI::TextBox>("w3/pos");
    shadowButton = gui->findWidget<MyGUI::Button>("w3/shadow");

    dirBar->eventScrollChangePosition += MyGUI::newDelegate(this, &ObjectInfo::w3ScrollDir);
    sizeBar->eventScrollChangePosition += MyGUI::newDelegate(this, &ObjectInfo::w3ScrollSize);
    saveButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::w3saveSize);
    deleteButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::w3DeleteClick);
    testButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::w3TestClick);
    // The three axis buttons share one handler, which tells them apart by the sender.
    xButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::choseXYZ);
    yButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::choseXYZ);
    zButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::choseXYZ);
    shadowButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::w3switchShadow);
}

// Null, the object already shown and an object without a joint node are ignored: the earlier
// object stays in the window and its stored values are kept.
void ObjectInfo::setObject(Ogre::MyMovableObject* obj)
{
    if (obj == nullptr || obj == object)
        return;
    Ogre::MySceneNode* joint = MyMovableObject::getJointNode(obj);
    if (joint == nullptr)
        return;

    // The direction slider turns the object from this orientation.
    baseOrientation = joint->getOrientation();
    nameText->setCaption("Name: " + MyMovableObject::engineObject(obj)->getName());
    posText->setCaption(positionText(joint->getPosition()));
    object = obj;

    const size_t range = sizeBar->getScrollRange();
    // The last valid position is the range minus 1, so a range of 100 puts the thumb at 99,
    // standing for the present size. An empty range is handled apart because 0 - 1 would wrap to a
    // huge unsigned number.
    sizeBar->setScrollPosition(range > 0 ? range - 1 : 0);
    // The x scale stands for all three axes, since the handlers here scale evenly. A node with
    // uneven scale shows its x value and becomes even at the first size change.
    const float scale = joint->getScale().x;
    sizeEdit->setCaption(formatGeneral(scale, 6));
    size = scale;
    shadowButton->setStateSelected(MyMovableObject::engineObject(obj)->getCastShadows());
}

void ObjectInfo::showWindow()
{
    window->setVisible(true);
}

void ObjectInfo::w3ScrollSize(MyGUI::ScrollBar* bar, size_t position)
{
    if (object == nullptr)
        return;
    // The stored size is left as it is while dragging, so moving the thumb back restores the
    // earlier scale.
    const float s = scaleFromSlider(size, position, bar->getScrollRange());
    MyMovableObject::getJointNode(object)->setScale(s, s, s);
}

// The typed number becomes the new stored size and the thumb returns to the far end, so later
// drags scale from the typed value.
void ObjectInfo::w3saveSize(MyGUI::Widget*)
{
    if (object == nullptr)
        return;
    size = parseReal(sizeEdit->getOnlyText());
    const size_t range = sizeBar->getScrollRange();
    sizeBar->setScrollPosition(range > 0 ? range - 1 : 0);
    MyMovableObject::getJointNode(object)->setScale(size, size, size);
}

void ObjectInfo::w3ScrollDir(MyGUI::ScrollBar* bar, size_t position)
{
    if (object == nullptr)
        return;
    const size_t range = bar->getScrollRange();
    // Position 25 of 100 gives 0.25. The highest position, 99, gives 0.99, so the fraction stays
    // below 1. The cast prevents an integer division, which would give 0 throughout.
    const float fraction = range > 0 ? static_cast<float>(position) / range : 0.0f;
    MyMovableObject::getJointNode(object)->setOrientation(
        rotationFromSlider(baseOrientation, fraction, xButton->getStateSelected(),
                           yButton->getStateSelected(), zButton->getStateSelected()));
}

void ObjectInfo::choseXYZ(MyGUI::Widget* sender)
{
    // Taking the present orientation as the new base keeps the turn already made about the
    // previous axis when the next one is chosen.
    if (object != nullptr)
        baseOrientation = MyMovableObject::getJointNode(object)->getOrientation();
    // All three are cleared before the sender is selected, as the sender is one of them; this
    // leaves exactly one axis chosen.
    xButton->setStateSelected(false);
    yButton->setStateSelected(false);
    zButton->setStateSelected(false);
    sender->castType<MyGUI::Button>()->setStateSelected(true);
}

void ObjectInfo::w3switchShadow(MyGUI::Widget* sender)
{
    MyGUI::Button* button = sender->castType<MyGUI::Button>();
    const bool cast = !button->getStateSelected();
    button->setStateSelected(cast);
    // The button flips even without an object; setObject later sets it from the object it is
    // given.
    if (object == nullptr)
        return;
    setShadowsOneLevel(MyMovableObject::engineObject(object), MyMovableObject::getJointNode(object), cast);
}

void ObjectInfo::w3DeleteClick(MyGUI::Widget*)
{
    if (object != nullptr)
    {
        std::string error;
        if (deletePlacedObject(MyMovableObject::getJointNode(object), error))
        {
            // Cleared only after a successful deletion. A stale pointer would be used by the next
            // click, and setObject would ignore a new object created at the same address.
            object = nullptr;
            DataConnectSing::getSingleton()->data->selectedObject = nullptr;
        }
        else
        {
            std::cout << error << std::endl;
        }
    }
    window->setVisible(false);
}

// Sends a ray straight down at points across the object's bounding box. Where the ray reports this
// object, the terrain height there is set to the height of the hit; other points keep theirs.
void ObjectInfo::w3TestClick(MyGUI::Widget*)
{
    if (object == nullptr)
        return;
    DataConnector* data = DataConnectSing::getSingleton()->data;
    Ogre::Stronicowanie* pager = data->pager;
    if (pager == nullptr || pager->getTerrainPtr() == nullptr)
        return;

    // Passing true derives the box from the node's current transform, so a scale or turn made just
    // before is included.
    const Ogre::AxisAlignedBox& box = MyMovableObject::engineObject(object)->getWorldBoundingBox(true);
    // An empty or infinite box gives no usable extent to spread the points over.
    if (!box.isFinite())
        return;
    const Ogre::Vector3 half = box.getHalfSize();
    const Ogre::Vector3 centre = box.getCenter();
    const float y0 = MyMovableObject::getJointNode(object)->getPosition().y;

    for (const auto& point : imprintPoints(half.x, half.z, centre.x, centre.z))
    {
        const float x = static_cast<float>(point.first);
        const float z = static_cast<float>(point.second);
        const Ogre::Vector2 pixel = pager->getPixeltoVertexCoords(x, z);

        Ogre::MyRaycast ray;
        ray.setRayMask(OBSTACLE_QUERY_FLAG);
        Ogre::Vector3 hit;
        Ogre::Entity* entity = nullptr;
        // Rays start 100 units above the node's position: at height 40 they start at 140, and
        // parts of the object above that are not reached. The name check skips points where
        // another entity is reported.
        if (ray.raycastFromPoint(Ogre::Ray(Ogre::Vector3(x, y0 + 100.0f, z), Ogre::Vector3::NEGATIVE_UNIT_Y),
                                 hit, entity) &&
            entity != nullptr && entity->getName() == MyMovableObject::engineObject(object)->getName())
        {
            // Heights are stored as whole 16-bit numbers. The clamp comes before the cast, which
            // would be undefined outside that range: 40000 becomes 32767, while 12.7 is cut to 12.
            pager->getTerrainPtr()->setPixel(static_cast<long>(pixel.x), static_cast<long>(pixel.y),
                                             static_cast<int16_t>(std::max(-32768.0f, std::min(32767.0f, hit.y))));
        }
    }
    // One refresh after the loop covers all changed points, instead of one for each.
    pager->refreshInRadius(static_cast<int>(centre.x), static_cast<int>(centre.z), true);
}

} // namespace Gui
