#pragma once

#include <OgreVector.h>

#include <MyGUI.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "world/WorldWriter.h"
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

// The editor's main control surface: menu buttons choose the edit mode, the
// tool sheets set the brush, the texture layer and the object to insert, and
// the read-outs show frame statistics and coordinates. The layouts
// "main.layout" and "menubar.layout" must be loaded before construction.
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
    void setCORD(Ogre::Vector3 position);
    // The read-out when the cursor is over no ground.
    void clearCORD();
    // The inspector for the object's joint node: objects (type 1) or lights.
    InfoWindow* selectWindow(PickedObject* object);
    // Hides both inspectors: they open at one place, and one replaces the other.
    void hideInspectors();

    void clickMenu(MyGUI::Widget* sender);
    void saveWorldClicked(MyGUI::Widget* sender);
    // Starts saving the world (all three files or none) and shows the notice,
    // which follows the save's progress and then tells its result; `then`,
    // when given, learns whether everything was written. A save asked for
    // while one runs follows it. The world is copied on the first frame the
    // memory for the copy is ready (made on a worker; at once for a small
    // world). Always true: the save started or follows.
    bool saveWorld(std::function<void(bool)> then = {});
    // Once a frame: the running save's progress, or its end. Software
    // rendering takes every core, so the frame first gives the writer up to
    // `pauseSeconds` to get on (the window still answers every frame).
    void updateSave(double pauseSeconds = 0);
    // Waits for a running save and ends it (at quit).
    void finishSave();
    bool saving() const { return writer.busy() || preparing.valid(); }
    // A save under way will write the world as it is now: no edit came after
    // its copy was taken, or the copy is still to be taken.
    bool saveCoversWorld() const;
    // `then` learns whether the save under way (with the one asked for
    // meanwhile) wrote everything; without a save under way, the next one.
    void whenSaved(std::function<void(bool)> then) { afterSave.push_back(std::move(then)); }
    // The notice window with a message and its OK button. One dialog at a
    // time: while a modal question or dialog is open the notice waits, and is
    // shown once it has closed.
    void showNotice(const std::string& text);
    // Once a frame: a notice open when a modal question opens steps back
    // until it is answered; a waiting notice shows once none is open.
    void updateNotice();
    // Escape: fills in what of the interface is open (a dropped menu or
    // list, the notice, the colour picker, an inspector) and, when the
    // innermost open thing is one of these, closes it. Returns what Escape
    // does; the other steps are the caller's.
    EscapeStep escape(OpenParts open);
    // Called after every successful save (the recovery copy is then stale).
    void setOnSaved(std::function<void()> saved) { onSaved = std::move(saved); }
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
    WorldEdits* worldEdits = nullptr;
    std::function<void()> onSaved;

    void saveEnded(const std::vector<std::string>& failed);
    // Sizes the notice to its text, its OK button below it.
    static void fitNoticeToText(MyGUI::Window* window, MyGUI::TextBox* textBox, MyGUI::Button* ok);
    // Copies the world into the prepared snapshot, marks the history's state
    // as the one being saved and hands the snapshot to the writer. Waits for
    // the preparation when it is not done.
    void startWriting();
    WorldWriter writer;
    // The next save's snapshot, its buffers being made on a worker.
    std::future<std::unique_ptr<WorldSnapshot>> preparing;
    uint64_t savingState = 0;
    int shownPercent = -1;
    // how long the frame thread spent taking the last save's snapshot
    double snapshotSeconds = 0.0;
    std::vector<std::function<void(bool)>> afterSave;
    bool saveAgain = false;           // asked for while one ran
    std::string waitingNotice;        // shown once no modal window is open
};

} // namespace gui

} // namespace kafle
