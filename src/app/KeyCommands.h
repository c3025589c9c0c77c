#pragma once

#include <OISKeyboard.h>
#include "Kafle.h"

namespace kafle
{

// The editor's key commands. Each key runs at most one.
enum class KeyCommand
{
    None,
    Quit,              // Escape
    ClearSelection,    // C
    ToggleGui,         // H
    SelectionToPointer,// I
    DropToGround,      // G
    FrameSelection,    // F
    CyclePolygonMode,  // R
    ToggleOverview,    // M
    Screenshot,        // Print Screen (SysRq)
    Undo,              // Ctrl+Z
    Redo,              // Ctrl+Y, Ctrl+Shift+Z
    Save,              // Ctrl+S
    Duplicate,         // Ctrl+D
    Copy,              // Ctrl+C
    Paste,             // Ctrl+V
    DeleteSelection,   // Delete
};

// The command of a key pressed while no text field has the keyboard focus,
// with Control and Shift held or not.
KeyCommand commandForKey(OIS::KeyCode key, bool control = false, bool shift = false);

// Keys that fly the camera in the editing modes.
bool isCameraKey(OIS::KeyCode key);

} // namespace kafle
