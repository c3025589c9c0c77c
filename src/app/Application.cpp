#include "app/Application.h"

#include <MyGUI.h>

#include <MyGUI_OgrePlatform.h>
#include <OgreBitesConfigDialog.h>

#include <filesystem>
#include <stdexcept>

#include "app/BrushCursor.h"
#include "app/EditorActions.h"
#include "app/EditorInput.h"
#include "app/InputRouting.h"
#include "app/LoadScreen.h"
#include "app/QuitFlow.h"
#include "app/ResourceLocations.h"
#include "app/Screenshot.h"
#include "app/SteadyCameraMan.h"
#include "characters/Player.h"
#include "gui/BrushControls.h"
#include "gui/Interface.h"
#include "gui/OverviewMap.h"
#include "gui/ScatterControls.h"
#include "gui/SelectionRectangle.h"
#include "gui/WorldFiles.h"
#include "platform/DisplayCheck.h"
#include "platform/SaveCommit.h"
#include "platform/X11WindowEvents.h"
#include "scene/PickedObject.h"
#include "scene/PlacedNode.h"
#include "terrain/BrushOutline.h"
#include "terrain/TerrainPager.h"
#include "world/EditorWorld.h"
#include "world/RecoveryKeeper.h"
#include "world/WorldEdits.h"
#include "world/WorldLayout.h"
#include "world/WorldSaver.h"
#include "Kafle.h"

