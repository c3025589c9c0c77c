/*
 * Runs the editor from start-up to shutdown: go() has setup() build the engine, window, scene, GUI
 * and map in a fixed order, then hands the thread to the engine's render loop. From there
 * frameRenderingQueued pumps window events and captures input, and the captures call the key and
 * mouse handlers. These pass the event to the GUI first, then act on the scene by edit mode. The
 * mode, selection, brush and last mouse position live in the shared DataConnectSing data, where
 * set-up also puts the camera, scene manager and pager.
 */
#include "BaseApplication.h"

#include <MyGUI.h>
#include <MyGUI_OgrePlatform.h>
#include <OgreBitesConfigDialog.h>

#include "DataConnectSing.h"
#include "ExceptionText.h"
#include "LoadScreen.h"
#include "OisToBites.h"
#include "ResourceLocations.h"
#include "Gui/InfoWindow.h"
#include "Gui/Interface.h"
#include "characters/Player.h"
#include "scene/DotSceneLoader.h"
#include "scene/DotSceneSaver.h"
#include "scene/MyMovableObject.h"
#include "scene/MySceneNode.h"
#include "terrain/Stronicowanie.h"
#include "platform/DisplayCheck.h"
#include "platform/X11WindowEvents.h"

namespace Ogre
{

BaseApplication::BaseApplication() = default;

// Tears down in reverse order of dependence. Set-up can stop partway, for example when the
// configuration dialog is cancelled, so the parts that need a call before their delete are tested
// for null first.
BaseApplication::~BaseApplication()
{
    delete cameraMan;
    delete windowEvents;
    if (window)
        OgreBites::WindowEventUtilities::removeWindowEventListener(window, this);
    // Reuses the close handler to release the input devices. It has already run if the user closed
    // the window, and inputManager is null then, so nothing is destroyed twice.
    if (inputManager)
        windowClosed(window);
    // The GUI must not outlive the engine it draws with.
    if (gui)
    {
        gui->shutdown();
        delete gui;
    }
    if (platform)
    {
        platform->shutdown();
        delete platform;
    }
    // The log manager was made before the root and is not owned by it. It goes last because the
    // root still writes to the log while it shuts down.
    delete root;
    delete logManager;
}

// Returns without rendering when setup() reports false; failures raised as exceptions pass through
// to the caller. startRendering blocks until a frame listener returns false.
void BaseApplication::go()
{
    resourcesCfg = "resources.cfg";
    pluginsCfg = "plugins.cfg";
    if (!setup())
        return;
    root->startRendering();
    destroyScene();
}

// The order of the steps matters: the camera needs the scene manager, the viewport needs window
// and camera, the map reads the ambient light set by createScene, and createFrameListener hands
// over the pager and player made by createGameMap. The GUI comes before the map so that the load
// screen is visible while the map loads.
bool BaseApplication::setup()
{
    // Made ahead of the root, which then uses this log manager instead of creating its own, so a
    // log exists before the display is checked.
    logManager = new Ogre::LogManager();
    logManager->createLog("Ogre.log", true, false, false);
    // The render system's plug-in needs the display while the root loads it;
    // its own failure there cannot be reported safely (see displayProblem).
    const std::string problem = displayProblem();
    if (!problem.empty())
        OGRE_EXCEPT(Exception::ERR_RENDERINGAPI_ERROR, problem, "BaseApplication::setup");
    root = new Ogre::Root(pluginsCfg, "ogre.cfg", "Ogre.log");
    setupResources();
    if (!configure())
        return false;
    chooseSceneManager();
    createCamera();
    createViewports();
    loadResources();
    createScene();
    createMyGUI();
    createGameMap();
    createFrameListener();
    return true;
}

bool BaseApplication::configure()
{
    // A usable saved configuration starts the editor directly; otherwise the
    // engine's dialog asks. Remove ogre.cfg to get the dialog back.
    bool ready = false;
    try
    {
        // The tests run left to right: without a saved configuration or a render system the last
        // one is not reached, so no null render system is asked to validate. An empty validation
        // text means that the options are accepted.
        ready = root->restoreConfig() && root->getRenderSystem() &&
                root->getRenderSystem()->validateConfigOptions().empty();
    }
    catch (Exception& e)
    {
        // An option this render system does not know: ask instead of failing.
        LogManager::getSingleton().logMessage("ogre.cfg not usable: " + e.getDescription());
    }
    // The dialog opens only when the saved configuration was not usable. Cancelling it returns
    // false, which setup() and go() turn into a quiet exit before any window is made.
    if (!ready && !root->showConfigDialog(OgreBites::getNativeConfigDialog()))
        return false;
    window = root->initialise(true, "OGRE Render Window");
    return true;
}

void BaseApplication::chooseSceneManager()
{
    LogManager::getSingleton().logMessage("*** CHOICE SCENEMANAGER ***");
    sceneManager = root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "test");
}

