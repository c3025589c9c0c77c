#pragma once

#include <OgreVector.h>

#include <MyGUI.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/WorldSaver.h"
#include "gui/DialogRules.h"
#include "world/EditMode.h"
#include "Kafle.h"

namespace Ogre
{
class SceneNode;
}

namespace kafle
{

class EditorWorld;
class WorldEdits;
class TerrainPager;
class Player;
class PickedObject;

namespace gui
{
class ColourPanel;
class ObjectInfo;
class LightInfo;
class InfoWindow;
class OverviewMap;

// The editor's main control surface: menu buttons choose the edit mode, the
// tool sheets set the brush, the texture layer and the object to insert, and
// the read-outs show frame statistics and coordinates. The layouts
// "main.layout", "menubar.layout" and "overview.layout" must be loaded
// before construction.
class Interface
{
public:
    explicit Interface(MyGUI::Gui* gui);
    // The picker and the inspectors live until the process ends.
    ~Interface() {}

    // The world the windows edit: its pager, player, edit path, mode and
    // brush. The brush takes the bars' size and height.
    void setWorld(EditorWorld* world);
    // Every edit the windows make goes through these, as a step of the edit
    // history; the Edit menu follows the history.
    void setWorldEdits(WorldEdits* edits);
    // An object leaves the scene: the inspectors and the colour picker let go.
    void objectLeaving(Ogre::SceneNode* node);
    // After a change of the history: the Edit menu's entries and the open
    // windows' values.
    void historyChanged();
    // Lays the menu bar and the statistics text out for a window this wide.
    void setWindowWidth(unsigned int width);
    void setFPS(std::string text);
    void showCoordinates(Ogre::Vector3 position);
    // The read-out when the cursor is over no ground.
    void clearCoordinates();
    // The inspector for the object's joint node: objects (type 1) or lights;
    // the object inspector for the primary of several selected.
    InfoWindow* selectWindow(PickedObject* object);
    // Hides both inspectors: they open at one place, and one replaces the other.
    void hideInspectors();
    // The selection changed (a Shift+click, a rectangle, a paste): an open
    // inspector shows what is selected now.
    void selectionChanged();
    // The grid a drag of the selection snaps to (0: none), from the object
    // inspector's "Snap moves".
    float moveGrid() const;

    void clickMenu(MyGUI::Widget* sender);
    // Save world starts a save through the saver; the notice follows every
    // save of it, its progress and then its result.
    void setWorldSaver(WorldSaver* saver);
    void saveWorldClicked(MyGUI::Widget* sender);
    // The notice window with a message and its OK button. One dialog at a
    // time: while a modal question or dialog is open the notice waits, and is
    // shown once it has closed.
    void showNotice(const std::string& text);
    // Once a frame: a notice open when a modal question opens steps back
    // until it is answered; a waiting notice shows once none is open.
    void updateNotice();
    // Escape: fills in what of the interface is open (a dropped menu or
    // list, the notice, the colour picker, an inspector, the overview map)
    // and, when the
    // innermost open thing is one of these, closes it. Returns what Escape
    // does; the other steps are the caller's.
    EscapeStep escape(OpenParts open);
    void pageBoxesClicked(MyGUI::Widget* sender);
    void closeToolsClicked(MyGUI::Widget* sender);
    void insertObjectClicked(MyGUI::Widget* sender);
    void clickShowPanelColor(MyGUI::Widget* sender);
    void brushSizeMoved(MyGUI::ScrollBar* bar, size_t position);
    void brushHeightMoved(MyGUI::ScrollBar* bar, size_t position);
    void layerChosen(MyGUI::ComboBox* combo, size_t index);
    // The world's edit mode and the brush's layer, once there is a world.
    void setMode(EditMode mode);
    void setLayer(int layer);
    void objectGroupChosen(MyGUI::ComboBox* combo, size_t index);
    void tabSelected(MyGUI::TabControl* tabs, size_t index);
    void closeWindow(MyGUI::Window* window, const std::string& buttonName);
    void clickUndo(MyGUI::Widget* sender);
    void clickRedo(MyGUI::Widget* sender);
    void clickOverview(MyGUI::Widget* sender);
    // The overview map (World menu, key M).
    OverviewMap* overview() const { return overviewMap; }

private:
    MyGUI::Gui* gui = nullptr;
    EditorWorld* world = nullptr;
    TerrainPager* pager = nullptr;
    MyGUI::TextBox* fpsText = nullptr;
    MyGUI::TextBox* locText = nullptr;
    Player* player = nullptr;
    MyGUI::ListBox* objectList = nullptr;
    ColourPanel* colourPanel = nullptr;
    ObjectInfo* objectInfo = nullptr;
    LightInfo* lightInfo = nullptr;
    OverviewMap* overviewMap = nullptr;
    WorldEdits* worldEdits = nullptr;
    WorldSaver* saver = nullptr;

    // The save's result as the notice says it.
    void saveEnded(const WorldSaver::Result& result);
    // Sizes the notice to its text, its OK button below it.
    static void fitNoticeToText(MyGUI::Window* window, MyGUI::TextBox* textBox, MyGUI::Button* ok);
    std::string waitingNotice;        // shown once no modal window is open
};

} // namespace gui

} // namespace kafle
