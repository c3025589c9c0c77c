// The editor's mouse rules by mode, button and what lies under the cursor,
// checked against a recording stand-in for the world.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "world/EditorWorld.h"
#include "app/EditorInput.h"

using namespace kafle;

namespace
{

// What lies under the cursor in the fake world.
enum class Under
{
    Ground,  // terrain first
    Object,  // an object in front of the ground
    Sky,     // nothing at all
};

class FakeWorld : public EditorTarget
{
public:
    Under under = Under::Ground;
    bool selected = false;
    Ogre::Vector3 selection{0, 0, 0};
    std::vector<std::string> calls;

    bool groundUnder(int x, int y, Ogre::Vector3& point) override
    {
        // the ground ray looks through objects
        if (under == Under::Sky)
            return false;
        point = Ogre::Vector3(float(x) * 10, 0, float(y) * 10);
        return true;
    }
    bool groundFirstUnder(int x, int y, Ogre::Vector3& point) override
    {
        point = Ogre::Vector3(float(x) * 10, 0, float(y) * 10);
        return under == Under::Ground;
    }
    void walkTo(const Ogre::Vector3& p) override { record("walk", p); }
    void stampBrush(const Ogre::Vector3& p) override { record("stamp", p); }
    void placePointer(const Ogre::Vector3& p) override { record("pointer", p); }
    void selectUnder(int, int) override
    {
        calls.push_back("select");
        selected = under == Under::Object;
    }
    void toggleUnder(int, int) override
    {
        calls.push_back("toggle");
        selected = true;
    }
    void showRectangle(int x0, int y0, int x1, int y1) override
    {
        calls.push_back("rect " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) + " " +
                        std::to_string(y1));
    }
    void hideRectangle() override { calls.push_back("hide rect"); }
    void selectInRectangle(int x0, int y0, int x1, int y1) override
    {
        calls.push_back("select in " + std::to_string(x0) + " " + std::to_string(y0) + " " + std::to_string(x1) +
                        " " + std::to_string(y1));
    }
    void clearSelection() override
    {
        calls.push_back("clear");
        selected = false;
    }
    bool hasSelection() override { return selected; }
    void openInspector() override { calls.push_back("inspect"); }
    void turnCamera(int dx, int dy) override
    {
        calls.push_back("turn " + std::to_string(dx) + " " + std::to_string(dy));
    }
    void showPointer(const std::string& name) override { calls.push_back("shape " + name); }
    Ogre::Vector3 selectionPosition() override { return selection; }
    void moveSelection(const Ogre::Vector3& p) override
    {
        selection = p;
        record("move", p);
    }
    void beginDrag() override { calls.push_back("begin drag"); }
    void endDrag() override { calls.push_back("end drag"); }
    void beginStroke(const Ogre::Vector3& p) override { record("begin stroke", p); }
    void strokeTo(const Ogre::Vector3& p) override { record("stroke", p); }
    void endStroke() override { calls.push_back("end stroke"); }

    std::string joined() const
    {
        std::string out;
        for (const std::string& c : calls)
            out += (out.empty() ? "" : ", ") + c;
        return out;
    }

private:
    void record(const char* what, const Ogre::Vector3& p)
    {
        std::ostringstream s;
        s << what << " " << p.x << " " << p.y << " " << p.z;
        calls.push_back(s.str());
    }
};

PointerEvent at(int x, int y, int dx = 0, int dy = 0)
{
    PointerEvent e;
    e.x = x;
    e.y = y;
    e.dx = dx;
    e.dy = dy;
    return e;
}

struct Fixture
{
    EditorWorld editor{nullptr, nullptr};
    FakeWorld world;
    EditorInput input{editor, world};

    void click(PointerButton b, int x = 3, int y = 4)
    {
        input.mousePressed(at(x, y), b, false);
        input.mouseReleased(at(x, y), b, false);
    }
};

