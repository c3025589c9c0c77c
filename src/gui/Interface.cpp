/*
 * Connects the editor's MyGUI widgets to the world being edited: button, bar and menu events
 * become modes, brush values, inserted objects, undo steps and saves, and the outcome returns as
 * captions, notices and refreshed inspectors. The constructor finds its widgets by name, so the
 * layouts must be loaded first, and it runs before there is a world. setWorld() later passes on
 * the world, its edits and its saver, and copies the bar positions into the brush. Notices go
 * through showNotice(), which holds a text back while something modal is up, and updateNotice()
 * brings it out afterwards. escape() closes one open thing per call.
 */
#include "gui/Interface.h"
#include "ExceptionText.h"

#include <OgreException.h>
#include <OgreLight.h>
#include <OgreResourceGroupManager.h>
#include <OgreSceneNode.h>

#include <algorithm>
#include <iostream>

#include "world/EditorWorld.h"
#include "scene/SceneReader.h"
#include "world/WorldEdits.h"
#include "gui/ColourPanel.h"
#include "gui/EditorMath.h"
#include "gui/LightInfo.h"
#include "gui/ObjectInfo.h"
#include "gui/OverviewMap.h"
#include "gui/WindowPlacement.h"
#include "characters/Player.h"
#include "scene/SceneReader.h"
#include "scene/PickedObject.h"
#include "scene/PlacedNode.h"
#include "terrain/TerrainPager.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
{

Interface::Interface(MyGUI::Gui* gui) : gui(gui)
{
    // findWidget throws by default when a name is not found, so a widget renamed in a layout must
    // be renamed here and in the handlers that look it up.
    gui->findWidget<MyGUI::Button>("tb1/save")->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &Interface::saveWorldClicked);
    gui->findWidget<MyGUI::Button>("w2/zamknij")->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &Interface::closeToolsClicked);
    gui->findWidget<MyGUI::Button>("tb1/showbox")->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &Interface::pageBoxesClicked);

    // The three sheets share one size handler and the first two share one height handler; the
    // third sheet has no height bar. The handlers keep the bars of each kind in step.
    gui->findWidget<MyGUI::ScrollBar>("tb1/bar/size")->eventScrollChangePosition +=
        MyGUI::newDelegate(this, &Interface::brushSizeMoved);
    gui->findWidget<MyGUI::ScrollBar>("tb2/bar/size")->eventScrollChangePosition +=
        MyGUI::newDelegate(this, &Interface::brushSizeMoved);
    gui->findWidget<MyGUI::ScrollBar>("tb3/bar/size")->eventScrollChangePosition +=
        MyGUI::newDelegate(this, &Interface::brushSizeMoved);
    gui->findWidget<MyGUI::ScrollBar>("tb1/bar/height")->eventScrollChangePosition +=
        MyGUI::newDelegate(this, &Interface::brushHeightMoved);
    gui->findWidget<MyGUI::ScrollBar>("tb2/bar/height")->eventScrollChangePosition +=
        MyGUI::newDelegate(this, &Interface::brushHeightMoved);

    MyGUI::ComboBox* layers = gui->findWidget<MyGUI::ComboBox>("tb2/select");
    layers->removeAllItems();
    // The order of these entries carries meaning: layerChosen() takes the index plus one as the
    // brush layer, so an entry added anywhere but at the end shifts the layers of those below it.
    layers->addItem("diffuse - black");
    layers->addItem("alpha0 - grass");
    layers->addItem("alpha1 - rock");
    layers->setIndexSelected(0);
    layers->setComboModeDrop(true);
    layers->eventComboChangePosition += MyGUI::newDelegate(this, &Interface::layerChosen);

    gui->findWidget<MyGUI::Button>("tb3/insert")->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &Interface::insertObjectClicked);
    // One handler serves all four buttons and tells them apart by widget name.
    for (const char* name : {"button1", "button2", "button3", "button4"})
        gui->findWidget<MyGUI::Button>(name)->eventMouseButtonClick +=
            MyGUI::newDelegate(this, &Interface::clickMenu);
    // a sheet's tab chooses its mode, so the sheet shown is the mode's
    gui->findWidget<MyGUI::TabControl>("tabs")->eventTabChangeSelect +=
        MyGUI::newDelegate(this, &Interface::tabSelected);

    for (const char* name : {"w3", "w4"})
    {
        MyGUI::Window* window = gui->findWidget<MyGUI::Window>(name);
        window->setVisible(false);
        window->eventWindowButtonPressed += MyGUI::newDelegate(this, &Interface::closeWindow);
    }

    // Must be set before objectGroupChosen() is called below, which clears and fills this list.
    objectList = gui->findWidget<MyGUI::ListBox>("tb3/list");
    MyGUI::ComboBox* groups = gui->findWidget<MyGUI::ComboBox>("tb3/combo");
    groups->setComboModeDrop(true);
    groups->setIndexSelected(0);  // shows the group the list starts with
    groups->eventComboChangePosition += MyGUI::newDelegate(this, &Interface::objectGroupChosen);
    // Called by hand, because the index was selected before the delegate was attached and the list
    // would otherwise start empty.
    objectGroupChosen(groups, 0);

    // The brush a first click uses: big and strong enough to be seen.
    MyGUI::ScrollBar* sizeBar = gui->findWidget<MyGUI::ScrollBar>("tb1/bar/size");
    // The size is passed as it is, since a size bar's position is the size itself. A height has to
    // be turned into a position first, which depends on the bar's range. Bars and labels are set
    // here; the brush gets the values in setWorld().
    brushSizeMoved(sizeBar, START_BRUSH_SIZE);
    MyGUI::ScrollBar* heightBar = gui->findWidget<MyGUI::ScrollBar>("tb1/bar/height");
    brushHeightMoved(heightBar, brushBarPosition(START_BRUSH_HEIGHT, heightBar->getScrollRange()));

    fpsText = gui->findWidget<MyGUI::TextBox>("fps");
    locText = gui->findWidget<MyGUI::TextBox>("loc");

    // The order matters: LightInfo is given the colour panel, so the panel is made first.
    colourPanel = new ColourPanel(gui);
    objectInfo = new ObjectInfo(gui);
    lightInfo = new LightInfo(gui, colourPanel);
    overviewMap = new OverviewMap(gui);

    gui->findWidget<MyGUI::MenuItem>("pop/ambient")->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &Interface::clickShowPanelColor);
    gui->findWidget<MyGUI::MenuItem>("pop/save")->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &Interface::saveWorldClicked);
    gui->findWidget<MyGUI::MenuItem>("pop/undo")->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &Interface::clickUndo);
    gui->findWidget<MyGUI::MenuItem>("pop/redo")->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &Interface::clickRedo);
    gui->findWidget<MyGUI::MenuItem>("pop/overview")->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &Interface::clickOverview);
    // Needs objectInfo and lightInfo, which it refreshes, so it can only run once both exist.
    historyChanged();
}

