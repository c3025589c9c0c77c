#pragma once

#include <OIS.h>

#include "app/EditorInput.h"

#include <functional>
#include "Kafle.h"

namespace MyGUI
{
class Gui;
}

namespace Ogre
{
class RenderWindow;
}

namespace kafle
{

namespace gui
{
class Interface;
class WorldFiles;
} // namespace gui
class EditorActions;
class EditorInput;
class EditorWorld;
class QuitFlow;
class SteadyCameraMan;

// Where a key or a mouse event goes: an open question or the file dialog
// takes it first, then a text field with the keyboard focus, then the GUI,
// then the editor's key commands and the mouse dispatch; keys the commands
// leave fly the camera in the editing modes.
class InputRouting : public OIS::KeyListener, public OIS::MouseListener
{
public:
    struct Parts
    {
        MyGUI::Gui* gui = nullptr;
        OIS::Keyboard* keyboard = nullptr;
        OIS::Mouse* mouse = nullptr;
        EditorWorld* world = nullptr;
        EditorActions* actions = nullptr;
        EditorInput* input = nullptr;
        QuitFlow* quit = nullptr;
        SteadyCameraMan* cameraMan = nullptr;
        gui::Interface* windows = nullptr;
        gui::WorldFiles* files = nullptr;
        // Print Screen: the window's picture.
        std::function<void()> screenshot;
    };
    explicit InputRouting(const Parts& parts);

    bool keyPressed(const OIS::KeyEvent& arg) override;
    bool keyReleased(const OIS::KeyEvent& arg) override;
    bool mouseMoved(const OIS::MouseEvent& arg) override;
    bool mousePressed(const OIS::MouseEvent& arg, OIS::MouseButtonID id) override;
    bool mouseReleased(const OIS::MouseEvent& arg, OIS::MouseButtonID id) override;

    // A text field has the keyboard focus: keys are typing, not commands.
    static bool textFieldHasFocus();
    // The keyboard and the mouse of the window, buffered, with the desktop's
    // pointer and keyboard left free.
    static OIS::InputManager* openInput(Ogre::RenderWindow* window, OIS::Keyboard*& keyboard, OIS::Mouse*& mouse);

private:
    // Runs the key's command; false when the key has none.
    bool runKeyCommand(const OIS::KeyEvent& arg);
    // Key H: the menu bar "pop" and the window "w1" each swap visibility.
    void toggleGui();
    // The modifiers held now, both Control and both Shift keys counted.
    HeldKeys heldKeys() const;

    Parts p;
};

} // namespace kafle