// A click (press and release in place, neither taken by the GUI) in each mode
// with each button over each kind of target.
TEST(EditorInput, ClickByModeButtonAndTarget)
{
    const PointerButton L = PointerButton::Left, R = PointerButton::Right, M = PointerButton::Middle;
    const struct
    {
        int32_t mode;
        PointerButton button;
        Under under;
        bool selected;
        const char* calls;
    } cases[] = {
        {EDIT_WALK, L, Under::Ground, false, "walk 30 0 40"},
        {EDIT_WALK, L, Under::Object, false, "walk 30 0 40"},  // looks through objects to the ground
        {EDIT_WALK, L, Under::Sky, false, ""},
        {EDIT_WALK, R, Under::Ground, false, ""},
        {EDIT_WALK, M, Under::Ground, false, ""},
        {EDIT_MAP, L, Under::Ground, false, "stamp 30 0 40"},
        {EDIT_MAP, R, Under::Ground, false, "stamp 30 0 40"},  // every button stamps
        {EDIT_MAP, M, Under::Object, false, "stamp 30 0 40"},
        {EDIT_MAP, L, Under::Sky, false, ""},
        {EDIT_TEXTURE, L, Under::Ground, false, "stamp 30 0 40"},
        {EDIT_OBJECTS, L, Under::Ground, true, "pointer 30 0 40"},  // the selection stays
        {EDIT_OBJECTS, L, Under::Object, false, "select"},
        {EDIT_OBJECTS, L, Under::Sky, true, "select"},
        {EDIT_OBJECTS, R, Under::Ground, true, "clear"},
        {EDIT_OBJECTS, R, Under::Object, true, "inspect"},
        {EDIT_OBJECTS, R, Under::Object, false, ""},
        {EDIT_OBJECTS, M, Under::Object, true, ""},
        {EDIT_NONE, L, Under::Ground, false, ""},
    };
    for (const auto& c : cases)
    {
        Fixture f;
        f.editor.setMode(EditMode(c.mode));
        f.world.under = c.under;
        f.world.selected = c.selected;
        f.click(c.button);
        EXPECT_EQ(f.world.joined(), c.calls)
            << "mode " << c.mode << " button " << int(c.button) << " under " << int(c.under);
        if (c.mode == EDIT_OBJECTS)
        {
            EXPECT_EQ(f.input.dragAnchorX(), 3.0f) << "the release is the anchor of the next drag";
        }
    }
}

// The GUI comes first: a press or a release it takes is no click, and a
// release over the world after a press on a widget (a slider pulled off its
// window) does not stamp the ground.
TEST(EditorInput, WhatTheGuiTakesNeverReachesTheWorld)
{
    for (const auto& [pressTaken, releaseTaken] : {std::pair{true, true}, {false, true}, {true, false}})
    {
        Fixture f;
        f.editor.setMode(EDIT_MAP);
        f.input.mousePressed(at(3, 4), PointerButton::Left, pressTaken);
        f.input.mouseReleased(at(3, 4), PointerButton::Left, releaseTaken);
        EXPECT_EQ(f.world.joined(), "") << pressTaken << releaseTaken;
    }
}