// Gives the same edits to each panel that changes the world, then redraws the menu entries and
// inspectors from their history. The edits are not owned here.
void Interface::setWorldEdits(WorldEdits* edits)
{
    worldEdits = edits;
    objectInfo->setWorldEdits(edits);
    lightInfo->setWorldEdits(edits);
    colourPanel->setWorldEdits(edits);
    historyChanged();
}

void Interface::objectLeaving(Ogre::SceneNode* node)
{
    objectInfo->objectLeaving(node);
    lightInfo->objectLeaving(node);
    // the picker must not recolour a light that leaves the scene
    std::vector<Ogre::SceneNode*> pending{node};
    // Lights may hang on any node below the one that leaves, so the whole subtree is walked. A
    // list of pending nodes takes the place of recursion; the order of the visits does not matter.
    while (!pending.empty())
    {
        Ogre::SceneNode* n = pending.back();
        pending.pop_back();
        for (Ogre::MovableObject* attached : n->getAttachedObjects())
            if (attached->getMovableType() == "Light")
                colourPanel->forgetLight(static_cast<Ogre::Light*>(attached));
        // The children of a scene node are scene nodes themselves, which is what makes this
        // downcast valid.
        for (Ogre::Node* child : n->getChildren())
            pending.push_back(static_cast<Ogre::SceneNode*>(child));
    }
}

