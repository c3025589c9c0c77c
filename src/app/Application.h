#pragma once

#include <Ogre.h>
#include <OgreWindowEventUtilities.h>

#include <OIS.h>

#include <future>
#include <string>

#include "app/FrameCounter.h"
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
class ScatterControls;
class Interface;
class SelectionRectangle;
class WorldFiles;
} // namespace gui
class BrushCursor;
class BrushOutline;
class EditorActions;
class EditorInput;
class EditorWorld;
class InputRouting;
class LoadScreen;
class QuitFlow;
class RecoveryKeeper;
class SteadyCameraMan;
class X11WindowEvents;

// The editor's application object: engine start-up and shutdown, the world
// and the windows wired together, and the frame loop. Input goes through
// InputRouting, the world's edits through EditorActions, the end through
// QuitFlow.
class Application : public Ogre::FrameListener, public OgreBites::WindowEventListener
{
public:
    Application();
    virtual ~Application();

    bool frameRenderingQueued(const Ogre::FrameEvent& evt) override;

    void go();

private:
    bool setup();
    bool configure();
    void chooseSceneManager();
    void createCamera();
    void createFrameListener();
    void createViewports();
    void createScene();
    void loadResources();
    void createMyGUI();

    void windowResized(Ogre::RenderWindow* rw) override;
    // A close request with unsaved changes asks first.
    bool windowClosing(Ogre::RenderWindow* rw) override;
    void windowClosed(Ogre::RenderWindow* rw) override;

    // The outline under the cursor and the coordinate read-out, each frame.
    void showCursor();

    Ogre::Root* root = nullptr;
    // The log is created before the root so that it does not echo to standard
    // output, which carries the editor's own lines; deleted after the root.
    Ogre::LogManager* logManager = nullptr;
    Ogre::RenderWindow* window = nullptr;
    Ogre::SceneManager* sceneManager = nullptr;
    Ogre::Camera* camera = nullptr;
    Ogre::String resourcesCfg;
    Ogre::String pluginsCfg;
    SteadyCameraMan* cameraMan = nullptr;
    OIS::InputManager* inputManager = nullptr;
    OIS::Mouse* mouse = nullptr;
    OIS::Keyboard* keyboard = nullptr;
    X11WindowEvents* windowEvents = nullptr;
    MyGUI::Gui* gui = nullptr;
    MyGUI::OgrePlatform* platform = nullptr;
    LoadScreen* loadScreen = nullptr;

    // Size of the heightmap and layer image; 1000 x 1000 unless Media/world.cfg says otherwise
    WorldDescription description;
    EditorWorld* world = nullptr;
    // The layer image, read on a worker from the moment the resource
    // locations are known until the map is made: a big world's image takes
    // seconds to decode, and the window, resources and GUI are made meanwhile.
    std::future<LayerImage::Decoded> layersAhead;
    // What the start found of a save cut short by a crash, shown once the
    // GUI is up; empty when there was none.
    std::string interruptedSave;

    gui::Interface* editorInterface = nullptr;
    gui::BrushControls* brushControls = nullptr;
    gui::ScatterControls* scatterControls = nullptr;
    gui::WorldFiles* worldFiles = nullptr;
    BrushOutline* brushOutline = nullptr;
    BrushCursor* brushCursor = nullptr;
    RecoveryKeeper* recoveryKeeper = nullptr;
    EditorActions* actions = nullptr;
    gui::SelectionRectangle* selectionRectangle = nullptr;
    EditorInput* editorInput = nullptr;
    QuitFlow* quit = nullptr;
    InputRouting* routing = nullptr;

    // Longest wait a frame gives a running save (seconds).
    static constexpr double SAVE_FRAME_PAUSE = 0.4;
    float fpsTimer = 0.0f;
    int lastMode = 0;
    FrameCounter frameCounter;  // for programs that drive the editor from outside
};

} // namespace kafle