void BaseApplication::createCamera()
{
    LogManager::getSingleton().logMessage("*** CREATE CMERA ***");
    camera = sceneManager->createCamera("FirstCamera");
    // The camera hangs on its own node: the controller moves nodes, and every
    // camera position of the editor applies to that node.
    SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("FirstCameraNode");
    node->attachObject(camera);
    // The position has to be set before lookAt, which works out the direction from where the node
    // stands at that moment.
    node->setPosition(500, 500, 500);
    node->lookAt(Vector3(0, 0, 0), Node::TS_WORLD);
    camera->setNearClipDistance(25);
    camera->setFarClipDistance(5000);
    cameraMan = new OgreBites::CameraMan(node);
    cameraMan->setStyle(OgreBites::CS_FREELOOK);
    cameraMan->setTopSpeed(150);
}

// Last step of set-up. The layouts are loaded first because the lines below look up their widgets
// by name.
void BaseApplication::createFrameListener()
{
    MyGUI::PointerManager::getInstance().setVisible(true);
    auto& layouts = MyGUI::LayoutManager::getInstance();
    for (const char* layout : {"main.layout", "menubar.layout", "objectinfo.layout", "lightinfo.layout"})
        layouts.loadLayout(layout, "", nullptr);
    editorInterface = new Gui::Interface(gui);
    editorInterface->setStronicowanie(pager);
    editorInterface->setWindowWidth(window->getWidth());
    editorInterface->setPlayer(player);
    editorInterface->clickMenu(gui->findWidget<MyGUI::Button>("button4"));
    loadScreen->hide();
    // Registered only now because frameRenderingQueued uses the pager, the player and the
    // interface. Registered earlier, it would already run during the frame that createMyGUI
    // renders for the load screen, when none of them exist.
    root->addFrameListener(this);
    // Window tests wait for this line before they send input.
    LogManager::getSingleton().logMessage("*** Editor ready ***");
}

void BaseApplication::destroyScene()
{
}

void BaseApplication::createViewports()
{
    LogManager::getSingleton().logMessage("*** CREATE VIEWPORT ***");
    Viewport* vp = window->addViewport(camera, 0);
    CompositorManager::getSingleton().addCompositor(vp, "blur");
    CompositorManager::getSingleton().setCompositorEnabled(vp, "blur", true);
    vp->setBackgroundColour(ColourValue(0, 0, 0, 1));
    // Both sizes are cast before dividing, since whole-number division would drop the fraction:
    // 1280 by 720 gives about 1.78 here, but 1 as integers.
    camera->setAspectRatio(Real(vp->getActualWidth()) / Real(vp->getActualHeight()));
}

void BaseApplication::setupResources()
{
    addResourceLocations(resourcesCfg);
}

void BaseApplication::createScene()
{
    sceneManager->setShadowTechnique(SHADOWTYPE_TEXTURE_MODULATIVE);
    // Modulative shadows multiply what is already drawn by this colour, so a shaded pixel of
    // brightness 0.8 ends up at 0.4.
    sceneManager->setShadowColour(ColourValue(0.5, 0.5, 0.5, 1));
    sceneManager->setShadowTextureSize(2048);
    sceneManager->setShadowTextureCount(1);
    sceneManager->setShadowTextureSelfShadow(false);
    sceneManager->setAmbientLight(ColourValue(0.3, 0.3, 0.3, 1));
    // The handlers and other users of the shared data find the camera and scene manager here, so
    // this has to happen before the map and scene file are loaded.
    DataConnectSing::getSingleton()->data->camera = camera;
    DataConnectSing::getSingleton()->data->sceneManager = sceneManager;
}

void BaseApplication::createResourceListener()
{
}

void BaseApplication::loadResources()
{
    LogManager::getSingleton().logMessage("*** LOAD RESORCES ***");
    ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    TextureManager::getSingleton().setDefaultNumMipmaps(5);
}