// Brings everything that depends on the undo history up to date: the Undo and Redo entries, the
// mark for unsaved changes and both inspectors. It computes all of it from the present history, so
// calling it more often than needed does no harm.
void Interface::historyChanged()
{
    const EditHistory* history = worldEdits ? &worldEdits->history() : nullptr;
    MyGUI::MenuItem* undo = gui->findWidget<MyGUI::MenuItem>("pop/undo");
    MyGUI::MenuItem* redo = gui->findWidget<MyGUI::MenuItem>("pop/redo");
    // A missing history counts as nothing to undo or redo. The step names below are asked for only
    // when such a step exists, and an empty name is passed otherwise.
    const bool canUndo = history && history->canUndo();
    const bool canRedo = history && history->canRedo();
    undo->setCaption(menuEntry("Undo", canUndo ? history->undoName() : std::string()));
    redo->setCaption(menuEntry("Redo", canRedo ? history->redoName() : std::string()));
    undo->setEnabled(canUndo);
    redo->setEnabled(canRedo);
    // the menu's rows keep their text colour through state changes: grey the
    // text itself
    const MyGUI::Colour bright(0.890f, 0.910f, 0.933f), dim(0.435f, 0.475f, 0.522f);
    undo->setTextColour(canUndo ? bright : dim);
    redo->setTextColour(canRedo ? bright : dim);
    // the tools window says when there is work to save
    const bool modified = history && history->modified();
    gui->findWidget<MyGUI::Window>("w1")->setCaption(modified ? "Kafle tools \u2014 unsaved changes" : "Kafle tools");
    objectInfo->refresh();
    lightInfo->refresh();
}

void Interface::clickUndo(MyGUI::Widget*)
{
    if (worldEdits)
        worldEdits->undo();
}

void Interface::clickRedo(MyGUI::Widget*)
{
    if (worldEdits)
        worldEdits->redo();
}

void Interface::clickOverview(MyGUI::Widget*)
{
    overviewMap->toggle();
}

// Takes a world that must not be null, as it is used at once, while its edits and saver may be
// missing. The pager and player pointers are kept, so this has to be called again if the world
// ever replaces them.
void Interface::setWorld(EditorWorld* w)
{
    world = w;
    overviewMap->setWorld(w);
    objectInfo->setWorld(w);
    pager = w->pager();
    player = w->player();
    colourPanel->setScene(w->scene());
    if (w->edits())
        setWorldEdits(w->edits());
    if (w->saver())
        setWorldSaver(w->saver());
    // the bars were set before there was a brush to set
    MyGUI::ScrollBar* size = gui->findWidget<MyGUI::ScrollBar>(brushBarName(0, false));
    // Replaying the present position through the handler writes it into the new world's brush.
    // Reading the first sheet's bars is enough, because the handlers keep the other sheets at the
    // same position.
    brushSizeMoved(size, size->getScrollPosition());
    MyGUI::ScrollBar* height = gui->findWidget<MyGUI::ScrollBar>(brushBarName(0, true));
    brushHeightMoved(height, height->getScrollPosition());
}

void Interface::setWindowWidth(unsigned int width)
{
    // Keeps the text's left edge 200 pixels from the right side: a width of 1280 puts it at 1080.
    // The cast comes before the subtraction, so a width under 200 gives a small negative position
    // instead of a wrapped unsigned number.
    fpsText->setPosition(static_cast<int>(width) - 200, fpsText->getTop());
    MyGUI::MenuBar* bar = gui->findWidget<MyGUI::MenuBar>("pop");
    bar->setSize(static_cast<int>(width), bar->getHeight());
    // every window inside the view and below the menu bar, back at its own
    // place when there is room for it
    keepWindowsInView(gui);
}

void Interface::setFPS(std::string text)
{
    fpsText->setCaption(text);
}

