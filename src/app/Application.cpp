#include "app/Application.h"

#include <MyGUI.h>

#include <MyGUI_OgrePlatform.h>
#include <OgreBitesConfigDialog.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "app/BrushCursor.h"
#include "DataConnectSing.h"
#include "ExceptionText.h"
#include "app/LoadScreen.h"
#include "app/KeyCommands.h"
#include "app/OisToBites.h"
#include "app/SteadyCameraMan.h"
#include "world/RecoveryKeeper.h"
#include "world/WorldEdits.h"
#include "world/WorldLayout.h"
#include "world/WorldSaver.h"
#include "gui/BrushControls.h"
#include "gui/ChoiceDialog.h"
#include "gui/WorldFiles.h"
#include "app/ResourceLocations.h"
#include "gui/InfoWindow.h"
#include "gui/Interface.h"
#include "characters/Player.h"
#include "characters/WalkMath.h"
#include "scene/SceneReader.h"
#include "scene/SceneWriter.h"
#include "scene/PickedObject.h"
#include "scene/PlacedNode.h"
#include "scene/NodeLookup.h"
#include "gui/SceneEdits.h"
#include "terrain/BrushOutline.h"
#include "terrain/TerrainPager.h"
#include "platform/DisplayCheck.h"
#include "platform/SafeFile.h"
#include "platform/SaveCommit.h"
#include "platform/X11WindowEvents.h"
#include "Kafle.h"