void BaseApplication::createMyGUI()
{
    LogManager::getSingleton().logMessage("*** Initializing GUI ***");
    size_t handle = 0;
    window->getCustomAttribute("WINDOW", &handle);
    OIS::ParamList params;
    // OIS takes its parameters as text, so the native window handle is passed as a decimal number.
    params.insert(std::make_pair(std::string("WINDOW"), std::to_string(handle)));
    // Leave the desktop's pointer and keyboard free (a grabbed pointer traps
    // the user on Linux) and hide the system cursor under the GUI's own.
    params.insert(std::make_pair(std::string("x11_mouse_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_mouse_hide"), std::string("true")));
    inputManager = OIS::InputManager::createInputSystem(params);
    // The true asks for buffered input: events are then delivered through the callbacks set below,
    // during the capture calls in frameRenderingQueued.
    keyboard = static_cast<OIS::Keyboard*>(inputManager->createInputObject(OIS::OISKeyboard, true));
    mouse = static_cast<OIS::Mouse*>(inputManager->createInputObject(OIS::OISMouse, true));
    keyboard->setTextTranslation(OIS::Keyboard::Unicode);
    // Ungrabbed, OIS only adds motion deltas to a start position that is off
    // by its 6-pixel warp margin; starting from there makes positions exact.
    OIS::MouseState& ms = const_cast<OIS::MouseState&>(mouse->getMouseState());
    ms.X.abs = 6;
    ms.Y.abs = 6;
    mouse->setEventCallback(this);
    keyboard->setEventCallback(this);
    // No resize event has arrived yet, so the handler is called by hand to give OIS the window
    // size. It writes to the mouse state, so the mouse must exist by now.
    windowResized(window);
    OgreBites::WindowEventUtilities::addWindowEventListener(window, this);
    windowEvents = new X11WindowEvents(window, this);

    platform = new MyGUI::OgrePlatform();
    // Standard output carries the editor's own lines; the GUI logs to its file.
    MyGUI::LogManager::getInstance().setSTDOutputEnabled(false);
    platform->initialise(window, sceneManager, ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, "MyGUI.log");
    // The GUI library only logs a missing core file and then fails later on an
    // unrelated widget; name the real problem instead.
    if (!MyGUI::DataManager::getInstance().isDataExist("MyGUI_Core.xml"))
        OGRE_EXCEPT(Exception::ERR_FILE_NOT_FOUND,
                    "MyGUI_Core.xml not found in resource group " + ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME,
                    "BaseApplication::createMyGUI");
    gui = new MyGUI::Gui();
    gui->initialise("MyGUI_Core.xml");
    MyGUI::LayoutManager::getInstance().loadLayout("loading.layout", "", nullptr);
    loadScreen = new LoadScreen(gui->findWidget<MyGUI::ImageBox>("loading"));
    MyGUI::LayerManager::getInstance().resizeView(MyGUI::RenderManager::getInstance().getViewSize());
    loadScreen->show();
    // The render loop has not started, so the load screen is drawn by hand. The picture then stays
    // up while createGameMap blocks the thread, until createFrameListener hides it.
    root->renderOneFrame();
    window->update(true);
}

void BaseApplication::createGameMap()
{
    LogManager::getSingleton().logMessage("*** Create Game Map ***");
    DataConnector* reg = DataConnectSing::getSingleton()->data;
    tilesNode = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle", Vector3::ZERO, Quaternion::IDENTITY);
    pager = new Stronicowanie(tilesNode);
    pager->setAmbient(sceneManager->getAmbientLight());
    pager->loadTerrain("mapa.bin", 1000, 1000);
    pager->loadLayers("terrain.png");
    pager->creat3dPointer();
    reg->pager = pager;

    DotSceneLoader* loader = new DotSceneLoader();
    loader->parseDotScene("scene.xml", "General", sceneManager, nullptr, "");
    reg->sceneLoader = loader;
    reg->sceneSaver = new DotSceneSaver(sceneManager);

    player = new Player(tilesNode);
    player->preparePlayerNode();
    player->setStartPosition(Vector3(100, 0, 350));
    // Gives the pager its first position while the load screen is still up. frameRenderingQueued
    // repeats this call during the run with the player's or the camera's position.
    pager->dodajStrone(player->getPlayerPosition());
}