namespace kafle
{

Application::Application() = default;

Application::~Application()
{
    delete routing;
    delete quit;
    delete recoveryKeeper;
    delete brushCursor;
    delete brushOutline;
    delete worldFiles;
    delete editorInput;
    delete actions;
    delete selectionRectangle;
    delete brushControls;
    delete scatterControls;
    // the history's held objects belong to the scene manager: free them first
    delete world;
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
    if (world && world->saver())
        world->saver()->finish();
    // every normal end is a clean one: nothing unsaved, saved, or the user
    // chose to quit without saving
    if (recoveryKeeper)
        recoveryKeeper->discard();
}

bool Application::setup()
{
    // Before anything is made or written: a world that cannot be described
    // is refused with the reason, not half opened.
    try
    {
        description = WorldDescription::read(WorldLayout().description());
        const std::string memory =
            description.memoryProblem(WorldDescription::availableMemory(), WorldLayout().description());
        if (!memory.empty())
            throw std::invalid_argument(memory);
    }
    catch (const std::invalid_argument& e)
    {
        OGRE_EXCEPT(Exception::ERR_INVALIDPARAMS, e.what(), "Application::setup");
    }
    logManager = new Ogre::LogManager();
    logManager->createLog("Ogre.log", true, false, false);
    logManager->logMessage("World: " + std::to_string(description.width) + " x " + std::to_string(description.height) +
                           " samples" + (description.fromFile ? "" : " (no " + WorldLayout().description() + ")"));
    // A save cut short by a crash is finished or undone before anything is
    // read: the world is then all old or all new, never a mix.
    const SaveCommit::Recovered recovered = SaveCommit::recover(WorldLayout().media(), WorldLayout().savedFiles());
    if (!recovered.log.empty())
        logManager->logMessage(recovered.log);
    if (recovered.outcome == SaveCommit::Recovered::Failed)
        OGRE_EXCEPT(Exception::ERR_CANNOT_WRITE_TO_FILE, recovered.notice, "Application::setup");
    interruptedSave = recovered.notice;
    // The render system's plug-in needs the display while the root loads it;
    // its own failure there cannot be reported safely (see displayProblem).
    const std::string problem = displayProblem();
    if (!problem.empty())
        OGRE_EXCEPT(Exception::ERR_RENDERINGAPI_ERROR, problem, "Application::setup");
    root = new Ogre::Root(pluginsCfg, "ogre.cfg", "Ogre.log");
    addResourceLocations(resourcesCfg);
    if (!configure())
        return false;
    layersAhead = LayerImage::readAhead(WorldLayout::LAYERS);
    chooseSceneManager();
    createCamera();
    createViewports();
    loadResources();
    createScene();
    createMyGUI();
    LogManager::getSingleton().logMessage("*** Create Game Map ***");
    world->build(description, new LayerImage(WorldLayout::LAYERS, std::move(layersAhead)));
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

void Application::createViewports()
{
    LogManager::getSingleton().logMessage("*** CREATE VIEWPORT ***");
    Viewport* vp = window->addViewport(camera, 0);
    CompositorManager::getSingleton().addCompositor(vp, "blur");
    CompositorManager::getSingleton().setCompositorEnabled(vp, "blur", true);
    vp->setBackgroundColour(ColourValue(0, 0, 0, 1));
    camera->setAspectRatio(Real(vp->getActualWidth()) / Real(vp->getActualHeight()));
}

void Application::createScene()
{
    sceneManager->setShadowTechnique(SHADOWTYPE_TEXTURE_MODULATIVE);
    sceneManager->setShadowColour(ColourValue(0.5, 0.5, 0.5, 1));
    sceneManager->setShadowTextureSize(2048);
    sceneManager->setShadowTextureCount(1);
    sceneManager->setShadowTextureSelfShadow(false);
    // shadows keep their reach: one texture over a whole-map view blurs them
    sceneManager->setShadowFarDistance(5000);
    sceneManager->setAmbientLight(ColourValue(0.3, 0.3, 0.3, 1));
    world = new EditorWorld(sceneManager, camera);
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
    inputManager = InputRouting::openInput(window, keyboard, mouse);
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
                    "Application::createMyGUI");
    gui = new MyGUI::Gui();
    gui->initialise("MyGUI_Core.xml");
    MyGUI::LayoutManager::getInstance().loadLayout("loading.layout", "", nullptr);
    loadScreen = new LoadScreen(gui->findWidget<MyGUI::ImageBox>("loading"));
    MyGUI::LayerManager::getInstance().resizeView(MyGUI::RenderManager::getInstance().getViewSize());
    loadScreen->show();
    root->renderOneFrame();
    window->update(true);
}

void Application::createFrameListener()
{
    MyGUI::PointerManager::getInstance().setVisible(true);
    auto& layouts = MyGUI::LayoutManager::getInstance();
    for (const char* layout :
         {"main.layout", "menubar.layout", "objectinfo.layout", "lightinfo.layout", "overview.layout", "dialogs.layout"})
        layouts.loadLayout(layout, "", nullptr);
    WorldEdits* edits = world->edits();
    editorInterface = new gui::Interface(gui);
    editorInterface->setWorld(world);
    editorInterface->setWindowWidth(window->getWidth());
    editorInterface->clickMenu(gui->findWidget<MyGUI::Button>("button4"));
    brushControls = new gui::BrushControls(gui, world->brush(), edits);
    scatterControls = new gui::ScatterControls(gui, *world);
    actions = new EditorActions(*world, mouse, cameraMan, editorInterface, brushControls);
    editorInput = new EditorInput(*world, *actions);
    actions->setInput(editorInput);
    selectionRectangle = new gui::SelectionRectangle(gui);
    actions->setRectangle(selectionRectangle);
    edits->setLeaving([this](SceneNode* node) { actions->objectLeaving(node); });
    edits->history().setListener([this] { editorInterface->historyChanged(); });
    brushOutline = new BrushOutline(sceneManager, world->tiles());
    brushCursor = new BrushCursor(world->pager(), brushOutline,
                                  [this](int x, int y, Vector3& point) { return actions->groundUnder(x, y, point); });
    // the editor runs in the world folder: the file dialog starts there
    worldFiles = new gui::WorldFiles(gui, std::filesystem::current_path().string(), world->pager(), edits,
                                     [this](const std::string& text) { editorInterface->showNotice(text); });
    // Flying stops a little above the ground: the near clip plane must not
    // cut into the terrain under the camera.
    cameraMan->setGround([this](float x, float z, float& y) { return world->pager()->groundCeiling(x, z, y); },
                         camera->getNearClipDistance() * 2.0f);
    recoveryKeeper = new RecoveryKeeper(gui, *world, editorInterface,
                                        [this](SceneNode* node) { actions->objectLeaving(node); });
    world->saver()->setOnSaved([this] { recoveryKeeper->discard(); });
    quit = new QuitFlow(gui, *edits, *world->saver(), *editorInterface, *worldFiles, *recoveryKeeper);

    InputRouting::Parts parts;
    parts.gui = gui;
    parts.keyboard = keyboard;
    parts.mouse = mouse;
    parts.world = world;
    parts.actions = actions;
    parts.input = editorInput;
    parts.quit = quit;
    parts.cameraMan = cameraMan;
    parts.windows = editorInterface;
    parts.files = worldFiles;
    parts.screenshot = [this] { saveScreenshot(window, root->getTimer()->getMilliseconds()); };
    routing = new InputRouting(parts);
    mouse->setEventCallback(routing);
    keyboard->setEventCallback(routing);

    loadScreen->hide();
    root->addFrameListener(this);
    root->addFrameListener(&frameCounter);
    // Window tests wait for this line before they send input.
    LogManager::getSingleton().logMessage("*** Editor ready ***");
    if (!interruptedSave.empty())
        editorInterface->showNotice(interruptedSave);
    recoveryKeeper->offer();
}

bool Application::frameRenderingQueued(const FrameEvent& evt)
{
    // X11 delivers window events (resize, close) only through a pump.
    windowEvents->pump();
    if (window->isClosed() || quit->finished())
        return false;
    keyboard->capture();
    mouse->capture();
    const int mode = world->mode();
    if (mode != lastMode)
    {
        // keys held across a mode change must not fly the camera on
        cameraMan->stop();
        lastMode = mode;
    }
    if (mode > EDIT_WALK)
        cameraMan->step(evt.timeSinceLastFrame);
    recoveryKeeper->update(evt.timeSinceLastFrame);
    world->saver()->update(SAVE_FRAME_PAUSE);
    editorInterface->updateNotice();
    quit->update();

    world->update(camera->getDerivedPosition());
    showCursor();
    editorInterface->overview()->update();

    if (fpsTimer > 2.0f)
    {
        fpsTimer = 0;
        const RenderTarget::FrameStats& stats = window->getStatistics();
        editorInterface->setFPS("FPS: " + StringConverter::toString(stats.avgFPS, 6) + " Tri: " +
                                StringConverter::toString(stats.triangleCount));
    }
    fpsTimer += evt.timeSinceLastFrame;
    return true;
}

void Application::showCursor()
{
    const OIS::MouseState& ms = mouse->getMouseState();
    BrushCursor::View view;
    view.mode = world->mode();
    view.x = ms.X.abs;
    view.y = ms.Y.abs;
    view.blocked = quit->dialogOpen() || MyGUI::InputManager::getInstance().isFocusMouse();
    view.cameraPosition = camera->getDerivedPosition();
    view.cameraOrientation = camera->getDerivedOrientation();
    view.scatter = world->scatterTool();
    brushCursor->update(view, world->brush());
    // walk mode: where the player is; the editing modes: the ground under
    // the cursor, or the selection's primary while it is dragged
    Vector3 point;
    SceneNode* dragged = editorInput->movingSelection() ? PickedObject::getJointNode(world->selection()) : nullptr;
    if (dragged != nullptr)
        editorInterface->showCoordinates(dragged->getPosition());
    else if (world->mode() == EDIT_WALK)
        editorInterface->showCoordinates(world->player()->getPlayerPosition());
    else if (brushCursor->groundPoint(point))
        editorInterface->showCoordinates(point);
    else
        editorInterface->clearCoordinates();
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

bool Application::windowClosing(RenderWindow*)
{
    return quit == nullptr || quit->windowMayClose();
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
