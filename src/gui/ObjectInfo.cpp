/*
 * Edits the position, turn, size and shadows of the selected object, or of several at once, and
 * can delete them, imprint them or drop them to the ground. members decides which nodes an edit
 * reaches. The sliders work from a stored base, not from the last result, so a drag never builds
 * up its own changes. Each edit goes to the history when there is one; a single object can also be
 * changed directly. The controls remember what they last gave, and refresh compares that with the
 * scene to notice undo, redo or a drag and take a new base.
 */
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
#include "world/EditorWorld.h"
#include "world/WorldEdits.h"
#include "picking/RayCaster.h"
#include "scene/NodeLookup.h"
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



namespace
{
// (a node normalises what it is given: a turn comes back a rounding away)
bool nearlySame(const NodeTransform& a, const NodeTransform& b)
{
    // The angle tolerance of 1.0e-4 radians is about 0.006 degrees, finer than the hundredth of a
    // degree the turn fields show. Without tolerances a group would seem changed after its own
    // slider moves, and refresh would reset the slider during the drag.
    return a.position.positionEquals(b.position, 1.0e-3f) && a.scale.positionEquals(b.scale, 1.0e-5f) &&
           a.orientation.equals(b.orientation, Ogre::Radian(1.0e-4f));
}
} // namespace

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
    // The order x, y, z matters: index i is also used for the vector components and the axis names
    // in error messages.
    const char* const posNames[3] = {"w3/px", "w3/py", "w3/pz"};
    const char* const turnNames[3] = {"w3/tx", "w3/ty", "w3/tz"};
    for (int i = 0; i < 3; ++i)
    {
        posEdit[i] = gui->findWidget<MyGUI::EditBox>(posNames[i]);
        turnEdit[i] = gui->findWidget<MyGUI::EditBox>(turnNames[i]);
        // Enter in any of them places the object, as the button does
        posEdit[i]->eventEditSelectAccept += MyGUI::newDelegate(this, &ObjectInfo::placeAccepted);
        turnEdit[i]->eventEditSelectAccept += MyGUI::newDelegate(this, &ObjectInfo::placeAccepted);
    }
    placeButton = gui->findWidget<MyGUI::Button>("w3/place");
    snapTurnBox = gui->findWidget<MyGUI::Button>("w3/snapturn");
    snapGridBox = gui->findWidget<MyGUI::Button>("w3/snapgrid");
    gridEdit = gui->findWidget<MyGUI::EditBox>("w3/grid");
    placeButton->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::placeClicked);
    snapTurnBox->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::snapClicked);
    snapGridBox->eventMouseButtonClick += MyGUI::newDelegate(this, &ObjectInfo::snapClicked);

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
    // Null, or an object without a joint node, leaves the window on the object it had; letting go
    // is the work of objectLeaving and the delete button.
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
    clearFieldMarks({posEdit[0], posEdit[1], posEdit[2], turnEdit[0], turnEdit[1], turnEdit[2]}, errorText);

    const size_t range = sizeBar->getScrollRange();
    // The size slider rests at its last position, range - 1: a range of 100 puts it at 99. The
    // test for 0 keeps the unsigned subtraction from wrapping round.
    sizeBar->setScrollPosition(range > 0 ? range - 1 : 0);
    // Only x is read, because this window gives a single object the same scale on all three axes.
    const float scale = joint->getScale().x;
    sizeEdit->setCaption(formatGeneral(scale, 6));
    // size is the base the slider scales from; shownScale is the scale the controls last gave.
    // They part as soon as the slider moves.
    size = shownScale = scale;
    shownOrientation = baseOrientation;
    shadowButton->setStateSelected(PickedObject::engineObject(obj)->getCastShadows());
    // Comes last: it reads the object set above, and for a group it replaces the name, position
    // and size texts just written.
    showMembers();
}

// Returns the selected joints when the shown object is the world's current selection, otherwise
// just its own joint. Empty only if the object has no joint node. Callers make sure that object is
// not null.
std::vector<Ogre::SceneNode*> ObjectInfo::members() const
{
    std::vector<Ogre::SceneNode*> nodes;
    PlacedNode* own = PickedObject::getJointNode(object);
    if (own == nullptr)
        return nodes;
    if (world != nullptr && world->selection() == object)
        for (PlacedNode* joint : world->selectedJoints())
            nodes.push_back(joint);
    if (nodes.empty())
        nodes.push_back(own);
    return nodes;
}

void ObjectInfo::showTypedFields(Ogre::SceneNode* joint)
{
    const Ogre::Vector3 p = joint->getPosition();
    const Ogre::Vector3 turns = turnsOf(joint->getOrientation());
    for (int i = 0; i < 3; ++i)
    {
        posEdit[i]->setCaption(formatGeneral(p[i], 7));
        // a turn shown to a hundredth of a degree: whole typed turns come back whole
        const float shown = std::round(turns[i] * 100.0f) / 100.0f;
        turnEdit[i]->setCaption(formatGeneral(shown == 0.0f ? 0.0f : shown, 6));  // no "-0"
    }
}