void Interface::showCoordinates(Ogre::Vector3 position)
{
    locText->setCaption(coordinateText(position));
}

void Interface::clearCoordinates()
{
    locText->setCaption(coordinateText(std::nullopt));
}

// Chooses the inspector for a picked object. Its joint node decides first: a placed object gets
// objectInfo. Otherwise objectInfo is still used when the object is the world's current selection
// and more than one is selected, and whatever is left goes to lightInfo.
InfoWindow* Interface::selectWindow(PickedObject* object)
{
    PlacedNode* joint = PickedObject::getJointNode(object);
    if (joint != nullptr && joint->getTyp() == PlacedNode::TYPE_OBJECT)
        return objectInfo;
    // several selected: the group's controls, whatever the primary is
    if (world != nullptr && object != nullptr && object == world->selection() && world->selectedCount() > 1)
        return objectInfo;
    return lightInfo;
}

void Interface::selectionChanged()
{
    objectInfo->refresh();
}

float Interface::moveGrid() const
{
    return objectInfo->moveGrid();
}

void Interface::hideInspectors()
{
    for (const char* name : {"w3", "w4"})
        gui->findWidget<MyGUI::Window>(name)->setVisible(false);
}

// The one path for changing mode, taken by the mode buttons and, through tabSelected(), by the
// tabs. The buttons act as a radio group: all are turned white, then the sender green. The mode is
// set next and the matching sheet brought up last.
void Interface::clickMenu(MyGUI::Widget* sender)
{
    const std::string name = sender->getName();
    for (const char* button : {"button1", "button2", "button3", "button4"})
        gui->findWidget<MyGUI::Button>(button)->setColour(MyGUI::Colour::White);
    sender->setColour(MyGUI::Colour::Green);

    if (name == "button1")
    {
        // Layer 0 belongs to map editing. The paint layers start at 1, which is why the texture
        // branch sets layer 1 together with the combo box's entry 0.
        setLayer(0);
        setMode(EDIT_MAP);
        std::cout << "Edit map " << std::endl;
    }
    else if (name == "button2")
    {
        setMode(EDIT_TEXTURE);
        setLayer(1);
        gui->findWidget<MyGUI::ComboBox>("tb2/select")->setIndexSelected(0);
        std::cout << "Edit texture " << std::endl;
    }
    else if (name == "button3")
    {
        setMode(EDIT_OBJECTS);
        std::cout << "Edit objects " << std::endl;
    }
    else
    {
        setMode(EDIT_WALK);
        std::cout << "Walk " << std::endl;
        player->moveCamera();
    }
    // The sheet is derived from the mode the world reports after the change, not from the button,
    // so it follows the mode really in force.
    gui->findWidget<MyGUI::TabControl>("tabs")->setIndexSelected(sheetOfMode(world ? world->mode() : EDIT_NONE));
}

// Passes the tab on as a press of its mode button, so both ways of changing mode do the same work.
// A sheet without a button gives null and leaves the mode as it is.
void Interface::tabSelected(MyGUI::TabControl*, size_t index)
{
    const char* button = modeButtonOfSheet(index);
    if (button != nullptr)
        clickMenu(gui->findWidget<MyGUI::Button>(button));
}

void Interface::layerChosen(MyGUI::ComboBox*, size_t index)
{
    // Must come before the cast: ITEM_NONE is the largest size_t and would not give a usable
    // layer. For a real entry the layer is the index plus one, so index 2, the rock entry, selects
    // layer 3.
    if (index == MyGUI::ITEM_NONE)
        return;
    setLayer(static_cast<int>(index) + 1);
}

void Interface::setMode(EditMode mode)
{
    if (world)
        world->setMode(mode);
}

void Interface::setLayer(int layer)
{
    if (world)
        world->brush().layer = layer;
}