namespace kafle
{

Application::Application() = default;

Application::~Application()
{
    delete recoveryKeeper;
    delete quitDialog;
    delete brushCursor;
    delete brushOutline;
    delete worldFiles;
    delete brushControls;
    // the history's held objects belong to the scene manager: free them first
    delete worldEdits;
    delete editorInput;
    delete cameraMan;
    delete windowEvents;
    if (window)
        OgreBites::WindowEventUtilities::removeWindowEventListener(window, this);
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
    delete root;
    delete logManager;
}

void Application::go()
{
    resourcesCfg = "resources.cfg";
    pluginsCfg = "plugins.cfg";
    if (!setup())
        return;
    root->startRendering();
    // a save still being written ends first, its files renamed into place
    if (worldSaver)
        worldSaver->finish();
    // every normal end is a clean one: nothing unsaved, saved, or the user
    // chose to quit without saving
    if (recoveryKeeper)
        recoveryKeeper->discard();
    destroyScene();
}

bool Application::setup()
{
    // Before anything is made or written: a world that cannot be described
    // is refused with the reason, not half opened.
    try
    {
        world = WorldDescription::read(WorldLayout().description());
        const std::string memory = world.memoryProblem(WorldDescription::availableMemory(), WorldLayout().description());
        if (!memory.empty())
            throw std::invalid_argument(memory);
    }
    catch (const std::invalid_argument& e)
    {
        OGRE_EXCEPT(Exception::ERR_INVALIDPARAMS, e.what(), "BaseApplication::setup");
    }
    logManager = new Ogre::LogManager();
    logManager->createLog("Ogre.log", true, false, false);
    logManager->logMessage("World: " + std::to_string(world.width) + " x " + std::to_string(world.height) +
                           " samples" + (world.fromFile ? "" : " (no " + WorldLayout().description() + ")"));
    // A save cut short by a crash is finished or undone before anything is
    // read: the world is then all old or all new, never a mix.
    const SaveCommit::Recovered recovered = SaveCommit::recover(WorldLayout().media(), WorldLayout().savedFiles());
    if (!recovered.log.empty())
        logManager->logMessage(recovered.log);
    if (recovered.outcome == SaveCommit::Recovered::Failed)
        OGRE_EXCEPT(Exception::ERR_CANNOT_WRITE_TO_FILE, recovered.notice, "BaseApplication::setup");
    interruptedSave = recovered.notice;
    // The render system's plug-in needs the display while the root loads it;
    // its own failure there cannot be reported safely (see displayProblem).
    const std::string problem = displayProblem();
    if (!problem.empty())
        OGRE_EXCEPT(Exception::ERR_RENDERINGAPI_ERROR, problem, "BaseApplication::setup");
    root = new Ogre::Root(pluginsCfg, "ogre.cfg", "Ogre.log");
    setupResources();
    if (!configure())
        return false;
    layersAhead = LayerImage::readAhead(WorldLayout::LAYERS);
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

bool Application::configure()
{
    // A usable saved configuration starts the editor directly; otherwise the
    // engine's dialog asks. Remove ogre.cfg to get the dialog back.
    bool ready = false;
    try
    {
        ready = root->restoreConfig() && root->getRenderSystem() &&
                root->getRenderSystem()->validateConfigOptions().empty();
    }
    catch (Exception& e)
    {
        // An option this render system does not know: ask instead of failing.
        LogManager::getSingleton().logMessage("ogre.cfg not usable: " + e.getDescription());
    }
    if (!ready && !root->showConfigDialog(OgreBites::getNativeConfigDialog()))
        return false;
    window = root->initialise(true, "OGRE Render Window");
    return true;
}

void Application::chooseSceneManager()
{
    LogManager::getSingleton().logMessage("*** CHOICE SCENEMANAGER ***");
    sceneManager = root->createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "test");
}

void Application::createCamera()
{
    LogManager::getSingleton().logMessage("*** CREATE CMERA ***");
    camera = sceneManager->createCamera("FirstCamera");
    // The camera hangs on its own node: the controller moves nodes, and every
    // camera position of the editor applies to that node.
    SceneNode* node = sceneManager->getRootSceneNode()->createChildSceneNode("FirstCameraNode");
    node->attachObject(camera);
    node->setPosition(500, 500, 500);
    node->lookAt(Vector3(0, 0, 0), Node::TS_WORLD);
    camera->setNearClipDistance(25);
    camera->setFarClipDistance(5000);
    cameraMan = new SteadyCameraMan(node);
    cameraMan->setStyle(OgreBites::CS_FREELOOK);
    cameraMan->setTopSpeed(150);
}

void Application::createFrameListener()
{
    MyGUI::PointerManager::getInstance().setVisible(true);
    auto& layouts = MyGUI::LayoutManager::getInstance();
    for (const char* layout :
         {"main.layout", "menubar.layout", "objectinfo.layout", "lightinfo.layout", "dialogs.layout"})
        layouts.loadLayout(layout, "", nullptr);
    // lives until the process ends, as the interface does
    worldSaver = new WorldSaver(
        WorldSaver::worldSource(pager, DataConnectSing::getSingleton()->data->sceneSaver, &worldEdits->history()),
        &worldEdits->history());
    editorInterface = new gui::Interface(gui);
    editorInterface->setWorldSaver(worldSaver);
    editorInterface->setTerrainPager(pager);
    editorInterface->setWindowWidth(window->getWidth());
    editorInterface->setPlayer(player);
    editorInterface->setWorldEdits(worldEdits);
    editorInterface->clickMenu(gui->findWidget<MyGUI::Button>("button4"));
    brushControls = new gui::BrushControls(gui, pager, worldEdits);
    brushOutline = new BrushOutline(sceneManager, tilesNode);
    brushCursor = new BrushCursor(pager, brushOutline,
                                  [this](int x, int y, Vector3& point) { return groundUnder(x, y, point); });
    // the editor runs in the world folder: the file dialog starts there
    worldFiles = new gui::WorldFiles(gui, std::filesystem::current_path().string(), pager, worldEdits,
                                     [this](const std::string& text) { editorInterface->showNotice(text); });
    editorInput = new EditorInput(*DataConnectSing::getSingleton()->data, *this);
    // Flying stops a little above the ground: the near clip plane must not
    // cut into the terrain under the camera.
    cameraMan->setGround([this](float x, float z, float& y) { return pager->groundCeiling(x, z, y); },
                         camera->getNearClipDistance() * 2.0f);
    quitDialog = new gui::ChoiceDialog(gui, "w5", {"w5/save", "w5/discard", "w5/cancel"});
    recoveryKeeper = new RecoveryKeeper(gui, sceneManager, pager, worldEdits, editorInterface,
                                        [this](SceneNode* node) { objectLeaving(node); });
    worldSaver->setOnSaved([this] { recoveryKeeper->discard(); });
    loadScreen->hide();
    root->addFrameListener(this);
    // Window tests wait for this line before they send input.
    LogManager::getSingleton().logMessage("*** Editor ready ***");
    if (!interruptedSave.empty())
        editorInterface->showNotice(interruptedSave);
    recoveryKeeper->offer();
}

void Application::destroyScene()
{
}

void Application::createViewports()
{
    LogManager::getSingleton().logMessage("*** CREATE VIEWPORT ***");
    Viewport* vp = window->addViewport(camera, 0);
    CompositorManager::getSingleton().addCompositor(vp, "blur");
    CompositorManager::getSingleton().setCompositorEnabled(vp, "blur", true);
    vp->setBackgroundColour(ColourValue(0, 0, 0, 1));
    camera->setAspectRatio(Real(vp->getActualWidth()) / Real(vp->getActualHeight()));
}

void Application::setupResources()
{
    addResourceLocations(resourcesCfg);
}

void Application::createScene()
{
    sceneManager->setShadowTechnique(SHADOWTYPE_TEXTURE_MODULATIVE);
    sceneManager->setShadowColour(ColourValue(0.5, 0.5, 0.5, 1));
    sceneManager->setShadowTextureSize(2048);
    sceneManager->setShadowTextureCount(1);
    sceneManager->setShadowTextureSelfShadow(false);
    sceneManager->setAmbientLight(ColourValue(0.3, 0.3, 0.3, 1));
    DataConnectSing::getSingleton()->data->camera = camera;
    DataConnectSing::getSingleton()->data->sceneManager = sceneManager;
}

void Application::createResourceListener()
{
}

void Application::loadResources()
{
    LogManager::getSingleton().logMessage("*** LOAD RESORCES ***");
    ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    TextureManager::getSingleton().setDefaultNumMipmaps(5);
}

void Application::createMyGUI()
{
    LogManager::getSingleton().logMessage("*** Initializing GUI ***");
    size_t handle = 0;
    window->getCustomAttribute("WINDOW", &handle);
    OIS::ParamList params;
    params.insert(std::make_pair(std::string("WINDOW"), std::to_string(handle)));
    // Leave the desktop's pointer and keyboard free (a grabbed pointer traps
    // the user on Linux) and hide the system cursor under the GUI's own.
    params.insert(std::make_pair(std::string("x11_mouse_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_mouse_hide"), std::string("true")));
    inputManager = OIS::InputManager::createInputSystem(params);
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
    root->renderOneFrame();
    window->update(true);
}

void Application::createGameMap()
{
    LogManager::getSingleton().logMessage("*** Create Game Map ***");
    DataConnector* reg = DataConnectSing::getSingleton()->data;
    tilesNode = sceneManager->getRootSceneNode()->createChildSceneNode("Kafle", Vector3::ZERO, Quaternion::IDENTITY);
    pager = new TerrainPager(tilesNode);
    pager->setAmbient(sceneManager->getAmbientLight());
    pager->loadTerrain(WorldLayout::HEIGHTMAP, world.width, world.height);
    pager->loadLayers(new LayerImage(WorldLayout::LAYERS, std::move(layersAhead)));
    pager->createPointer();
    reg->pager = pager;

    SceneReader* loader = new SceneReader();
    loader->parseDotScene(WorldLayout::SCENE, "General", sceneManager, nullptr, "");
    reg->sceneLoader = loader;
    reg->sceneSaver = new SceneWriter(sceneManager);
    worldEdits = new WorldEdits(sceneManager, pager, loader);
    // KAFLE_UNDO_MEMORY_MB sets the edit history's memory budget
    if (const char* budget = std::getenv("KAFLE_UNDO_MEMORY_MB"))
    {
        const long megabytes = std::atol(budget);
        if (megabytes > 0)
            worldEdits->history().setBudget(size_t(megabytes) << 20);
        else
            LogManager::getSingleton().logMessage("KAFLE_UNDO_MEMORY_MB is not a positive number; the budget stays " +
                                                  std::to_string(EditHistory::DEFAULT_BUDGET >> 20) + " MiB");
    }
    worldEdits->setLeaving([this](SceneNode* node) { objectLeaving(node); });
    worldEdits->history().setListener([this] {
        if (editorInterface)
            editorInterface->historyChanged();
    });

    player = new Player(tilesNode);
    player->preparePlayerNode();
    Vector3 start(100, 0, 350);
    float ground = 0.0f;
    const bool overGround = pager->getGround().heightAt(start.x, start.z, ground);
    start.y = startHeight(start.y, overGround, ground);
    if (start.y != 0.0f)
        LogManager::getSingleton().logMessage("Player: starts on the ground at height " +
                                              StringConverter::toString(start.y));
    player->setStartPosition(start);
    pager->followViewer(player->getPlayerPosition());
}

void Application::openInspector(PickedObject* object)
{
    gui::InfoWindow* inspector = editorInterface->selectWindow(object);
    if (!inspector)
        return;
    editorInterface->hideInspectors();
    inspector->setObject(object);
    inspector->showWindow();
}

void Application::toggleGui()
{
    for (const char* name : {"pop", "w1"})
    {
        MyGUI::Widget* w = gui->findWidget<MyGUI::Widget>(name);
        w->setVisible(!w->getVisible());
    }
}

void Application::saveScreenshot()
{
    // Encoded in memory and written through a temporary: a crash while it is
    // written leaves no cut picture behind.
    char stamp[64] = {0};
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::string name = std::string("screenshot_") + stamp + "_" +
                             std::to_string(root->getTimer()->getMilliseconds() % 1000) + ".jpg";
    try
    {
        // JPEG from 24-bit pixels: FreeImage writes nothing from 32-bit ones
        Image image;
        image.create(PF_BYTE_RGB, window->getWidth(), window->getHeight());
        window->copyContentsToMemory(Box(0, 0, window->getWidth(), window->getHeight()), image.getPixelBox());
        DataStreamPtr encoded = image.encode("jpg");
        std::vector<char> bytes(encoded->size());
        if (bytes.empty() || encoded->read(bytes.data(), bytes.size()) != bytes.size())
            throw std::runtime_error("the encoder gave nothing");
        if (!replaceFileContents(name, bytes.data(), bytes.size()))
            throw std::runtime_error(std::strerror(errno));
    }
    catch (const std::exception& e)
    {
        LogManager::getSingleton().logMessage("Screenshot: cannot write " + name + ": " + e.what());
    }
}

void Application::showCoordinates(const Vector3& position)
{
    editorInterface->setCORD(position);
}

void Application::showStatistics(const std::string& text)
{
    editorInterface->setFPS(text);
}

bool Application::frameRenderingQueued(const FrameEvent& evt)
{
    // X11 delivers window events (resize, close) only through a pump.
    windowEvents->pump();
    if (window->isClosed())
        return false;
    if (shutDown)
        return false;
    keyboard->capture();
    mouse->capture();
    const int mode = DataConnectSing::getSingleton()->data->editMode;
    if (mode != lastMode)
    {
        // keys held across a mode change must not fly the camera on
        cameraMan->stop();
        lastMode = mode;
    }
    if (mode > EDIT_WALK)
        cameraMan->step(evt.timeSinceLastFrame);
    recoveryKeeper->update(evt.timeSinceLastFrame);
    worldSaver->update(SAVE_FRAME_PAUSE);
    editorInterface->updateNotice();
    // the question's reason is gone (a save ended under it): nothing to ask
    if (quitDialog->isOpen() && !worldEdits->history().modified())
    {
        quitDialog->close();
        shutDown = true;
    }

    // A ground edit, an import or their undo may have moved the ground under
    // the player; the edit camera is the user's, only in walk mode does it
    // follow the player.
    float ground = 0.0f;
    const Vector3 standing = player->getPlayerPosition();
    if (pager->getGround().heightAt(standing.x, standing.z, ground))
        player->followGround(ground, mode == EDIT_WALK);
    // one line for each edit that moved the ground under the player (a
    // stroke's at its end)
    if (!worldEdits->stroking() && player->takeFollowed())
        LogManager::getSingleton().logMessage("Player: follows the ground to height " +
                                              StringConverter::toString(player->getPlayerPosition().y));
    if (DataConnectSing::getSingleton()->data->editMode == EDIT_WALK)
        pager->followViewer(player->getPlayerPosition());
    else
        pager->followViewer(camera->getDerivedPosition());
    showCursor();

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

void Application::showCursor()
{
    const DataConnector* reg = DataConnectSing::getSingleton()->data;
    const OIS::MouseState& ms = mouse->getMouseState();
    BrushCursor::View view;
    view.mode = reg->editMode;
    view.x = ms.X.abs;
    view.y = ms.Y.abs;
    view.blocked = dialogOpen() || MyGUI::InputManager::getInstance().isFocusMouse();
    view.cameraPosition = camera->getDerivedPosition();
    view.cameraOrientation = camera->getDerivedOrientation();
    brushCursor->update(view, long(reg->brushSize));
    // walk mode: where the player is; the editing modes: the ground under the cursor
    Vector3 point;
    if (reg->editMode == EDIT_WALK)
        showCoordinates(player->getPlayerPosition());
    else if (brushCursor->groundPoint(point))
        showCoordinates(point);
    else
        editorInterface->clearCORD();
}

bool Application::textFieldHasFocus() const
{
    MyGUI::Widget* focus = MyGUI::InputManager::getInstance().getKeyFocusWidget();
    for (MyGUI::Widget* w = focus; w != nullptr; w = w->getParent())
    {
        if (w->isType<MyGUI::EditBox>())
            return focus->getInheritedVisible() && focus->getInheritedEnabled();
    }
    return false;
}

bool Application::runKeyCommand(const OIS::KeyEvent& arg)
{
    const bool control = keyboard->isKeyDown(OIS::KC_LCONTROL) || keyboard->isKeyDown(OIS::KC_RCONTROL);
    const bool shift = keyboard->isKeyDown(OIS::KC_LSHIFT) || keyboard->isKeyDown(OIS::KC_RSHIFT);
    switch (commandForKey(arg.key, control, shift))
    {
    case KeyCommand::Quit:
        escapePressed();
        break;
    case KeyCommand::Save:
        worldSaver->save();
        break;
    case KeyCommand::ClearSelection:
        clearSelection();
        break;
    case KeyCommand::ToggleGui:
        toggleGui();
        break;
    case KeyCommand::SelectionToPointer:
    {
        DataConnector* reg = DataConnectSing::getSingleton()->data;
        if (reg->selectedObject)
        {
            SceneNode* node = PickedObject::engineObject(reg->selectedObject)->getParentSceneNode();
            NodeTransform t = WorldEdits::transformOf(node);
            t.position = pager->get3dPointer()->getPosition();
            worldEdits->setTransform(node, t, "Move to pointer", "");
        }
        break;
    }
    case KeyCommand::DropToGround:
    {
        DataConnector* reg = DataConnectSing::getSingleton()->data;
        if (reg->selectedObject)
            worldEdits->dropToGround(PickedObject::getJointNode(reg->selectedObject));
        break;
    }
    case KeyCommand::Undo:
        requestUndo();
        break;
    case KeyCommand::Redo:
        requestRedo();
        break;
    case KeyCommand::CyclePolygonMode:
        switch (camera->getPolygonMode())
        {
        case PM_SOLID: camera->setPolygonMode(PM_WIREFRAME); break;
        case PM_WIREFRAME: camera->setPolygonMode(PM_POINTS); break;
        default: camera->setPolygonMode(PM_SOLID); break;
        }
        break;
    case KeyCommand::Screenshot:
        saveScreenshot();
        break;
    case KeyCommand::None:
        return false;
    }
    return true;
}

bool Application::keyPressed(const OIS::KeyEvent& arg)
{
    auto& input = MyGUI::InputManager::getInstance();
    if (arg.key == OIS::KC_ESCAPE)
    {
        escapePressed();
        return true;
    }
    // an open question takes the keyboard: Enter and Escape answer it
    for (gui::ChoiceDialog* dialog : {quitDialog, recoveryKeeper ? recoveryKeeper->dialog() : nullptr})
        if (dialog && dialog->isOpen())
        {
            dialog->keyPressed(MyGUI::KeyCode::Enum(arg.key));
            return true;
        }
    // the file dialog takes every key: typing goes to its fields, Enter and
    // Escape (outside them) to the dialog, and no editor command runs
    if (worldFiles && worldFiles->dialogOpen())
    {
        if (textFieldHasFocus())
        {
            if (arg.key == OIS::KC_ESCAPE)
                input.resetKeyFocusWidget();
            else
                input.injectKeyPress(MyGUI::KeyCode::Enum(arg.key), arg.text);
        }
        else
            worldFiles->keyPressed(MyGUI::KeyCode::Enum(arg.key));
        return true;
    }
    // While a text field has the keyboard focus its keys are typing: they go
    // to the field only. Escape gives the focus back to the editor.
    if (textFieldHasFocus())
    {
        if (arg.key == OIS::KC_ESCAPE)
            input.resetKeyFocusWidget();
        else
            input.injectKeyPress(MyGUI::KeyCode::Enum(arg.key), arg.text);
        return true;
    }
    input.injectKeyPress(MyGUI::KeyCode::Enum(arg.key), 0);
    const OIS::MouseState& ms = mouse->getMouseState();
    if (input.injectMouseMove(ms.X.abs, ms.Y.abs, ms.Z.abs))
        input.injectKeyPress(MyGUI::KeyCode::Enum(arg.key), arg.text);

    // a key that ran a command (Ctrl+S, say) does not also fly the camera
    if (runKeyCommand(arg))
        return true;
    if (DataConnectSing::getSingleton()->data->editMode > EDIT_WALK)
        cameraMan->keyPressed(toBitesKeyEvent(arg, true));
    return true;
}

bool Application::keyReleased(const OIS::KeyEvent& arg)
{
    auto& input = MyGUI::InputManager::getInstance();
    input.injectKeyRelease(MyGUI::KeyCode::Enum(arg.key));
    const OIS::MouseState& ms = mouse->getMouseState();
    if (!textFieldHasFocus() && input.injectMouseMove(ms.X.abs, ms.Y.abs, ms.Z.abs))
        input.injectKeyRelease(MyGUI::KeyCode::Enum(arg.key));
    // a movement key released anywhere ends its motion, even one pressed
    // before a field took the focus
    cameraMan->keyReleased(toBitesKeyEvent(arg, false));
    return true;
}

PointerEvent Application::pointerEvent(const OIS::MouseEvent& arg) const
{
    PointerEvent e;
    e.x = arg.state.X.abs;
    e.y = arg.state.Y.abs;
    e.z = arg.state.Z.abs;
    e.dx = arg.state.X.rel;
    e.dy = arg.state.Y.rel;
    return e;
}

HeldKeys Application::heldKeys() const
{
    HeldKeys keys;
    keys.control = keyboard->isKeyDown(OIS::KC_LCONTROL);
    keys.x = keyboard->isKeyDown(OIS::KC_X);
    keys.y = keyboard->isKeyDown(OIS::KC_Y);
    return keys;
}

namespace
{
PointerButton pointerButton(OIS::MouseButtonID id)
{
    switch (id)
    {
    case OIS::MB_Left: return PointerButton::Left;
    case OIS::MB_Right: return PointerButton::Right;
    default: return PointerButton::Middle;
    }
}
}

bool Application::mouseMoved(const OIS::MouseEvent& arg)
{
    const bool overGui =
        MyGUI::InputManager::getInstance().injectMouseMove(arg.state.X.abs, arg.state.Y.abs, arg.state.Z.abs);
    if (dialogOpen())
        return true;
    editorInput->mouseMoved(pointerEvent(arg), heldKeys(), overGui);
    return true;
}

bool Application::mousePressed(const OIS::MouseEvent& arg, OIS::MouseButtonID id)
{
    const bool took = MyGUI::InputManager::getInstance().injectMousePress(arg.state.X.abs, arg.state.Y.abs,
                                                                         MyGUI::MouseButton::Enum(id));
    // a slider dragged from press to release is one step of the history
    worldEdits->history().setGestureActive(true);
    editorInput->mousePressed(pointerEvent(arg), pointerButton(id), took || dialogOpen());
    return true;
}

bool Application::mouseReleased(const OIS::MouseEvent& arg, OIS::MouseButtonID id)
{
    const bool took = MyGUI::InputManager::getInstance().injectMouseRelease(arg.state.X.abs, arg.state.Y.abs,
                                                                           MyGUI::MouseButton::Enum(id));
    worldEdits->history().setGestureActive(false);
    editorInput->mouseReleased(pointerEvent(arg), pointerButton(id), took || dialogOpen());
    return true;
}

OIS::MouseEvent Application::eventAt(int x, int y)
{
    // the event refers to its state: keep that in a member
    pickState = mouse->getMouseState();
    pickState.X.abs = x;
    pickState.Y.abs = y;
    return OIS::MouseEvent(mouse, pickState);
}

bool Application::groundUnder(int x, int y, Vector3& point)
{
    return getMouseHitPointGround(eventAt(x, y), point);
}

bool Application::groundFirstUnder(int x, int y, Vector3& point)
{
    return mouseOverGround(eventAt(x, y), point);
}

void Application::walkTo(const Vector3& point)
{
    player->moveToPoint(point);
}

void Application::stampBrush(const Vector3& point)
{
    // a refused field must not let a stale value through
    if (!brushControls->readyToStamp())
        return;
    DataConnector* reg = DataConnectSing::getSingleton()->data;
    worldEdits->stamp(point, long(reg->brushSize), reg->brushHeight);
}

void Application::placePointer(const Vector3& point)
{
    pager->get3dPointer()->setPosition(point);
}

void Application::selectUnder(int x, int y)
{
    selectObjectUnderCursor(eventAt(x, y));
}

void Application::clearSelection()
{
    setSelection(nullptr);
}

bool Application::hasSelection()
{
    return DataConnectSing::getSingleton()->data->selectedObject != nullptr;
}

void Application::openInspector()
{
    openInspector(DataConnectSing::getSingleton()->data->selectedObject);
}

void Application::turnCamera(int dx, int dy)
{
    OgreBites::MouseMotionEvent motion{};
    motion.type = OgreBites::MOUSEMOTION;
    motion.xrel = dx;
    motion.yrel = dy;
    cameraMan->mouseMoved(motion);
}

void Application::showPointer(const std::string& name)
{
    MyGUI::PointerManager::getInstance().setPointer(name);
}

Vector3 Application::selectionPosition()
{
    DataConnector* reg = DataConnectSing::getSingleton()->data;
    SceneNode* joint = PickedObject::getJointNode(reg->selectedObject);
    return joint ? joint->getPosition() : Vector3::ZERO;
}

void Application::moveSelection(const Vector3& position)
{
    DataConnector* reg = DataConnectSing::getSingleton()->data;
    if (SceneNode* joint = PickedObject::getJointNode(reg->selectedObject))
        joint->setPosition(position);
}

void Application::beginDrag()
{
    DataConnector* reg = DataConnectSing::getSingleton()->data;
    SceneNode* joint = PickedObject::getJointNode(reg->selectedObject);
    dragNode = NodeLookup::keyOf(joint);
    dragStart = joint ? joint->getPosition() : Vector3::ZERO;
}

void Application::endDrag()
{
    if (SceneNode* joint = NodeLookup::find(sceneManager, dragNode))
    {
        NodeTransform before = WorldEdits::transformOf(joint);
        before.position = dragStart;
        worldEdits->recordTransform(joint, before, "Move");
    }
    dragNode.clear();
    runPendingUndo();
}

void Application::beginStroke(const Vector3& point)
{
    if (!brushControls->readyToStamp())
        return;
    DataConnector* reg = DataConnectSing::getSingleton()->data;
    worldEdits->beginStroke(point, long(reg->brushSize), reg->brushHeight);
}

void Application::strokeTo(const Vector3& point)
{
    worldEdits->strokeTo(point);
}

void Application::endStroke()
{
    worldEdits->endStroke();
    runPendingUndo();
}

void Application::runPendingUndo()
{
    // an undo asked for during the drag comes now
    const std::vector<bool> pending = pendingUndo;
    pendingUndo.clear();
    for (bool redo : pending)
        redo ? worldEdits->redo() : worldEdits->undo();
}

void Application::requestUndo()
{
    if (editorInput->dragging())
        pendingUndo.push_back(false);
    else
        worldEdits->undo();
}

void Application::requestRedo()
{
    if (editorInput->dragging())
        pendingUndo.push_back(true);
    else
        worldEdits->redo();
}

void Application::requestQuit()
{
    switch (gui::quitStep(worldEdits->history().modified(), worldSaver->coversWorld()))
    {
    case gui::QuitStep::QuitNow:
        shutDown = true;
        return;
    case gui::QuitStep::WaitForSave:
        // nothing to ask: the save under way writes everything
        LogManager::getSingleton().logMessage("Quit: once the save under way ends");
        worldSaver->whenSaved([this](bool written) { quitAfterSave(written); });
        return;
    case gui::QuitStep::Ask:
        break;
    }
    if (quitDialog->isOpen())
        return;
    LogManager::getSingleton().logMessage("Quit: unsaved changes, asking");
    quitDialog->ask("Save changes before quitting?", [this](size_t answer) {
        switch (answer)
        {
        case 0:
            worldSaver->save([this](bool written) { quitAfterSave(written); });
            break;
        case 1:
            LogManager::getSingleton().logMessage("Quit: without saving");
            shutDown = true;
            break;
        default:
            break;
        }
    });
}

void Application::quitAfterSave(bool written)
{
    // a save that fails keeps the editor open, its notice showing why; an
    // edit made while the files were written asks again
    if (!written)
        return;
    if (worldEdits->history().modified())
        requestQuit();
    else
        shutDown = true;
}

void Application::escapePressed()
{
    gui::ChoiceDialog* recoveryDialog = recoveryKeeper ? recoveryKeeper->dialog() : nullptr;
    gui::OpenParts open;
    open.question = quitDialog->isOpen() || (recoveryDialog && recoveryDialog->isOpen());
    open.fileDialog = worldFiles->dialogOpen();
    open.field = textFieldHasFocus();
    const gui::EscapeStep step = editorInterface->escape(open);
    // window tests follow the presses by these lines
    if (step != gui::EscapeStep::Quit)
        LogManager::getSingleton().logMessage(std::string("Escape: ") + gui::escapeStepName(step));
    switch (step)
    {
    case gui::EscapeStep::AnswerQuestion:
        for (gui::ChoiceDialog* dialog : {quitDialog, recoveryDialog})
            if (dialog && dialog->keyPressed(MyGUI::KeyCode::Escape))
                break;
        break;
    case gui::EscapeStep::CloseFileDialog:
        worldFiles->keyPressed(MyGUI::KeyCode::Escape);
        break;
    case gui::EscapeStep::LeaveField:
        MyGUI::InputManager::getInstance().resetKeyFocusWidget();
        break;
    case gui::EscapeStep::Quit:
        requestQuit();
        break;
    default:
        break;  // the interface closed one of its windows
    }
}

bool Application::dialogOpen() const
{
    return (quitDialog && quitDialog->isOpen()) || (recoveryKeeper && recoveryKeeper->dialog()->isOpen()) ||
           (worldFiles && worldFiles->dialogOpen());
}

bool Application::windowClosing(RenderWindow*)
{
    if (!worldEdits || !worldEdits->history().modified())
        return true;
    requestQuit();
    return false;
}

void Application::objectLeaving(SceneNode* node)
{
    DataConnector* reg = DataConnectSing::getSingleton()->data;
    if (reg->selectedObject && gui::isBelow(PickedObject::getJointNode(reg->selectedObject), node))
        setSelection(nullptr);
    if (editorInterface)
        editorInterface->objectLeaving(node);
}

void Application::setSelection(PickedObject* object)
{
    DataConnector* reg = DataConnectSing::getSingleton()->data;
    if (reg->selectedObject && reg->selectedObject != object)
        if (SceneNode* joint = PickedObject::getJointNode(reg->selectedObject))
            joint->showBoundingBox(false);
    reg->selectedObject = object;
    if (object)
        if (SceneNode* joint = PickedObject::getJointNode(object))
            joint->showBoundingBox(true);
}

void Application::selectObjectUnderCursor(const OIS::MouseEvent& arg)
{
    PickedObject* object = nullptr;
    try
    {
        Vector3 point;
        object = PickedObject::from(getObjectHitObject(arg, point));
        // The player and the 3D pointer are pickable but belong to no placed
        // object: selecting them would leave every later drag, key and
        // inspector with a selection that has no node to act on.
        if (object && !PickedObject::getJointNode(object))
            object = nullptr;
    }
    catch (const std::exception& e)
    {
        // Nothing under the cursor: a click into empty space selects nothing.
        LogManager::getSingleton().logMessage(exceptionText(e));
    }
    setSelection(object);
}

void Application::windowResized(RenderWindow* rw)
{
    unsigned int width, height, depth;
    int left, top;
    rw->getMetrics(width, height, depth, left, top);
    if (mouse)
    {
        const OIS::MouseState& ms = mouse->getMouseState();
        ms.width = int(width);
        ms.height = int(height);
    }
    if (camera && height > 0)
        camera->setAspectRatio(Real(width) / Real(height));
    // The GUI draws and matches clicks against the view size it was told.
    if (MyGUI::OgreRenderManager* render = MyGUI::OgreRenderManager::getInstancePtr())
    {
        render->setViewSize(int(width), int(height));
        MyGUI::LayerManager::getInstance().resizeView(render->getViewSize());
    }
    if (editorInterface)
        editorInterface->setWindowWidth(width);
}

void Application::windowClosed(RenderWindow* rw)
{
    if (rw == window && inputManager)
    {
        inputManager->destroyInputObject(mouse);
        inputManager->destroyInputObject(keyboard);
        OIS::InputManager::destroyInputSystem(inputManager);
        inputManager = nullptr;
    }
}

} // namespace kafle
