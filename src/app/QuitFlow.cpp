/*
 * Leads every way of ending the editor to one flag, `done`, which finished() reports. requestQuit
 * sets it at once, leaves it to a callback on the save under way, or asks a question whose answer
 * decides. The callbacks may run much later, so quitAfterSave looks at the history afresh.
 */
#include "app/QuitFlow.h"

#include "gui/ChoiceDialog.h"
#include "gui/DialogRules.h"
#include "gui/Interface.h"
#include "gui/WorldFiles.h"
#include "world/RecoveryKeeper.h"
#include "world/WorldEdits.h"
#include "world/WorldSaver.h"

#include <OgreLogManager.h>

#include <string>
#include "Kafle.h"

namespace kafle
{

namespace
{
void log(const std::string& line)
{
    LogManager::getSingleton().logMessage(line);
}
}

// The order of the button names fixes the answer numbers in requestQuit: save is 0, discard 1,
// cancel 2.
QuitFlow::QuitFlow(MyGUI::Gui* gui, WorldEdits& edits, WorldSaver& saver, gui::Interface& windows,
                   gui::WorldFiles& files, RecoveryKeeper& recovery)
    : edits(edits), saver(saver), windows(windows), files(files), recovery(recovery),
      question(new gui::ChoiceDialog(gui, "w5", {"w5/save", "w5/discard", "w5/cancel"}))
{
}

// Defined here because the header only declares ChoiceDialog, and unique_ptr needs the full type
// to delete it.
QuitFlow::~QuitFlow() = default;

gui::ChoiceDialog* QuitFlow::recoveryDialog() const
{
    return recovery.dialog();
}

void QuitFlow::requestQuit()
{
    switch (gui::quitStep(edits.history().modified(), saver.coversWorld()))
    {
    case gui::QuitStep::QuitNow:
        done = true;
        return;
    case gui::QuitStep::WaitForSave:
        // nothing to ask: the save under way writes everything
        log("Quit: once the save under way ends");
        // The callback holds `this`, so the flow must still exist when the save ends.
        saver.whenSaved([this](bool written) { quitAfterSave(written); });
        return;
    case gui::QuitStep::Ask:
        break;
    }
    // A second request while the question is open leaves it as it is.
    if (question->isOpen())
        return;
    log("Quit: unsaved changes, asking");
    question->ask("Save changes before quitting?", [this](size_t answer) {
        switch (answer)
        {
        case 0:
            saver.save([this](bool written) { quitAfterSave(written); });
            break;
        case 1:
            log("Quit: without saving");
            done = true;
            break;
        // Cancel, answer 2, changes nothing: the editor goes on.
        default:
            break;
        }
    });
}

void QuitFlow::quitAfterSave(bool written)
{
    // a save that fails keeps the editor open, its notice showing why; an
    // edit made while the files were written asks again
    if (!written)
        return;
    // Goes through requestQuit again so that the new edit gets the same choice of steps as a first
    // request.
    if (edits.history().modified())
        requestQuit();
    else
        done = true;
}

void QuitFlow::escapePressed(bool fieldFocused)
{
    gui::OpenParts open;
    open.question = questionOpen();
    open.fileDialog = files.dialogOpen();
    open.field = fieldFocused;
    const gui::EscapeStep step = windows.escape(open);
    // window tests follow the presses by these lines
    if (step != gui::EscapeStep::Quit)
        log(std::string("Escape: ") + gui::escapeStepName(step));
    switch (step)
    {
    case gui::EscapeStep::AnswerQuestion:
        // Stops at the first dialog that takes the key, so one Escape answers one question. The
        // recovery dialog may be null.
        for (gui::ChoiceDialog* dialog : {question.get(), recoveryDialog()})
            if (dialog && dialog->keyPressed(MyGUI::KeyCode::Escape))
                break;
        break;
    case gui::EscapeStep::CloseFileDialog:
        files.keyPressed(MyGUI::KeyCode::Escape);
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

// After a false the window stays, and any end comes through finished().
bool QuitFlow::windowMayClose()
{
    if (!edits.history().modified())
        return true;
    requestQuit();
    return false;
}

// Covers a save that was running when the question came up: once it leaves nothing modified, the
// quit already asked for goes ahead.
void QuitFlow::update()
{
    // the question's reason is gone (a save ended under it): nothing to ask
    if (question->isOpen() && !edits.history().modified())
    {
        question->close();
        done = true;
    }
}

bool QuitFlow::questionOpen() const
{
    const gui::ChoiceDialog* restore = recoveryDialog();
    return question->isOpen() || (restore && restore->isOpen());
}

bool QuitFlow::dialogOpen() const
{
    return questionOpen() || files.dialogOpen();
}

// True means a question was open, not that the key meant something to it, so the caller drops
// other keys too.
bool QuitFlow::keyToQuestion(MyGUI::KeyCode key)
{
    // an open question takes the keyboard: Enter and Escape answer it
    for (gui::ChoiceDialog* dialog : {question.get(), recoveryDialog()})
        if (dialog && dialog->isOpen())
        {
            dialog->keyPressed(key);
            return true;
        }
    return false;
}

} // namespace kafle