// The Map and Paint sheets show one brush: a bar moved on either sheet moves
// its twin, and both labels say what the next stroke uses. The Objects
// sheet's size bar (the scatter brush's disc) moves with them.
void Interface::brushSizeMoved(MyGUI::ScrollBar*, size_t position)
{
    // Position and size are the same number: position 12 is a brush of size 12. The position is
    // copied unchanged to all three bars, so they need the same scroll range in the layout.
    // Setting a bar from code raises no change event, so the handler does not call itself again.
    const long size = static_cast<long>(position);
    if (world)
        world->brush().size = size;
    for (int sheet : {0, 1, 2})
    {
        gui->findWidget<MyGUI::ScrollBar>(brushBarName(sheet, false))->setScrollPosition(position);
        gui->findWidget<MyGUI::TextBox>("label/size" + std::to_string(sheet))
            ->setCaption(sizeCaption(uint32_t(size)));
    }
}

void Interface::brushHeightMoved(MyGUI::ScrollBar* bar, size_t position)
{
    // The height depends on the position and on the range of the bar that moved. The twin receives
    // the raw position, so the two bars must have equal ranges, or the same position would stand
    // for different heights.
    const int height = brushHeightFromBar(position, bar->getScrollRange());
    if (world)
        world->brush().strength = height;
    for (int sheet : {0, 1})
    {
        gui->findWidget<MyGUI::ScrollBar>(brushBarName(sheet, true))->setScrollPosition(position);
        gui->findWidget<MyGUI::TextBox>("label/height" + std::to_string(sheet))
            ->setCaption(heightCaption(height));
    }
}

// Lists the object files of the chosen resource group: entry 0 is "Objects", entry 1 is
// "OtherObjects". The list is cleared first, so any other index, ITEM_NONE included, or a group
// that does not exist leaves it empty.
void Interface::objectGroupChosen(MyGUI::ComboBox*, size_t index)
{
    objectList->removeAllItems();
    const char* group = index == 0 ? "Objects" : (index == 1 ? "OtherObjects" : nullptr);
    if (group == nullptr)
        return;
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    // Ogre throws when asked to list a group it does not know, so a project without that group has
    // to be caught here.
    if (!groups.resourceGroupExists(group))
        return;
    Ogre::StringVectorPtr names = groups.listResourceNames(group, false);
    for (const std::string& name : *names)
    {
        // A resource group can hold files of any kind; only names that pass as object files are
        // offered for inserting.
        if (isObjectFileName(name))
            objectList->addItem(name);
    }
}

void Interface::insertObjectClicked(MyGUI::Widget*)
{
    // The test for no selection comes first, since a valid index is needed to read the name below.
    // A selection scrolled out of the visible list does not count either, so nothing is inserted
    // that the user cannot see chosen.
    if (objectList->getIndexSelected() == MyGUI::ITEM_NONE || !objectList->isItemSelectedVisible(true))
        return;
    const std::string fileName = objectList->getItemNameAt(objectList->getIndexSelected());
    // The new object goes where the pager's 3D pointer stands. The pager comes from setWorld(), so
    // a world must be set before objects are inserted.
    const Ogre::Vector3 at = pager->get3dPointer()->getPosition();
    // With edits present the insertion goes through them; otherwise the file is read straight into
    // the scene at the same spot.
    if (worldEdits != nullptr)
        worldEdits->insertObject(fileName, at);
    else
        world->reader()->parseDotNode(fileName, "General", world->scene(), at.x, at.y, at.z, nullptr, "");
}

// Keeps a saver it does not own and registers for its progress and its end. Both callbacks hold
// this Interface, so it must live for as long as the saver may call them. The saver must not be
// null.
void Interface::setWorldSaver(WorldSaver* worldSaver)
{
    saver = worldSaver;
    saver->setOnProgress(
        [this](int percent) { showNotice("Saving the world... " + std::to_string(percent) + " %"); });
    saver->setOnEnded([this](const WorldSaver::Result& result) { saveEnded(result); });
}

void Interface::saveWorldClicked(MyGUI::Widget*)
{
    if (saver != nullptr)
        saver->save();
}

