/*
 * Looks up the command of a key in two tables, the Control one first, and tells which keys the
 * camera can use.
 */
#include "app/KeyCommands.h"

#include "app/OisToBites.h"
#include "Kafle.h"

namespace kafle
{

KeyCommand commandForKey(OIS::KeyCode key, bool control, bool shift)
{
    // A key missing from this table falls through to the plain one: Ctrl+C copies and stops here,
    // but Ctrl+H still toggles the GUI.
    if (control)
    {
        switch (key)
        {
        case OIS::KC_Z: return shift ? KeyCommand::Redo : KeyCommand::Undo;
        case OIS::KC_Y: return KeyCommand::Redo;
        case OIS::KC_S: return KeyCommand::Save;
        case OIS::KC_D: return KeyCommand::Duplicate;
        case OIS::KC_C: return KeyCommand::Copy;
        case OIS::KC_V: return KeyCommand::Paste;
        default: break;
        }
    }
    switch (key)
    {
    case OIS::KC_ESCAPE: return KeyCommand::Quit;
    case OIS::KC_C: return KeyCommand::ClearSelection;
    case OIS::KC_H: return KeyCommand::ToggleGui;
    case OIS::KC_I: return KeyCommand::SelectionToPointer;
    case OIS::KC_G: return KeyCommand::DropToGround;
    case OIS::KC_F: return KeyCommand::FrameSelection;
    case OIS::KC_R: return KeyCommand::CyclePolygonMode;
    case OIS::KC_M: return KeyCommand::ToggleOverview;
    case OIS::KC_SYSRQ: return KeyCommand::Screenshot;
    case OIS::KC_DELETE: return KeyCommand::DeleteSelection;
    default: return KeyCommand::None;
    }
}

bool isCameraKey(OIS::KeyCode key)
{
    // Rests on 0 meaning no keycode. S and D count as camera keys although they have Control
    // commands.
    return toBitesKeycode(key) != 0;
}

} // namespace kafle