void BaseApplication::openInspector(MyMovableObject* object)
{
    // A null result means there is no window for this object, and the request is dropped.
    Gui::InfoWindow* inspector = editorInterface->selectWindow(object);
    if (!inspector)
        return;
    inspector->setObject(object);
    inspector->showWindow();
}

// Flips each widget on its own rather than setting a common state: if one is shown and the other
// hidden, they swap.
void BaseApplication::toggleGui()
{
    for (const char* name : {"pop", "w1"})
    {
        MyGUI::Widget* w = gui->findWidget<MyGUI::Widget>(name);
        w->setVisible(!w->getVisible());
    }
}

void BaseApplication::showCoordinates(const Vector3& position)
{
    editorInterface->setCORD(position);
}

void BaseApplication::showStatistics(const std::string& text)
{
    editorInterface->setFPS(text);
}

// Called by the engine for each frame; returning false ends startRendering and with it go().
bool BaseApplication::frameRenderingQueued(const FrameEvent& evt)
{
    // X11 delivers window events (resize, close) only through a pump.
    windowEvents->pump();
    // Must stay between the pump and the captures. The pump can deliver a close event, whose
    // handler destroys the keyboard and mouse, and capturing from them afterwards would use freed
    // objects.
    if (window->isClosed())
        return false;
    if (shutDown)
        return false;
    cameraMan->frameRendered(evt);
    keyboard->capture();
    mouse->capture();

    SceneNode* pointer = pager->get3dPointer();
    if (DataConnectSing::getSingleton()->data->editMode == EDIT_WALK)
    {
        pager->dodajStrone(player->getPlayerPosition());
        showCoordinates(player->getPlayerPosition());
    }
    else
    {
        // The camera sits on a node that the controller moves, so its own position is only local;
        // the derived one is its place in the world.
        pager->dodajStrone(camera->getDerivedPosition());
        showCoordinates(pointer->getPosition());
    }

    // The frame time is added after this test, so the text changes on the first frame that finds
    // more than two seconds gathered. With frames of 0.5 s, a total of exactly 2.0 does not pass,
    // and the next update comes after five frames, at 2.5 s.
    if (fpsTimer > 2.0f)
    {
        fpsTimer = 0;
        const RenderTarget::FrameStats& stats = window->getStatistics();
        showStatistics("FPS: " + StringConverter::toString(stats.avgFPS, 6) + " Tri: " +
                       StringConverter::toString(stats.triangleCount));
    }
    fpsTimer += evt.timeSinceLastFrame;
    return true;
}

bool BaseApplication::keyPressed(const OIS::KeyEvent& arg)
{
    auto& input = MyGUI::InputManager::getInstance();
    // The key goes in without a character first. injectMouseMove is called for its result, true
    // while the pointer is over the GUI, and only then is the key sent with its text.
    input.injectKeyPress(MyGUI::KeyCode::Enum(arg.key), 0);
    const OIS::MouseState& ms = mouse->getMouseState();
    if (input.injectMouseMove(ms.X.abs, ms.Y.abs, ms.Z.abs))
        input.injectKeyPress(MyGUI::KeyCode::Enum(arg.key), arg.text);

    DataConnector* reg = DataConnectSing::getSingleton()->data;
    switch (arg.key)
    {
    case OIS::KC_ESCAPE:
        // Only sets a flag; the loop ends when the next frameRenderingQueued sees it, so nothing
        // is torn down inside an input callback.
        shutDown = true;
        break;
    case OIS::KC_C:
        reg->selectedObject = nullptr;
        break;
    case OIS::KC_H:
        toggleGui();
        break;
    case OIS::KC_I:
        if (reg->selectedObject)
            MyMovableObject::engineObject(reg->selectedObject)->getParentSceneNode()->setPosition(
                pager->get3dPointer()->getPosition());
        break;
    case OIS::KC_R:
        switch (camera->getPolygonMode())
        {
        case PM_SOLID: camera->setPolygonMode(PM_WIREFRAME); break;
        case PM_WIREFRAME: camera->setPolygonMode(PM_POINTS); break;
        default: camera->setPolygonMode(PM_SOLID); break;
        }
        break;
    case OIS::KC_SYSRQ:
        window->writeContentsToTimestampedFile("screenshot", ".jpg");
        break;
    default:
        break;
    }

    // Relies on the order of the mode values: modes above EDIT_WALK let the keys move the free
    // camera, while in walk mode they do not reach it. keyReleased and mouseMoved use the same
    // comparison.
    if (DataConnectSing::getSingleton()->data->editMode > EDIT_WALK)
        cameraMan->keyPressed(toBitesKeyEvent(arg, true));
    return true;
}

