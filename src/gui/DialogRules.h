#pragma once
#include "Kafle.h"

namespace kafle
{

// What Escape closes and whether quitting asks first, as rules on plain
// values: the editor reads what is open and what the save is doing, and these
// say what happens.
namespace gui
{

// What is open when Escape is pressed.
struct OpenParts
{
    bool question = false;    // a modal question (quit, restore)
    bool menu = false;        // a menu of the menu bar is dropped down
    bool list = false;        // a combo box's list is dropped down
    bool fileDialog = false;  // the file dialog (modal)
    bool field = false;       // a text field has the keyboard
    bool notice = false;      // the notice window
    bool picker = false;      // the colour picker
    bool inspector = false;   // the object or light inspector
    bool overview = false;    // the overview map
};

enum class EscapeStep
{
    AnswerQuestion,  // the question's own Escape answer (its last button)
    CloseMenu,
    CloseList,
    CloseFileDialog,  // as Cancel, from its fields too
    LeaveField,       // the field gives the keyboard back
    CloseNotice,
    CancelPicker,     // as the picker's Cancel
    CloseInspector,
    CloseOverview,
    Quit              // nothing left to close: the quit flow
};

// Escape closes the innermost thing first, one thing per press: a question,
// then a dropped menu or list, the file dialog, a field's focus, the notice,
// the colour picker, an inspector, the overview map (kept open longest: it
// is looked at while working); only with none of them open does it quit.
EscapeStep escapeStep(const OpenParts& open);

// What a step did, for the log: "closed the menu", "left the field" ...
const char* escapeStepName(EscapeStep step);

enum class QuitStep
{
    QuitNow,      // nothing would be lost
    WaitForSave,  // a save under way writes everything: quit when it ends
    Ask           // "Save changes before quitting?"
};

// modified: the world has changes that are not saved. saveCoversWorld: a save
// under way will write the world as it is now (no edit came after its copy,
// or its copy is still to be taken).
QuitStep quitStep(bool modified, bool saveCoversWorld);

} // namespace gui

} // namespace kafle