// The camera turns while the right button is held and the mouse moves; a bare
// move does not turn it in any mode, and in walk mode Control, X or Y still do.
TEST(EditorInput, RightDragTurnsTheCameraAndARightClickStaysAClick)
{
    for (int32_t mode : {EDIT_WALK, EDIT_MAP, EDIT_TEXTURE, EDIT_OBJECTS})
    {
        Fixture f;
        f.editor.setMode(EditMode(mode));
        f.world.under = Under::Ground;
        f.input.mouseMoved(at(10, 10, 6, 0), HeldKeys{}, false);
        EXPECT_EQ(f.world.joined(), mode == EDIT_OBJECTS ? "shape arrow" : "") << "bare move, mode " << mode;
        f.world.calls.clear();

        f.input.mousePressed(at(10, 10), PointerButton::Right, false);
        f.input.mouseMoved(at(13, 10, 3, 0), HeldKeys{}, false);  // within the slop
        f.input.mouseMoved(at(20, 12, 7, 2), HeldKeys{}, true);   // over a window: still the drag
        f.input.mouseReleased(at(20, 12), PointerButton::Right, false);
        EXPECT_EQ(f.world.joined(), "turn 7 2") << "right drag, mode " << mode << ": no click at its end";

        f.world.calls.clear();
        f.input.mousePressed(at(10, 10), PointerButton::Right, false);
        f.input.mouseMoved(at(12, 9, 2, -1), HeldKeys{}, false);
        f.input.mouseReleased(at(12, 9), PointerButton::Right, false);
        const char* click = mode == EDIT_MAP || mode == EDIT_TEXTURE ? "stamp 120 0 90"
                            : mode == EDIT_OBJECTS                   ? "clear"
                                                                     : "";
        EXPECT_EQ(f.world.joined(), click) << "a right press that stayed within the slop, mode " << mode;
    }

    for (const HeldKeys keys : {HeldKeys{true, false, false}, HeldKeys{false, true, false}, HeldKeys{false, false, true}})
    {
        Fixture walk;
        walk.editor.setMode(EDIT_WALK);
        walk.input.mouseMoved(at(10, 10, 5, -3), keys, false);
        EXPECT_EQ(walk.world.joined(), "turn 5 -3");
        Fixture map;
        map.editor.setMode(EDIT_MAP);
        map.input.mouseMoved(at(10, 10, 5, -3), keys, false);
        EXPECT_EQ(map.world.joined(), "") << "a modifier never turns the camera in the editing modes";
    }
}

// In the brush modes a left drag strokes the brush from the press along the
// ground under the cursor, one step from press to release, and the camera
// does not turn meanwhile; a press that moved no farther than the slop stays
// one click.
TEST(EditorInput, LeftDragStrokesTheBrushInTheBrushModes)
{
    const struct
    {
        int32_t mode;
        Under under;
        const char* calls;
    } cases[] = {
        {EDIT_MAP, Under::Ground, "begin stroke 100 0 300, stroke 200 0 300, stroke 250 0 300, end stroke"},
        {EDIT_TEXTURE, Under::Object, "begin stroke 100 0 300, stroke 200 0 300, stroke 250 0 300, end stroke"},
        {EDIT_MAP, Under::Sky, ""},  // no ground anywhere: nothing to stroke
        {EDIT_WALK, Under::Ground, "turn 5 0"},  // walk mode: the right drag turns
    };
    for (const auto& c : cases)
    {
        Fixture f;
        f.editor.setMode(EditMode(c.mode));
        f.world.under = c.under;
        f.input.mousePressed(at(10, 30), PointerButton::Left, false);
        f.input.mouseMoved(at(12, 30, 2, 0), HeldKeys{}, false);  // within the slop
        f.input.mouseMoved(at(20, 30, 8, 0), HeldKeys{}, false);
        f.input.mousePressed(at(20, 30), PointerButton::Right, false);  // a right button too: no turning
        f.input.mouseMoved(at(25, 30, 5, 0), HeldKeys{}, true);  // over a window: the stroke goes on
        EXPECT_EQ(f.input.dragging(), c.mode != EDIT_WALK && c.under != Under::Sky)
            << "the history waits for the stroke's end";
        f.input.mouseReleased(at(25, 30), PointerButton::Left, false);
        EXPECT_FALSE(f.input.dragging());
        EXPECT_EQ(f.world.joined(), c.calls) << "mode " << c.mode << " under " << int(c.under);
    }

    Fixture f;
    f.editor.setMode(EDIT_MAP);
    f.input.mousePressed(at(10, 30), PointerButton::Left, false);
    f.input.mouseMoved(at(13, 27, 3, -3), HeldKeys{}, false);
    f.input.mouseReleased(at(13, 27), PointerButton::Left, false);
    EXPECT_EQ(f.world.joined(), "stamp 130 0 270") << "a click that wobbled within the slop";
}

