#pragma once

#include <Ogre.h>
#include <OgreCameraMan.h>
#include <OgreWindowEventUtilities.h>

#include <OIS.h>

#include <future>
#include <string>
#include <vector>

#include "app/EditorInput.h"
#include "picking/MousePicking.h"
#include "terrain/LayerImage.h"
#include "terrain/WorldDescription.h"
#include "Kafle.h"

namespace MyGUI
{
class Gui;
class OgrePlatform;
}

namespace kafle
{

namespace gui
{
class BrushControls;
class ChoiceDialog;
class Interface;
class WorldFiles;
} // namespace gui
class BrushCursor;
class BrushOutline;
class LoadScreen;
class RecoveryKeeper;
class WorldSaver;
class SteadyCameraMan;
class WorldEdits;
class X11WindowEvents;

class TerrainPager;
class Player;
class PickedObject;

// The editor's application object: engine start-up and shutdown, the frame
// listener, the window-event listener and the input handlers.
class Application : public Ogre::FrameListener,
                        public OgreBites::WindowEventListener,
                        public OIS::KeyListener,
                        public OIS::MouseListener,
                        public MousePicking,
                        public EditorTarget
{
public:
    Application();
    virtual ~Application();

    bool frameRenderingQueued(const Ogre::FrameEvent& evt) override;

    virtual void go();

protected:
    virtual bool setup();
    virtual bool configure();
    virtual void chooseSceneManager();
    virtual void createCamera();
    virtual void createFrameListener();
    virtual void destroyScene();
    virtual void createViewports();
    virtual void setupResources();
    virtual void createScene();
    virtual void createResourceListener();
    virtual void loadResources();

    bool keyPressed(const OIS::KeyEvent& arg) override;
    bool keyReleased(const OIS::KeyEvent& arg) override;
    bool mouseMoved(const OIS::MouseEvent& arg) override;
    bool mousePressed(const OIS::MouseEvent& arg, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& arg, OIS::MouseButtonID id) override;

    void windowResized(Ogre::RenderWindow* rw) override;
    // A close request with unsaved changes asks first.
    bool windowClosing(Ogre::RenderWindow* rw) override;
    void windowClosed(Ogre::RenderWindow* rw) override;

    void createMyGUI();
    void createGameMap();

    // Left click away from the ground in edit-objects mode.
    void selectObjectUnderCursor(const OIS::MouseEvent& arg);
    // Right click on a selected object: its inspector window.
    void openInspector(PickedObject* object);
    // The one place the selection changes: only the selected object shows
    // its box.
    void setSelection(PickedObject* object);
    // A text field has the keyboard focus: keys are typing, not commands.
    bool textFieldHasFocus() const;
    // Runs the key's command; false when the key has none.
    bool runKeyCommand(const OIS::KeyEvent& arg);
    // An object leaves the scene: the selection and the windows let go.
    void objectLeaving(Ogre::SceneNode* node);
    // Undo and redo wait for the end of a drag under way.
    void requestUndo();
    void requestRedo();
    // Escape or a close request: ends at once when nothing is unsaved, when
    // a save under way ends if it writes everything, and asks "Save changes
    // before quitting?" otherwise.
    void requestQuit();
    // After the save a quit waited for: ends the editor when everything is
    // written; a failed save keeps it open, and an edit made meanwhile asks.
    void quitAfterSave(bool written);
    // Escape closes the innermost open thing, and only with none open quits.
    void escapePressed();
    // A modal question is open: the editor's keys and clicks wait.
    bool dialogOpen() const;
    // Key H: the menu bar "pop" and the window "w1" each swap visibility.
    void toggleGui();
    // Saves the window's picture as "screenshot_<date>_<time>_<ms>.jpg" in the
    // world folder, a complete file or none.
    void saveScreenshot();
    void showCoordinates(const Ogre::Vector3& position);
    void showStatistics(const std::string& text);

    Ogre::RenderWindow* window = nullptr;
    Ogre::String resourcesCfg;
    Ogre::String pluginsCfg;
    SteadyCameraMan* cameraMan = nullptr;
    OIS::InputManager* inputManager = nullptr;
    OIS::Mouse* mouse = nullptr;
    OIS::Keyboard* keyboard = nullptr;
    Ogre::SceneNode* tilesNode = nullptr;
    TerrainPager* pager = nullptr;
    bool shutDown = false;
    MyGUI::Gui* gui = nullptr;
    MyGUI::OgrePlatform* platform = nullptr;
    Ogre::Root* root = nullptr;
    float fpsTimer = 0.0f;
    gui::Interface* editorInterface = nullptr;
    gui::BrushControls* brushControls = nullptr;
    gui::WorldFiles* worldFiles = nullptr;
    Player* player = nullptr;
    LoadScreen* loadScreen = nullptr;

    // EditorTarget: what the mouse dispatch asks of the world.
    bool groundUnder(int x, int y, Ogre::Vector3& point) override;
    bool groundFirstUnder(int x, int y, Ogre::Vector3& point) override;
    void walkTo(const Ogre::Vector3& point) override;
    void stampBrush(const Ogre::Vector3& point) override;
    void placePointer(const Ogre::Vector3& point) override;
    void selectUnder(int x, int y) override;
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
    // Undo and redo asked for during a drag or stroke, done at its end.
    void runPendingUndo();

private:
    // An OIS event at a window pixel, for the picking calls.
    OIS::MouseEvent eventAt(int x, int y);
    PointerEvent pointerEvent(const OIS::MouseEvent& arg) const;
    HeldKeys heldKeys() const;

    // The log is created before the root so that it does not echo to standard
    // output, which carries the editor's own lines; deleted after the root.
    Ogre::LogManager* logManager = nullptr;
    // Longest wait a frame gives a running save (seconds).
    static constexpr double SAVE_FRAME_PAUSE = 0.4;
    // Size of the heightmap and layer image; 1000 x 1000 unless Media/world.cfg says otherwise
    WorldDescription world;
    // The layer image, read on a worker from the moment the resource
    // locations are known until the map is made: a big world's image takes
    // seconds to decode, and the window, resources and GUI are made meanwhile.
    std::future<LayerImage::Decoded> layersAhead;
    X11WindowEvents* windowEvents = nullptr;
    EditorInput* editorInput = nullptr;
    int lastMode = 0;
    WorldEdits* worldEdits = nullptr;
    OIS::MouseState pickState;
    RecoveryKeeper* recoveryKeeper = nullptr;
    // Save world, Save and quit: the one save path
    WorldSaver* worldSaver = nullptr;
    // What the start found of a save cut short by a crash, shown once the
    // GUI is up; empty when there was none.
    std::string interruptedSave;
    gui::ChoiceDialog* quitDialog = nullptr;
    BrushOutline* brushOutline = nullptr;
    BrushCursor* brushCursor = nullptr;
    // The outline under the cursor and the coordinate read-out, each frame.
    void showCursor();
    // The node a drag moves and where it stood at the press.
    Ogre::String dragNode;
    Ogre::Vector3 dragStart;
    std::vector<bool> pendingUndo;  // true: redo
};

} // namespace kafle
