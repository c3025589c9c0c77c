#pragma once

#include <Ogre.h>
#include <OgreCameraMan.h>
#include <OgreWindowEventUtilities.h>

#include <OIS.h>

#include <string>

#include "picking/MouseActions.h"

namespace MyGUI
{
class Gui;
class OgrePlatform;
}
namespace Gui
{
class Interface;
}
class LoadScreen;
class X11WindowEvents;

namespace Ogre
{
class Stronicowanie;
class Player;
class MyMovableObject;

// The editor's application object: engine start-up and shutdown, the frame
// listener, the window-event listener and the input handlers.
class BaseApplication : public Ogre::FrameListener,
                        public OgreBites::WindowEventListener,
                        public OIS::KeyListener,
                        public OIS::MouseListener,
                        public Ogre::MouseActions
{
public:
    BaseApplication();
    virtual ~BaseApplication();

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
    void windowClosed(Ogre::RenderWindow* rw) override;

    void createMyGUI();
    void createGameMap();

    // Left click away from the ground in edit-objects mode.
    void selectObjectUnderCursor(const OIS::MouseEvent& arg);
    // Right click on a selected object: its inspector window.
    void openInspector(Ogre::MyMovableObject* object);
    // Key H: the menu bar "pop" and the window "w1" each swap visibility.
    void toggleGui();
    void showCoordinates(const Ogre::Vector3& position);
    void showStatistics(const std::string& text);

    Ogre::RenderWindow* window = nullptr;
    Ogre::String resourcesCfg;
    Ogre::String pluginsCfg;
    OgreBites::CameraMan* cameraMan = nullptr;
    OIS::InputManager* inputManager = nullptr;
    OIS::Mouse* mouse = nullptr;
    OIS::Keyboard* keyboard = nullptr;
    Ogre::SceneNode* tilesNode = nullptr;
    Ogre::Stronicowanie* pager = nullptr;
    bool shutDown = false;
    MyGUI::Gui* gui = nullptr;
    MyGUI::OgrePlatform* platform = nullptr;
    Ogre::Root* root = nullptr;
    float fpsTimer = 0.0f;
    Gui::Interface* editorInterface = nullptr;
    Ogre::Player* player = nullptr;
    LoadScreen* loadScreen = nullptr;

private:
    // The log is created before the root so that it does not echo to standard
    // output, which carries the editor's own lines; deleted after the root.
    Ogre::LogManager* logManager = nullptr;
    X11WindowEvents* windowEvents = nullptr;
    std::string currentPointer;
};

} // namespace Ogre