// A left drag moves the selection over the ground, along x with X held, up and
// down with Y held, measured from the press; its release changes nothing else.
TEST(EditorInput, LeftDragMovesTheSelectionAndItsReleaseSelectsNothing)
{
    const struct
    {
        HeldKeys keys;
        Under under;
        const char* calls;
    } cases[] = {
        {HeldKeys{}, Under::Ground, "begin drag, move 200 50 300, move 250 50 300, end drag"},
        {HeldKeys{false, true, false}, Under::Object, "begin drag, move 10 50 7, move 15 50 7, end drag"},
        {HeldKeys{false, false, true}, Under::Ground, "begin drag, move 0 50 7, move 0 50 7, end drag"},
        {HeldKeys{}, Under::Sky, "begin drag, end drag"},  // no ground: it stays
    };
    for (const auto& c : cases)
    {
        Fixture f;
        f.editor.setMode(EDIT_OBJECTS);
        f.world.under = c.under;
        f.world.selected = true;
        f.world.selection = Ogre::Vector3(0, 50, 7);
        f.input.mousePressed(at(10, 30), PointerButton::Left, false);
        f.input.mouseMoved(at(12, 30), c.keys, false);  // within the slop: nothing moves yet
        f.input.mouseMoved(at(20, 30), c.keys, false);
        f.input.mouseMoved(at(25, 30), c.keys, false);
        EXPECT_TRUE(f.input.dragging());
        f.input.mouseReleased(at(25, 30), PointerButton::Left, false);
        EXPECT_FALSE(f.input.dragging());
        EXPECT_EQ(f.world.joined(), c.calls) << int(c.under);
        EXPECT_TRUE(f.world.selected) << "a drag's release keeps the selection";
    }

    // Y drag: the mouse going up raises the selection by as many units
    Fixture f;
    f.editor.setMode(EDIT_OBJECTS);
    f.world.selected = true;
    f.world.selection = Ogre::Vector3(0, 50, 7);
    f.input.mousePressed(at(10, 30), PointerButton::Left, false);
    f.input.mouseMoved(at(10, 20), HeldKeys{false, false, true}, false);
    EXPECT_EQ(f.world.selection, Ogre::Vector3(0, 60, 7));

    // nothing selected: a left drag is only a click that moved
    Fixture none;
    none.editor.setMode(EDIT_OBJECTS);
    none.input.mousePressed(at(10, 30), PointerButton::Left, false);
    none.input.mouseMoved(at(30, 30), HeldKeys{}, false);
    none.input.mouseReleased(at(30, 30), PointerButton::Left, false);
    EXPECT_EQ(none.world.joined(), "");
}

// The pointer shape follows the ground test in objects mode only, and is set
// only when it changes.
TEST(EditorInput, PointerShapeFollowsWhatIsUnderTheCursor)
{
    Fixture f;
    f.editor.setMode(EDIT_OBJECTS);
    f.input.mouseMoved(at(1, 1), HeldKeys{}, false);
    f.input.mouseMoved(at(2, 1), HeldKeys{}, false);
    f.world.under = Under::Object;
    f.input.mouseMoved(at(3, 1), HeldKeys{}, false);
    f.input.mouseMoved(at(4, 1), HeldKeys{}, true);  // over a window: left alone
    f.world.under = Under::Ground;
    f.input.mouseMoved(at(5, 1), HeldKeys{}, false);
    EXPECT_EQ(f.world.joined(), "shape arrow, shape hand, shape arrow");
}

} // namespace

