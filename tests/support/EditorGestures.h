#pragma once

// What a user does in the editor's window, shared by every window test:
// starting it and waiting for the world, clicks and keys, moves that keep the
// camera still, drags, typing into a field, choosing a mode, saving. Each
// gesture leaves the editor time to see it: input is read once per frame, and
// a frame of the software renderer takes up to a few hundred milliseconds on a
// loaded machine.

#include "WindowSteps.h"

#include <string>

class WindowSession;

// Seconds a gesture waits before the next one.
namespace settle
{
constexpr double kClick = 1.0;     // after a click: a few frames
constexpr double kKey = 0.5;       // after a key press
constexpr double kModifier = 0.6;  // after a held key goes down or up
constexpr double kMove = 1.0;      // after the cursor reaches its point
constexpr double kButton = 0.8;    // after a mouse button goes down or up
constexpr double kDragStep = 0.5;  // after each motion of a drag
constexpr double kSelect = 0.3;    // after selecting a field's text
constexpr double kTyped = 0.5;     // after typing into a field
constexpr double kNotice = 1.5;    // after a save, before the notice is looked at
constexpr double kWorld = 1.0;     // after the first world frame
} // namespace settle

// Starts the editor in the session's world and waits for the world to show.
void startEditor(WindowSession& s, const std::string& shotName = "first-frame");
// Waits for the render window, the ready line and the first world frame (the
// dark loading image stays until the shaders are compiled).
void waitForWorld(WindowSession& s, const std::string& shotName = "first-frame");

void click(WindowSession& s, Point p, int button = 1);
void key(WindowSession& s, const std::string& keysym);

// In the editing modes a bare mouse move over the world turns the camera;
// with Control held it does not, so the cursor reaches a fixed screen point
// and the view stays.
void moveStill(WindowSession& s, Point p);
void clickStill(WindowSession& s, Point p, int button = 1);

// A drag with the left button and a key held: x or y for a drag along that
// axis, ctrl for a drag over the ground (Control also keeps the camera still;
// so do X and Y). The cursor goes in `steps` motions, as a hand moves; each
// motion event is one drag step.
void dragWith(WindowSession& s, const std::string& heldKey, Point from, Point to, int steps = 4);

// Replaces the text of an edit field: its old text selected with End and
// Shift+Home (not Control+A: in the editing modes every key also reaches the
// camera, and A moves it), then typed over.
void type(WindowSession& s, Point field, const std::string& text);

// Lets the editor render a couple of seconds: the statistics text is
// rewritten every two seconds of frames, so once it changes, frames (and
// with them the input capture) have run since the call.
bool letFramesRun(WindowSession& s);

// Waits until the world stands still: two looks a second apart that differ
// in less than 1/500 of the world region. The free-look camera coasts on
// after a key is released, the longer the slower the frames. False when it
// does not come to rest in time.
bool waitForStillView(WindowSession& s, double seconds = 60);

// Clicks a mode button and waits for the mode's name on standard output.
void chooseMode(WindowSession& s, Point button, const std::string& line);

// "Save world" in the World menu; returns once the save has ended (the scene
// file, written last, is rewritten, or a failure is logged) and leaves the
// notice open.
void saveWorld(WindowSession& s);
void closeNotice(WindowSession& s);

// Ends the editor as a user who keeps no unsaved changes: Escape (again while
// it closes an open window instead), and "Quit without saving" when the
// editor asks first. Returns the exit status as
// WindowSession::waitExit does.
int quitDiscarding(WindowSession& s);