// Takes the present transforms as the new base of the group sliders and then fills the texts.
// groupKeys, groupBase and groupShown run in parallel: index i is the same object in all three.
// Call it whenever the selection changes or the sliders have to start again.
void ObjectInfo::showMembers()
{
    const std::vector<Ogre::SceneNode*> nodes = members();
    groupKeys.clear();
    groupBase.clear();
    for (Ogre::SceneNode* node : nodes)
    {
        // Members are kept by key, not by pointer; the slider handlers look each one up again and
        // pass over a key that finds no node.
        groupKeys.push_back(NodeLookup::keyOf(node));
        groupBase.push_back(WorldEdits::transformOf(node));
    }
    groupShown = groupBase;
    const bool many = nodes.size() > 1;
    // Imprint, drop and typed turns work on one object, so they are disabled for a group.
    imprintButton->setEnabled(!many);
    dropButton->setEnabled(!many);
    for (MyGUI::EditBox* field : turnEdit)
        field->setEnabled(!many);
    if (nodes.empty())
        return;
    if (!many)
    {
        showTypedFields(nodes.front());
        return;
    }
    // the group: its count and the centre of its origins
    Ogre::Vector3 centre = Ogre::Vector3::ZERO;
    for (const NodeTransform& t : groupBase)
        centre += t.position;
    // Origins at x 10 and x 30 give a centre of 20, which placeClicked later moves to the typed
    // point.
    centre /= float(groupBase.size());
    nameText->setCaption(std::to_string(nodes.size()) + " objects selected");
    posText->setCaption(positionText(centre));
    for (int i = 0; i < 3; ++i)
    {
        posEdit[i]->setCaption(formatGeneral(centre[i], 7));
        // Turns and size are left blank because the members may differ; placeClicked does not read
        // either for a group.
        turnEdit[i]->setCaption("");
    }
    sizeEdit->setCaption("");
}

float ObjectInfo::moveGrid() const
{
    if (!snapGridBox->getStateSelected())
        return 0.0f;
    // The field is read at each call, so a new grid size counts without being confirmed. Text that
    // is refused gives 0, which means no snapping, and no error is shown.
    const NumberCheck check = checkNumber(gridEdit->getOnlyText(), NumberRule{0.0, true, 100000.0});
    return check.ok ? float(check.value) : 0.0f;
}

void ObjectInfo::snapClicked(MyGUI::Widget* sender)
{
    MyGUI::Button* box = sender->castType<MyGUI::Button>();
    // Shared by both snap boxes. Ticking one moves nothing; it counts from the next slider move or
    // drag.
    box->setStateSelected(!box->getStateSelected());
}

void ObjectInfo::placeAccepted(MyGUI::EditBox*)
{
    placeClicked(placeButton);
}