bool BaseApplication::keyReleased(const OIS::KeyEvent& arg)
{
    auto& input = MyGUI::InputManager::getInstance();
    input.injectKeyRelease(MyGUI::KeyCode::Enum(arg.key));
    const OIS::MouseState& ms = mouse->getMouseState();
    if (input.injectMouseMove(ms.X.abs, ms.Y.abs, ms.Z.abs))
        input.injectKeyRelease(MyGUI::KeyCode::Enum(arg.key));
    if (DataConnectSing::getSingleton()->data->editMode > EDIT_WALK)
        cameraMan->keyReleased(toBitesKeyEvent(arg, false));
    return true;
}

bool BaseApplication::mouseMoved(const OIS::MouseEvent& arg)
{
    // Motion that the GUI takes stops here, so neither the camera nor a selected object moves
    // while the pointer is over a widget.
    if (MyGUI::InputManager::getInstance().injectMouseMove(arg.state.X.abs, arg.state.Y.abs, arg.state.Z.abs))
        return true;
    bool modifier = keyboard->isKeyDown(OIS::KC_LCONTROL) || keyboard->isKeyDown(OIS::KC_Y) ||
                    keyboard->isKeyDown(OIS::KC_X);
    int mode = DataConnectSing::getSingleton()->data->editMode;
    // The modifiers work in opposite ways: in walk mode one must be held to turn the camera, in
    // the other modes holding one keeps the camera still. Holding Ctrl in object mode thus lets a
    // dragged object follow the ground under a fixed view.
    if ((modifier && mode == EDIT_WALK) || (!modifier && mode > EDIT_WALK))
        cameraMan->mouseMoved(toBitesMotion(arg));

    DataConnector* reg = DataConnectSing::getSingleton()->data;
    bool leftHeld = arg.state.buttonDown(OIS::MB_Left);
    if (leftHeld && mode == EDIT_OBJECTS && reg->selectedObject)
    {
        SceneNode* joint = MyMovableObject::getJointNode(reg->selectedObject);
        Vector3 pos = joint->getPosition();
        if (keyboard->isKeyDown(OIS::KC_X))
        {
            // One pixel moves the object one world unit. With lastMouseX 400, a mouse at 412 and
            // pos.x 100, the object goes to 112; storing 412 afterwards makes the next event add
            // only its own motion. X wins if both X and Y are held.
            joint->setPosition(pos.x + (Real(arg.state.X.abs) - reg->lastMouseX), pos.y, pos.z);
            reg->lastMouseX = Real(arg.state.X.abs);
        }
        else if (keyboard->isKeyDown(OIS::KC_Y))
        {
            // The difference is reversed because screen Y grows downwards: moving the mouse up
            // from 300 to 290 raises the object by 10.
            joint->setPosition(pos.x, pos.y + (reg->lastMouseY - Real(arg.state.Y.abs)), pos.z);
            reg->lastMouseY = Real(arg.state.Y.abs);
        }
        else
        {
            Vector3 point;
            // The object takes only x and z from the ground point and keeps its height, so an
            // earlier lift with Y is not lost. Without a hit it stays where it is.
            if (getMouseHitPointGround(arg, point))
                joint->setPosition(point.x, pos.y, point.z);
        }
    }
    if (!leftHeld && mode == EDIT_OBJECTS)
    {
        Vector3 point;
        const std::string wanted = mouseOverGround(arg, point) ? "arrow" : "hand";
        // Mouse motion arrives often, so the GUI is asked to change the pointer only when its name
        // differs from the last one set.
        if (currentPointer != wanted)
        {
            MyGUI::PointerManager::getInstance().setPointer(wanted);
            currentPointer = wanted;
        }
    }
    return true;
}

// A press only informs the GUI; clicks in the scene take effect on release, in mouseReleased.
bool BaseApplication::mousePressed(const OIS::MouseEvent& arg, OIS::MouseButtonID id)
{
    MyGUI::InputManager::getInstance().injectMousePress(arg.state.X.abs, arg.state.Y.abs,
                                                        MyGUI::MouseButton::Enum(id));
    return true;
}