// Builds the closing notice from the result. No failed files means success. Otherwise each file
// gets a line of its own, and asBefore picks the last sentence: with "a" and "b" failed and
// asBefore true, the text is the heading, a, b, and that the files are as they were.
void Interface::saveEnded(const WorldSaver::Result& result)
{
    std::string notice = "The world has been saved.";
    if (!result.failed.empty())
    {
        notice = "Could not save:";
        for (const std::string& file : result.failed)
            notice += "\n" + file;
        notice += result.asBefore ? "\nThe world's files are as they were."
                                  : "\nThe next start finishes or\nundoes this save.";
    }
    showNotice(notice);
}

// Shows a text in the notice window "w2", or keeps it for updateNotice() while something modal is
// up. There is room for one waiting text, and a later one replaces it, so after a save's progress
// messages only the newest is shown.
void Interface::showNotice(const std::string& text)
{
    // a notice over a modal question could not be closed: it waits
    if (MyGUI::InputManager::getInstance().isModalAny())
    {
        waitingNotice = text;
        return;
    }
    // Drops an older text that was still waiting; updateNotice() would otherwise put it over this
    // newer one.
    waitingNotice.clear();
    MyGUI::TextBox* textBox = gui->findWidget<MyGUI::TextBox>("w2/text");
    textBox->setCaption(text);
    MyGUI::Window* noticeWindow = gui->findWidget<MyGUI::Window>("w2");
    // Has to follow setCaption(), because the size is measured from the text the box holds now.
    fitNoticeToText(noticeWindow, textBox, gui->findWidget<MyGUI::Button>("w2/zamknij"));
    noticeWindow->setVisible(true);
    bringToFront(noticeWindow);
}

void Interface::fitNoticeToText(MyGUI::Window* window, MyGUI::TextBox* textBox, MyGUI::Button* ok)
{
    // The layout's size is the smallest; a longer text (the files of a failed
    // save, a reason) makes the window grow rather than be cut.
    const int minTextWidth = 284, minTextHeight = 64, gap = 10;
    const MyGUI::IntSize needed = textBox->getTextSize();
    // What the window's border and caption take up around its client area; it is added back when
    // the window is sized.
    const MyGUI::IntSize frame = window->getSize() - window->getClientCoord().size();
    const MyGUI::IntSize view = MyGUI::RenderManager::getInstance().getViewSize();
    // The text's width plus 4, at least 284 and at most what the view leaves after the frame and
    // 20 pixels. A text 400 wide in a view of 1280 with a frame of 16 gives min(404, 1244) = 404,
    // and a window 420 wide. The inner max keeps the upper limit from falling below 284 in a very
    // narrow view.
    const int width = std::min(std::max(minTextWidth, needed.width + 4), std::max(minTextWidth, view.width - frame.width - 20));
    const int height = std::max(minTextHeight, needed.height + 4);
    textBox->setSize(width, height);
    ok->setPosition((width - ok->getWidth()) / 2, height + gap);
    window->setSize(width + frame.width, height + gap + ok->getHeight() + 8 + frame.height);
}

// Keeps the notice and modal windows apart, and has to be called repeatedly to do so. When
// something modal appears over a visible notice, the text is put aside and the window hidden; once
// nothing is modal, a waiting text is shown again.
void Interface::updateNotice()
{
    MyGUI::Window* noticeWindow = gui->findWidget<MyGUI::Window>("w2");
    if (MyGUI::InputManager::getInstance().isModalAny())
    {
        if (noticeWindow->getVisible())
        {
            waitingNotice = gui->findWidget<MyGUI::TextBox>("w2/text")->getCaption().asUTF8();
            noticeWindow->setVisible(false);
        }
    }
    else if (!waitingNotice.empty())
    {
        const std::string text = waitingNotice;  // showNotice clears it
        showNotice(text);
    }
}

void Interface::closeToolsClicked(MyGUI::Widget*)
{
    // Closing the notice also drops a waiting text, which updateNotice() would otherwise bring up
    // right after it.
    waitingNotice.clear();
    gui->findWidget<MyGUI::Window>("w2")->setVisible(false);
}