// Checks the fields in turn and returns at the first refusal, before anything in the scene or the
// slider bases has changed.
void ObjectInfo::placeClicked(MyGUI::Widget*)
{
    if (object == nullptr)
        return;
    const std::vector<Ogre::SceneNode*> nodes = members();
    const bool many = nodes.size() > 1;
    clearFieldMarks({posEdit[0], posEdit[1], posEdit[2], turnEdit[0], turnEdit[1], turnEdit[2], sizeEdit}, errorText);
    // positions within the largest world (8192 samples of 20 units) and
    // well above and below any ground
    const NumberRule placeRule{-1.0e6, false, 1.0e6};
    const NumberRule turnRule{-360.0, false, 360.0};
    const char* const axes[3] = {"X", "Y", "Z"};
    Ogre::Vector3 position, turns;
    for (int i = 0; i < 3; ++i)
    {
        const NumberCheck p = checkNumber(posEdit[i]->getOnlyText(), placeRule);
        markField(posEdit[i], errorText, std::string("Position ") + axes[i], p);
        if (!p.ok)
            return;
        position[i] = float(p.value);
        // The turn fields of a group are blank and would be refused, so they are passed over.
        if (many)
            continue;
        const NumberCheck t = checkNumber(turnEdit[i]->getOnlyText(), turnRule);
        markField(turnEdit[i], errorText, std::string("Turn ") + axes[i], t);
        if (!t.ok)
            return;
        turns[i] = float(t.value);
    }
    if (many)
    {
        // the group's centre goes to the typed point; nothing else changes
        Ogre::Vector3 centre = Ogre::Vector3::ZERO;
        // The centre is worked out from where the nodes are now, not from groupBase, as they may
        // have moved since that was taken.
        for (Ogre::SceneNode* node : nodes)
            centre += node->getPosition();
        centre /= float(nodes.size());
        std::vector<NodeTransform> after;
        for (Ogre::SceneNode* node : nodes)
        {
            NodeTransform t = WorldEdits::transformOf(node);
            // All members shift by the same amount, so their spacing stays. With members at x 10
            // and 30 and a typed 50, the centre 20 moves by 30 and they land at 40 and 60.
            t.position += position - centre;
            after.push_back(t);
        }
        if (worldEdits != nullptr)
            worldEdits->setTransforms(nodes, after, "Place", "");
        return;
    }
    const NumberCheck sizeCheck = checkNumber(sizeEdit->getOnlyText(), SIZE_RULE);
    markField(sizeEdit, errorText, "Size", sizeCheck);
    if (!sizeCheck.ok)
        return;
    Ogre::SceneNode* joint = nodes.front();
    NodeTransform t;
    t.position = position;
    t.orientation = orientationFromTurns(turns.x, turns.y, turns.z);
    const float s = float(sizeCheck.value);
    t.scale = Ogre::Vector3(s, s, s);
    // the controls start again from what the object gets
    size = shownScale = s;
    baseOrientation = shownOrientation = t.orientation;
    dirBar->setScrollPosition(0);
    const size_t range = sizeBar->getScrollRange();
    sizeBar->setScrollPosition(range > 0 ? range - 1 : 0);
    if (worldEdits != nullptr)
        worldEdits->setTransform(joint, t, "Place", "");
    else
    {
        joint->setPosition(t.position);
        joint->setOrientation(t.orientation);
        joint->setScale(t.scale);
        // Runs once the node has its new scale, as in applyScale; turnMoved, which leaves the
        // scale alone, has no such call.
        ObjectDistance::applyBelow(joint);
    }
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
    if (grouped())
    {
        // each member from its own size
        const float factor = scaleFromSlider(1.0f, position, bar->getScrollRange());
        std::vector<Ogre::SceneNode*> nodes;
        std::vector<NodeTransform> after;
        for (size_t i = 0; i < groupKeys.size(); ++i)
            if (Ogre::SceneNode* node = NodeLookup::find(PickedObject::getJointNode(object)->getCreator(), groupKeys[i]))
            {
                NodeTransform t = WorldEdits::transformOf(node);
                // Multiplies the stored base, not the current scale, which the drag has already
                // changed. A member of base 2 gets 1 at factor 0.5 and 0.5 at factor 0.25,
                // whatever came between. Position and turn are the current ones.
                t.scale = groupBase[i].scale * factor;
                groupShown[i] = t;
                nodes.push_back(node);
                after.push_back(t);
            }
        if (worldEdits != nullptr)
            worldEdits->setTransforms(nodes, after, "Scale", "scale");
        return;
    }
    // size stays fixed during the drag and only shownScale follows, so each position is measured
    // from the same base.
    const float s = scaleFromSlider(size, position, bar->getScrollRange());
    applyScale(s);
}

// For one object s is the final scale, whether it comes from the slider or was typed. A group
// arrives here only from setSizeClicked, since sizeMoved handles its own groups; the members then
// lose their differences in size. The object must not be null.
void ObjectInfo::applyScale(float s)
{
    if (grouped())
    {
        // a typed size: each member gets it
        std::vector<Ogre::SceneNode*> nodes = members();
        std::vector<NodeTransform> after;
        for (Ogre::SceneNode* node : nodes)
        {
            NodeTransform t = WorldEdits::transformOf(node);
            t.scale = Ogre::Vector3(s, s, s);
            after.push_back(t);
        }
        if (worldEdits != nullptr)
            worldEdits->setTransforms(nodes, after, "Scale", "scale");
        return;
    }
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
    // The typed size becomes the slider's new base, and the slider returns to its rest position.
    // Moving it from code raises no event, so applyScale has to be called as well.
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
    // A fraction of a full turn: position 90 in a range of 360 gives 0.25, or 90 degrees. The last
    // position is range - 1, so the slider stops just short of a whole turn.
    float fraction = range > 0 ? static_cast<float>(position) / range : 0.0f;
    if (snapTurnBox->getStateSelected())
        fraction = snapTurn(fraction * 360.0f) / 360.0f;
    if (grouped())
    {
        // each member about its own origin and its own local axis
        std::vector<Ogre::SceneNode*> nodes;
        std::vector<NodeTransform> after;
        for (size_t i = 0; i < groupKeys.size(); ++i)
            if (Ogre::SceneNode* node = NodeLookup::find(PickedObject::getJointNode(object)->getCreator(), groupKeys[i]))
            {
                NodeTransform t = WorldEdits::transformOf(node);
                // Starts from the orientation stored when the slider was at 0, so returning the
                // slider to 0 restores it.
                t.orientation = rotationFromSlider(groupBase[i].orientation, fraction, xButton->getStateSelected(),
                                                   yButton->getStateSelected(), zButton->getStateSelected());
                groupShown[i] = t;
                nodes.push_back(node);
                after.push_back(t);
            }
        if (worldEdits != nullptr)
            worldEdits->setTransforms(nodes, after, "Rotate", "rotate");
        return;
    }
    Ogre::SceneNode* joint = PickedObject::getJointNode(object);
    NodeTransform t = WorldEdits::transformOf(joint);
    t.orientation = rotationFromSlider(baseOrientation, fraction, xButton->getStateSelected(),
                                       yButton->getStateSelected(), zButton->getStateSelected());
    // Recorded before the edit; otherwise refresh could take the slider's own turn for an outside
    // change, make it the base and send the slider back to 0 in the middle of a drag.
    shownOrientation = t.orientation;
    if (worldEdits != nullptr)
        worldEdits->setTransform(joint, t, "Rotate", "rotate");
    else
        joint->setOrientation(t.orientation);
}