// With the scatter tool on, a left drag in Objects mode strokes the scatter
// brush instead of moving the selection, and a left click is a stroke of one
// stamp wherever the ground is under the cursor; the right button keeps its
// rules.
TEST(EditorInput, TheScatterToolStrokesInObjectsMode)
{
    {
        Fixture f;
        f.editor.setMode(EDIT_OBJECTS);
        f.editor.setScatterTool(true);
        f.world.selected = true;
        f.input.mousePressed(at(10, 30), PointerButton::Left, false);
        f.input.mouseMoved(at(12, 30, 2, 0), HeldKeys{}, false);
        f.input.mouseMoved(at(20, 30, 8, 0), HeldKeys{}, false);
        f.input.mouseMoved(at(25, 30, 5, 0), HeldKeys{}, false);
        EXPECT_TRUE(f.input.dragging());
        f.input.mouseReleased(at(25, 30), PointerButton::Left, false);
        EXPECT_EQ(f.world.joined(), "begin stroke 100 0 300, stroke 200 0 300, stroke 250 0 300, end stroke");
    }
    const struct
    {
        PointerButton button;
        Under under;
        const char* calls;
    } clicks[] = {
        {PointerButton::Left, Under::Ground, "begin stroke 30 0 40, end stroke"},
        {PointerButton::Left, Under::Object, "begin stroke 30 0 40, end stroke"},  // through objects
        {PointerButton::Left, Under::Sky, ""},
        {PointerButton::Right, Under::Object, "inspect"},
        {PointerButton::Right, Under::Ground, "clear"},
    };
    for (const auto& c : clicks)
    {
        Fixture f;
        f.editor.setMode(EDIT_OBJECTS);
        f.editor.setScatterTool(true);
        f.world.under = c.under;
        f.world.selected = true;
        f.click(c.button);
        EXPECT_EQ(f.world.joined(), c.calls) << int(c.button) << " under " << int(c.under);
    }
}

// With Shift held at the press (Objects mode): a click on an object toggles
// it in the selection, a click on the ground still moves the pointer; a drag
// that starts on empty ground draws a rectangle and selects in it at the
// release (the selection does not move), and a drag that starts on an
// object moves the selection as without Shift.
TEST(EditorInput, ShiftClicksToggleAndShiftDragsFromTheGroundDrawARectangle)
{
    HeldKeys shift;
    shift.shift = true;
    const struct
    {
        Under under;
        bool selected;
        bool drag;
        const char* calls;
    } cases[] = {
        {Under::Object, false, false, "toggle"},
        {Under::Object, true, false, "toggle"},
        {Under::Ground, true, false, "pointer 100 0 300"},
        {Under::Ground, true, true, "rect 10 30 20 34, rect 10 30 25 40, hide rect, select in 10 30 25 40"},
        {Under::Ground, false, true, "rect 10 30 20 34, rect 10 30 25 40, hide rect, select in 10 30 25 40"},
        {Under::Object, true, true, "begin drag, move 200 0 340, move 250 0 400, end drag"},
        {Under::Sky, true, true, "begin drag, end drag"},  // not ground: no rectangle
    };
    for (const auto& c : cases)
    {
        Fixture f;
        f.editor.setMode(EDIT_OBJECTS);
        f.world.under = c.under;
        f.world.selected = c.selected;
        f.input.mousePressed(at(10, 30), PointerButton::Left, false, shift);
        if (c.drag)
        {
            f.input.mouseMoved(at(20, 34), shift, false);
            EXPECT_EQ(f.input.drawingRectangle(), c.under == Under::Ground) << c.calls;
            EXPECT_FALSE(f.input.drawingRectangle() && f.input.dragging()) << "a rectangle is no edit to wait for";
            f.input.mouseMoved(at(25, 40), shift, false);
            f.input.mouseReleased(at(25, 40), PointerButton::Left, false);
        }
        else
            f.input.mouseReleased(at(10, 30), PointerButton::Left, false);
        EXPECT_FALSE(f.input.drawingRectangle());
        std::string calls = f.world.joined();
        // the hover shape is not what this test is about
        for (const char* shape : {"shape arrow, ", "shape hand, ", ", shape arrow", ", shape hand"})
            for (size_t at = calls.find(shape); at != std::string::npos; at = calls.find(shape))
                calls.erase(at, std::string(shape).size());
        EXPECT_EQ(calls, c.calls) << "under " << int(c.under) << " selected " << c.selected << " drag " << c.drag;
    }
}
