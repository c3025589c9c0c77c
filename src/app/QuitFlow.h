#pragma once

#include <MyGUI.h>

#include <memory>
#include "Kafle.h"

namespace kafle
{

namespace gui
{
class ChoiceDialog;
class Interface;
class WorldFiles;
} // namespace gui
class RecoveryKeeper;
class WorldEdits;
class WorldSaver;

// How the editor ends, and what Escape closes on the way: at once when
// nothing is unsaved, when a save under way ends if it writes everything,
// and after the question "Save changes before quitting?" otherwise. Escape
// closes the innermost open thing first and quits only with none open.
class QuitFlow
{
public:
    QuitFlow(MyGUI::Gui* gui, WorldEdits& edits, WorldSaver& saver, gui::Interface& windows,
             gui::WorldFiles& files, RecoveryKeeper& recovery);
    ~QuitFlow();

    QuitFlow(const QuitFlow&) = delete;
    QuitFlow& operator=(const QuitFlow&) = delete;

    // Escape or a close request.
    void requestQuit();
    // Escape; `fieldFocused`: a text field has the keyboard focus.
    void escapePressed(bool fieldFocused);
    // A close request of the window: true when it may close now (nothing
    // unsaved); otherwise the quit is asked for.
    bool windowMayClose();
    // Once a frame: a question whose reason is gone (a save ended under it)
    // closes, and the editor ends.
    void update();
    // A modal question is open: the editor's keys and clicks wait.
    bool questionOpen() const;
    // A question or the file dialog is open.
    bool dialogOpen() const;
    // The key goes to the open question, if there is one.
    bool keyToQuestion(MyGUI::KeyCode key);
    // The editor ends after this frame.
    bool finished() const { return done; }

private:
    // After the save a quit waited for: ends the editor when everything is
    // written; a failed save keeps it open, and an edit made meanwhile asks.
    void quitAfterSave(bool written);
    gui::ChoiceDialog* recoveryDialog() const;

    WorldEdits& edits;
    WorldSaver& saver;
    gui::Interface& windows;
    gui::WorldFiles& files;
    RecoveryKeeper& recovery;
    std::unique_ptr<gui::ChoiceDialog> question;
    bool done = false;
};

} // namespace kafle
