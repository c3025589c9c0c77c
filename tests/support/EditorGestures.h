#pragma once

// What a user does in the editor's window, shared by every window test:
// starting it and waiting for the world, clicks and keys, moves that keep the
// camera still, drags, typing into a field, choosing a mode, saving. Each
// gesture waits until the editor has seen it: the editor counts the frames
// it draws (WindowSession::frames), input is read once per frame, and a frame
// of the software renderer takes from a few milliseconds to a few hundred on
// a loaded machine, so a wait for frames is as short as the machine allows
// and as long as it needs.

#include "WindowSteps.h"

#include <string>

class WindowSession;

namespace settle
{
// Frames after an input until its result is on screen: the frame under way
// may have read its input already; the next one reads it and reacts; the one
// after draws the reaction.
constexpr int kFrames = 3;
// Longest wait for those frames before the test fails: a frame that takes
// this long is a hung editor, not a slow machine.
constexpr double kFrameTimeout = 30;
// The GUI fades windows, menus, combo lists and tab sheets in and out over up
// to a third of a second of frame time (the GUI library's fade speeds); a
// picture compared after such a gesture waits this long of frames.
constexpr double kFade = 0.4;
} // namespace settle

// Waits until the editor has read the input sent before the call and drawn
// what it made of it. A running editor that draws no frames fails the test
// (an exception ends it); one that has ended returns at once, for the test
// to look at why.
void inputSeen(WindowSession& s);
// inputSeen, and frames until a fade the input started has ended.
void guiSettled(WindowSession& s);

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

// Lets the editor draw the frames a picture to compare waits for: those that
// read the last input and draw it, and those of a fade it started (see
// guiSettled). False when the editor has ended.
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