namespace
{
// The menus of the menu bar that are dropped down.
std::vector<size_t> openMenus(MyGUI::MenuBar* bar)
{
    std::vector<size_t> open;
    for (size_t i = 0; i < bar->getItemCount(); ++i)
    {
        MyGUI::MenuControl* menu = bar->getItemChildAt(i);
        // An entry without a submenu has no child to look at, so null is passed over.
        if (menu != nullptr && menu->getVisible())
            open.push_back(i);
    }
    return open;
}

// A combo box's list is dropped down: the list, a popup child of the combo
// box, has the keyboard while it is down and closes when it loses it.
bool listDropped()
{
    MyGUI::Widget* focus = MyGUI::InputManager::getInstance().getKeyFocusWidget();
    return focus != nullptr && focus->getVisible() && focus->isType<MyGUI::ListBox>() &&
           focus->getParent() != nullptr && focus->getParent()->isType<MyGUI::ComboBox>();
}
}

// Closes one open thing for a press of Escape and returns which step was taken. The caller passes
// the parts only it knows about; those of the interface are filled in here, and escapeStep() picks
// one from the whole. Steps without a case below change nothing here, so the caller has to act on
// the returned value.
EscapeStep Interface::escape(OpenParts open)
{
    MyGUI::MenuBar* bar = gui->findWidget<MyGUI::MenuBar>("pop");
    open.menu = !openMenus(bar).empty();
    open.list = listDropped();
    open.notice = gui->findWidget<MyGUI::Window>("w2")->getVisible();
    open.picker = colourPanel->isVisible();
    open.inspector = gui->findWidget<MyGUI::Window>("w3")->getVisible() ||
                     gui->findWidget<MyGUI::Window>("w4")->getVisible();
    open.overview = overviewMap->isVisible();
    const EscapeStep step = escapeStep(open);
    switch (step)
    {
    case EscapeStep::CloseMenu:
        // openMenus() returns a list of indexes made beforehand, so hiding menus inside the loop
        // does not disturb it.
        for (size_t i : openMenus(bar))
        {
            bar->setItemChildVisibleAt(i, false);
            // at once, not at the end of a fade: the next Escape is the next thing's
            bar->getItemChildAt(i)->setVisible(false);
        }
        // the bar leaves its drop mode when it loses the keyboard
        MyGUI::InputManager::getInstance().resetKeyFocusWidget();
        break;
    case EscapeStep::CloseList:
    {
        // A dropped list closes when it loses the keyboard, but the first
        // loss after the click that dropped it counts as that click's own
        // while the cursor is over the box, and the list stays: it is given
        // the keyboard once more and loses it again.
        auto& input = MyGUI::InputManager::getInstance();
        // The list has to be remembered before the focus is reset, as the focus is the only way it
        // is found here.
        MyGUI::Widget* list = input.getKeyFocusWidget();
        input.resetKeyFocusWidget();
        if (list != nullptr && list->getVisible())
        {
            input.setKeyFocusWidget(list);
            input.resetKeyFocusWidget();
        }
        break;
    }
    case EscapeStep::CloseNotice:
        closeToolsClicked(nullptr);
        break;
    case EscapeStep::CancelPicker:
        colourPanel->cancelClicked(nullptr);
        break;
    case EscapeStep::CloseInspector:
        hideInspectors();
        break;
    case EscapeStep::CloseOverview:
        overviewMap->hide();
        break;
    default:
        break;
    }
    return step;
}

void Interface::pageBoxesClicked(MyGUI::Widget* sender)
{
    MyGUI::Button* button = sender->castType<MyGUI::Button>();
    // The button's selected state is the only memory of whether the boxes are shown: each click
    // flips it and passes the new value to the pager.
    const bool show = !button->getStateSelected();
    button->setStateSelected(show);
    pager->showPageBoxes(show);
}

void Interface::closeWindow(MyGUI::Window* window, const std::string&)
{
    window->setVisible(false);
}

void Interface::clickShowPanelColor(MyGUI::Widget*)
{
    // The panel is pointed at the ambient colour before it is shown, since it also serves lights
    // and could still be set to one. Without a world it is given a null scene.
    colourPanel->setAmbientColour(world ? world->scene() : nullptr);
    colourPanel->show();
}

} // namespace gui

} // namespace kafle