// Scene clicks are handled here, once the GUI has declined the release. What a button does depends
// on the edit mode.
bool BaseApplication::mouseReleased(const OIS::MouseEvent& arg, OIS::MouseButtonID id)
{
    if (MyGUI::InputManager::getInstance().injectMouseRelease(arg.state.X.abs, arg.state.Y.abs,
                                                              MyGUI::MouseButton::Enum(id)))
        return true;
    DataConnector* reg = DataConnectSing::getSingleton()->data;
    Vector3 point;
    switch (reg->editMode)
    {
    case EDIT_WALK:
        if (id == OIS::MB_Left && getMouseHitPointGround(arg, point))
            player->moveToPoint(point);
        break;
    case EDIT_TEXTURE:
    case EDIT_MAP:
        if (getMouseHitPointGround(arg, point))
        {
            // The brush works in map samples and the refresh in world units, so the hit point is
            // converted for drawCircle only. The casts cut off fractions: a sample at 12.7 is
            // drawn around 12.
            Vector2 sample = pager->getPixeltoVertexCoords(point.x, point.z);
            pager->drawCircle(long(sample.x), long(sample.y), long(reg->brushSize), reg->brushHeight);
            pager->refreshInRadius(int(point.x), int(point.z));
        }
        break;
    case EDIT_OBJECTS:
    {
        bool overGround = mouseOverGround(arg, point);
        if (id == OIS::MB_Left)
        {
            if (overGround)
                pager->get3dPointer()->setPosition(point);
            else
                selectObjectUnderCursor(arg);
        }
        else if (id == OIS::MB_Right)
        {
            // A right click beside the ground opens the inspector for the current selection, not
            // for whatever lies under the cursor; picking is left to the left button.
            if (overGround)
                reg->selectedObject = nullptr;
            else if (reg->selectedObject)
                openInspector(reg->selectedObject);
        }
        // Stored after either button's action as the starting point for the X and Y drags in
        // mouseMoved, which move the object by the difference from these values.
        reg->lastMouseX = Real(arg.state.X.abs);
        reg->lastMouseY = Real(arg.state.Y.abs);
        reg->lastMouseZ = Real(arg.state.Z.abs);
        break;
    }
    default:
        break;
    }
    return true;
}

void BaseApplication::selectObjectUnderCursor(const OIS::MouseEvent& arg)
{
    DataConnector* reg = DataConnectSing::getSingleton()->data;
    // The old box is hidden before picking, because the pick may throw and leave this block early.
    if (reg->selectedObject)
        MyMovableObject::getJointNode(reg->selectedObject)->showBoundingBox(false);
    try
    {
        Vector3 point;
        MyMovableObject* object = MyMovableObject::from(getObjectHitObject(arg, point));
        // The player and the 3D pointer are pickable but belong to no placed
        // object: selecting them would leave every later drag, key and
        // inspector with a selection that has no node to act on.
        if (object && !MyMovableObject::getJointNode(object))
            object = nullptr;
        // A hit that yields no usable object clears the selection with null, unlike a throwing
        // pick, which leaves it unchanged.
        reg->selectedObject = object;
        if (object)
            MyMovableObject::getJointNode(object)->showBoundingBox(true);
    }
    catch (const std::exception& e)
    {
        // Nothing under the cursor: the selection stays, its box hidden.
        LogManager::getSingleton().logMessage(exceptionText(e));
    }
}

// Passes the window size to OIS, which keeps the absolute mouse position inside that area. Without
// it the pointer would be confined to the small default area of OIS. The width and height can be
// written through a const state because OIS declares them mutable.
void BaseApplication::windowResized(RenderWindow* rw)
{
    unsigned int width, height, depth;
    int left, top;
    rw->getMetrics(width, height, depth, left, top);
    const OIS::MouseState& ms = mouse->getMouseState();
    ms.width = int(width);
    ms.height = int(height);
}

// Reached from window events and from the destructor, so it must bear a second call: the null set
// at the end makes that one do nothing.
void BaseApplication::windowClosed(RenderWindow* rw)
{
    if (rw == window && inputManager)
    {
        // The devices belong to the input system and have to be destroyed before it.
        inputManager->destroyInputObject(mouse);
        inputManager->destroyInputObject(keyboard);
        OIS::InputManager::destroyInputSystem(inputManager);
        inputManager = nullptr;
    }
}

} // namespace Ogre
