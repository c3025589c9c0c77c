/*
 * Sorts OIS input between the GUI, the editor and the camera. A key press goes down a chain of
 * early returns in keyPressed, and what is left at its end runs a command or moves the camera; a
 * release has no such chain. Mouse events go to MyGUI first, and its answer travels with them to
 * EditorInput. The handlers also poll the devices held in Parts, for the modifiers and the
 * pointer's place.
 */
#include "app/InputRouting.h"

#include "app/EditorActions.h"
#include "app/EditorInput.h"
#include "app/KeyCommands.h"
#include "app/OisToBites.h"
#include "app/QuitFlow.h"
#include "app/SteadyCameraMan.h"
#include "gui/Interface.h"
#include "gui/OverviewMap.h"
#include "gui/WorldFiles.h"
#include "scene/PickedObject.h"
#include "scene/PlacedNode.h"
#include "terrain/TerrainPager.h"
#include "world/EditorWorld.h"
#include "world/WorldEdits.h"
#include "world/WorldSaver.h"

#include <MyGUI.h>
#include <OgreCamera.h>
#include <OgreRenderWindow.h>
#include <OgreSceneNode.h>
#include "Kafle.h"

namespace kafle
{

namespace
{
// X and Y carry both the window position and the motion since the last event; the wheel is passed
// only as its running total in z.
PointerEvent pointerEvent(const OIS::MouseEvent& arg)
{
    PointerEvent e;
    e.x = arg.state.X.abs;
    e.y = arg.state.Y.abs;
    e.z = arg.state.Z.abs;
    e.dx = arg.state.X.rel;
    e.dy = arg.state.Y.rel;
    return e;
}

// Every id other than left and right counts as the middle button, a mouse's extra side buttons
// included.
PointerButton pointerButton(OIS::MouseButtonID id)
{
    switch (id)
    {
    case OIS::MB_Left: return PointerButton::Left;
    case OIS::MB_Right: return PointerButton::Right;
    default: return PointerButton::Middle;
    }
}
} // namespace

// Copies the pointers, not the objects, so those must be set and must outlive the router.
InputRouting::InputRouting(const Parts& parts) : p(parts) {}

OIS::InputManager* InputRouting::openInput(RenderWindow* window, OIS::Keyboard*& keyboard, OIS::Mouse*& mouse)
{
    size_t handle = 0;
    // OIS takes the window as decimal text, so the native handle is read as a number and converted
    // below.
    window->getCustomAttribute("WINDOW", &handle);
    OIS::ParamList params;
    params.insert(std::make_pair(std::string("WINDOW"), std::to_string(handle)));
    // Leave the desktop's pointer and keyboard free (a grabbed pointer traps
    // the user on Linux) and hide the system cursor under the GUI's own.
    params.insert(std::make_pair(std::string("x11_mouse_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_keyboard_grab"), std::string("false")));
    params.insert(std::make_pair(std::string("x11_mouse_hide"), std::string("true")));
    OIS::InputManager* inputManager = OIS::InputManager::createInputSystem(params);
    // True asks for buffered input; OIS calls a listener's methods only for buffered devices.
    keyboard = static_cast<OIS::Keyboard*>(inputManager->createInputObject(OIS::OISKeyboard, true));
    mouse = static_cast<OIS::Mouse*>(inputManager->createInputObject(OIS::OISMouse, true));
    // Fills the text of key events with Unicode characters, which keyPressed hands to MyGUI for
    // typing.
    keyboard->setTextTranslation(OIS::Keyboard::Unicode);
    // Ungrabbed, OIS only adds motion deltas to a start position that is off
    // by its 6-pixel warp margin; starting from there makes positions exact.
    OIS::MouseState& ms = const_cast<OIS::MouseState&>(mouse->getMouseState());
    ms.X.abs = 6;
    ms.Y.abs = 6;
    return inputManager;
}

// Climbs from the focused widget through its parents, since the focus may sit on a widget inside
// the edit box.
bool InputRouting::textFieldHasFocus()
{
    MyGUI::Widget* focus = MyGUI::InputManager::getInstance().getKeyFocusWidget();
    for (MyGUI::Widget* w = focus; w != nullptr; w = w->getParent())
    {
        // Visibility and enabling are asked with the parents' included: a field in a hidden window
        // that still holds the focus does not swallow the editor's keys.
        if (w->isType<MyGUI::EditBox>())
            return focus->getInheritedVisible() && focus->getInheritedEnabled();
    }
    return false;
}

bool InputRouting::keyPressed(const OIS::KeyEvent& arg)
{
    auto& input = MyGUI::InputManager::getInstance();
    // Escape comes before even an open question, because escapePressed picks for itself the one
    // thing to close.
    if (arg.key == OIS::KC_ESCAPE)
    {
        p.quit->escapePressed(textFieldHasFocus());
        return true;
    }
    // The cast needs no table because MyGUI numbers its keys as OIS does.
    if (p.quit->keyToQuestion(MyGUI::KeyCode::Enum(arg.key)))
        return true;
    // the file dialog takes every key: typing goes to its fields, Enter and
    // Escape (outside them) to the dialog, and no editor command runs
    if (p.files->dialogOpen())
    {
        if (textFieldHasFocus())
            input.injectKeyPress(MyGUI::KeyCode::Enum(arg.key), arg.text);
        else
            p.files->keyPressed(MyGUI::KeyCode::Enum(arg.key));
        return true;
    }
    // While a text field has the keyboard focus its keys are typing: they go
    // to the field only (Escape, above, gives the focus back to the editor).
    if (textFieldHasFocus())
    {
        input.injectKeyPress(MyGUI::KeyCode::Enum(arg.key), arg.text);
        return true;
    }
    input.injectKeyPress(MyGUI::KeyCode::Enum(arg.key), 0);
    const OIS::MouseState& ms = p.mouse->getMouseState();
    if (input.injectMouseMove(ms.X.abs, ms.Y.abs, ms.Z.abs))
        input.injectKeyPress(MyGUI::KeyCode::Enum(arg.key), arg.text);

    // a key that ran a command (Ctrl+S, say) does not also fly the camera
    if (runKeyCommand(arg))
        return true;
    // Relies on the editing modes coming after EDIT_WALK in the enum. Plain D has no command and
    // gets here to move the camera, while Ctrl+D has duplicated and returned above.
    if (p.world->mode() > EDIT_WALK)
        p.cameraMan->keyPressed(toBitesKeyEvent(arg, true));
    return true;
}

// Returns true for a key that has a command even when there is nothing to do: G with nothing
// selected is used up and does not reach the camera.
bool InputRouting::runKeyCommand(const OIS::KeyEvent& arg)
{
    OIS::Keyboard* keyboard = p.keyboard;
    const bool control = keyboard->isKeyDown(OIS::KC_LCONTROL) || keyboard->isKeyDown(OIS::KC_RCONTROL);
    const bool shift = keyboard->isKeyDown(OIS::KC_LSHIFT) || keyboard->isKeyDown(OIS::KC_RSHIFT);
    PickedObject* selected = p.world->selection();
    WorldEdits* edits = p.world->edits();
    switch (commandForKey(arg.key, control, shift))
    {
    case KeyCommand::Quit:
        p.quit->escapePressed(textFieldHasFocus());
        break;
    case KeyCommand::Save:
        p.world->saver()->save();
        break;
    case KeyCommand::ClearSelection:
        p.actions->clearSelection();
        break;
    case KeyCommand::ToggleGui:
        toggleGui();
        break;
    case KeyCommand::SelectionToPointer:
        if (selected)
        {
            SceneNode* node = PickedObject::engineObject(selected)->getParentSceneNode();
            // Reads the whole transform and replaces only the position, so the rest is written
            // back as it was.
            NodeTransform t = WorldEdits::transformOf(node);
            t.position = p.world->pager()->get3dPointer()->getPosition();
            edits->setTransform(node, t, "Move to pointer", "");
        }
        break;
    case KeyCommand::DropToGround:
        if (selected)
            edits->dropToGround(PickedObject::getJointNode(selected));
        break;
    case KeyCommand::FrameSelection:
        // walk mode's camera follows the player: there is nothing to frame with
        if (selected && p.world->mode() > EDIT_WALK)
            p.actions->frameSelection();
        break;
    case KeyCommand::Undo:
        p.actions->requestUndo();
        break;
    case KeyCommand::Redo:
        p.actions->requestRedo();
        break;
    case KeyCommand::CyclePolygonMode:
    {
        Camera* camera = p.world->camera();
        switch (camera->getPolygonMode())
        {
        case PM_SOLID: camera->setPolygonMode(PM_WIREFRAME); break;
        case PM_WIREFRAME: camera->setPolygonMode(PM_POINTS); break;
        default: camera->setPolygonMode(PM_SOLID); break;
        }
        break;
    }
    case KeyCommand::Screenshot:
        p.screenshot();
        break;
    case KeyCommand::ToggleOverview:
        p.windows->overview()->toggle();
        break;
    case KeyCommand::Duplicate:
        if (p.actions->group().duplicate())
            p.windows->selectionChanged();
        break;
    case KeyCommand::Copy:
        p.actions->group().copy();
        break;
    case KeyCommand::Paste:
    {
        // at the ground under the cursor, else at the 3D pointer
        const OIS::MouseState& ms = p.mouse->getMouseState();
        Vector3 at;
        if (!p.actions->groundUnder(ms.X.abs, ms.Y.abs, at))
            at = p.world->pager()->get3dPointer()->getPosition();
        if (p.actions->group().paste(at))
            p.windows->selectionChanged();
        break;
    }
    case KeyCommand::DeleteSelection:
        p.actions->group().deleteSelected();
        break;
    case KeyCommand::None:
        return false;
    }
    return true;
}

void InputRouting::toggleGui()
{
    // Each widget flips from its own state, so with one shown and the other hidden a press
    // exchanges them instead of hiding both.
    for (const char* name : {"pop", "w1"})
    {
        MyGUI::Widget* w = p.gui->findWidget<MyGUI::Widget>(name);
        w->setVisible(!w->getVisible());
    }
}

// Unlike keyPressed it has no early return and no mode test, so the GUI and the camera both hear
// of a release whatever is open.
bool InputRouting::keyReleased(const OIS::KeyEvent& arg)
{
    auto& input = MyGUI::InputManager::getInstance();
    input.injectKeyRelease(MyGUI::KeyCode::Enum(arg.key));
    const OIS::MouseState& ms = p.mouse->getMouseState();
    if (!textFieldHasFocus() && input.injectMouseMove(ms.X.abs, ms.Y.abs, ms.Z.abs))
        input.injectKeyRelease(MyGUI::KeyCode::Enum(arg.key));
    // a movement key released anywhere ends its motion, even one pressed
    // before a field took the focus
    p.cameraMan->keyReleased(toBitesKeyEvent(arg, false));
    return true;
}

bool InputRouting::mouseMoved(const OIS::MouseEvent& arg)
{
    // The GUI hears of motion even under an open dialog, so the dialog's own widgets can follow
    // the pointer; only the editor is then left out.
    const bool overGui =
        MyGUI::InputManager::getInstance().injectMouseMove(arg.state.X.abs, arg.state.Y.abs, arg.state.Z.abs);
    if (p.quit->dialogOpen())
        return true;
    p.input->mouseMoved(pointerEvent(arg), heldKeys(), overGui);
    return true;
}

// Polled when the mouse event arrives, because an OIS mouse event carries no key state.
HeldKeys InputRouting::heldKeys() const
{
    HeldKeys keys;
    keys.control = p.keyboard->isKeyDown(OIS::KC_LCONTROL) || p.keyboard->isKeyDown(OIS::KC_RCONTROL);
    keys.shift = p.keyboard->isKeyDown(OIS::KC_LSHIFT) || p.keyboard->isKeyDown(OIS::KC_RSHIFT);
    keys.x = p.keyboard->isKeyDown(OIS::KC_X);
    keys.y = p.keyboard->isKeyDown(OIS::KC_Y);
    return keys;
}

bool InputRouting::mousePressed(const OIS::MouseEvent& arg, OIS::MouseButtonID id)
{
    const bool took = MyGUI::InputManager::getInstance().injectMousePress(arg.state.X.abs, arg.state.Y.abs,
                                                                         MyGUI::MouseButton::Enum(id));
    // a slider dragged from press to release is one step of the history
    p.world->edits()->history().setGestureActive(true);
    // While a dialog is open every press is reported as taken, even one that lands beside it.
    p.input->mousePressed(pointerEvent(arg), pointerButton(id), took || p.quit->dialogOpen(), heldKeys());
    return true;
}

bool InputRouting::mouseReleased(const OIS::MouseEvent& arg, OIS::MouseButtonID id)
{
    const bool took = MyGUI::InputManager::getInstance().injectMouseRelease(arg.state.X.abs, arg.state.Y.abs,
                                                                           MyGUI::MouseButton::Enum(id));
    // The gesture ends only after MyGUI has had the release, so an edit made by a widget's release
    // handler still belongs to the step.
    p.world->edits()->history().setGestureActive(false);
    p.input->mouseReleased(pointerEvent(arg), pointerButton(id), took || p.quit->dialogOpen());
    return true;
}

} // namespace kafle
