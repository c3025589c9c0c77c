/*
 * Decides from plain flags what one press of Escape closes and whether quitting must ask first.
 * escapeStep() tests the flags from the innermost part outwards and returns at the first that is
 * set; its Quit answer closes nothing itself, and quitStep() settles separately how quitting
 * proceeds. The functions keep no state between calls.
 */
#include "gui/DialogRules.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
{

EscapeStep escapeStep(const OpenParts& open)
{
    // a question takes every key until it is answered
    if (open.question)
        return EscapeStep::AnswerQuestion;
    // popups lie above everything else
    if (open.menu)
        return EscapeStep::CloseMenu;
    if (open.list)
        return EscapeStep::CloseList;
    // a modal dialog goes as a whole, also from the field it opened in
    if (open.fileDialog)
        return EscapeStep::CloseFileDialog;
    // With a field focused and the inspector open this gives LeaveField; CloseInspector follows
    // only once field is false.
    if (open.field)
        return EscapeStep::LeaveField;
    if (open.notice)
        return EscapeStep::CloseNotice;
    if (open.picker)
        return EscapeStep::CancelPicker;
    if (open.inspector)
        return EscapeStep::CloseInspector;
    if (open.overview)
        return EscapeStep::CloseOverview;
    return EscapeStep::Quit;
}

const char* escapeStepName(EscapeStep step)
{
    switch (step)
    {
    case EscapeStep::AnswerQuestion: return "answered the question";
    case EscapeStep::CloseMenu: return "closed the menu";
    case EscapeStep::CloseList: return "closed the list";
    case EscapeStep::CloseFileDialog: return "closed the file dialog";
    case EscapeStep::LeaveField: return "left the field";
    case EscapeStep::CloseNotice: return "closed the notice";
    case EscapeStep::CancelPicker: return "closed the colour picker";
    case EscapeStep::CloseInspector: return "closed the inspector";
    case EscapeStep::CloseOverview: return "closed the overview map";
    case EscapeStep::Quit: return "quit";
    }
    // Reached only by a value outside the enumeration; without a default case the compiler can
    // warn of a step that has no name.
    return "";
}

QuitStep quitStep(bool modified, bool saveCoversWorld)
{
    if (!modified)
        return QuitStep::QuitNow;
    return saveCoversWorld ? QuitStep::WaitForSave : QuitStep::Ask;
}

} // namespace gui

} // namespace kafle