void ObjectInfo::choseXYZ(MyGUI::Widget* sender)
{
    if (object != nullptr)
    {
        // The turn made so far becomes the base, so the new axis adds to it. Without this and the
        // reset to 0, the next slider move would replace the earlier turn instead of building on
        // it.
        baseOrientation = PickedObject::getJointNode(object)->getOrientation();
        showMembers();
        dirBar->setScrollPosition(0);
    }
    // The three buttons act as one choice: all are cleared, then the clicked one is set.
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
    // The button flips even with no object; only the edit below needs one.
    if (object == nullptr)
        return;
    if (grouped() && worldEdits != nullptr)
        worldEdits->setShadows(members(), cast);
    else if (worldEdits != nullptr)
        worldEdits->setShadows(PickedObject::engineObject(object), PickedObject::getJointNode(object), cast);
    else
        setShadowsOneLevel(PickedObject::engineObject(object), PickedObject::getJointNode(object), cast);
}

void ObjectInfo::deleteClicked(MyGUI::Widget*)
{
    if (object != nullptr && grouped() && worldEdits != nullptr)
    {
        // one step for them all; the edits tell the window to let go
        worldEdits->deleteObjects(members(), "Delete");
        object = nullptr;
    }
    else if (object != nullptr)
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
    // Imprint and drop exist only as edits of the history; without one they do nothing.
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
    // Only the shown object is tested. When another member of a group leaves, refresh notices it
    // by the changed keys.
    if (object == nullptr || !isBelow(PickedObject::getJointNode(object), node))
        return;
    object = nullptr;
    window->setVisible(false);
}

// Brings the open window into line with the scene in three stages: a changed selection is loaded
// afresh, a changed group gets a new base, and a single object has its fields rewritten and its
// sliders reset only if its scale or turn differs from what they gave. Typed text not yet applied
// is lost for a single object.
void ObjectInfo::refresh()
{
    if (object == nullptr || !window->getVisible())
        return;
    // the selection changed under the window: show what is selected now
    if (world != nullptr && world->selection() != nullptr && world->selectedCount() > 0)
    {
        std::vector<std::string> keys;
        for (Ogre::SceneNode* node : members())
            keys.push_back(NodeLookup::keyOf(node));
        // The keys are compared in order, so a member added, removed or moved in the list reloads
        // the window, even if the primary object is the same.
        if (world->selection() != object || keys != groupKeys)
        {
            setObject(world->selection());
            return;
        }
    }
    if (grouped())
    {
        // an undo or redo gave the group other transforms than the controls
        // did: they start again from what the objects have
        bool changed = false;
        const std::vector<Ogre::SceneNode*> nodes = members();
        // Positions count too, so dragging the group also leads to a new base. The second bound
        // keeps the index inside groupShown.
        for (size_t i = 0; i < nodes.size() && i < groupShown.size(); ++i)
            changed = changed || !nearlySame(WorldEdits::transformOf(nodes[i]), groupShown[i]);
        if (changed)
        {
            showMembers();
            dirBar->setScrollPosition(0);
            const size_t range = sizeBar->getScrollRange();
            sizeBar->setScrollPosition(range > 0 ? range - 1 : 0);
        }
        return;
    }
    Ogre::SceneNode* joint = PickedObject::getJointNode(object);
    posText->setCaption(positionText(joint->getPosition()));
    showTypedFields(joint);
    // An undo or redo may have given the object another size or turn than
    // the controls last gave it: they start again from what it has
    const float scale = joint->getScale().x;
    // An exact comparison is enough here because a node returns the scale it was given unchanged,
    // unlike an orientation.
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
        // Base and shown turn both take the object's orientation, so the slider at 0 stands for
        // the turn it has now.
        baseOrientation = shownOrientation = joint->getOrientation();
        dirBar->setScrollPosition(0);
    }
}

} // namespace gui

} // namespace kafle
