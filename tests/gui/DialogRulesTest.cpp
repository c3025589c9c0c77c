// What Escape closes and when quitting asks, as tables of what is open and
// what the save is doing.

#include <gtest/gtest.h>

#include "gui/DialogRules.h"

using namespace kafle;

namespace
{

using kafle::gui::EscapeStep;
using kafle::gui::OpenParts;

OpenParts parts(bool question, bool menu, bool list, bool fileDialog, bool field, bool notice, bool picker,
                bool inspector, bool overview = true)
{
    OpenParts open;
    open.question = question;
    open.menu = menu;
    open.list = list;
    open.fileDialog = fileDialog;
    open.field = field;
    open.notice = notice;
    open.picker = picker;
    open.inspector = inspector;
    open.overview = overview;
    return open;
}

// One row per thing Escape closes, with everything below it in the order
// open too (it must win over them) and, where it matters, the rows that
// caught the old behaviour.
TEST(EscapeOrder, TheInnermostOpenThingFirst)
{
    const struct
    {
        OpenParts open;
        EscapeStep step;
        const char* why;
    } cases[] = {
        {parts(1, 1, 1, 1, 1, 1, 1, 1), EscapeStep::AnswerQuestion, "a question takes every key"},
        {parts(0, 1, 1, 1, 1, 1, 1, 1), EscapeStep::CloseMenu, "a dropped menu, not the quit question"},
        {parts(0, 1, 0, 0, 0, 0, 0, 0, 0), EscapeStep::CloseMenu, "with nothing else unsaved it quit at once"},
        {parts(0, 0, 1, 1, 1, 1, 1, 1), EscapeStep::CloseList, "a dropped list"},
        {parts(0, 0, 1, 0, 1, 0, 0, 0, 0), EscapeStep::CloseList, "its combo box has the keyboard too"},
        {parts(0, 0, 0, 1, 1, 1, 1, 1), EscapeStep::CloseFileDialog, "the dialog as a whole, from its field too"},
        {parts(0, 0, 0, 0, 1, 1, 1, 1), EscapeStep::LeaveField, "a field inside a window before the window"},
        {parts(0, 0, 0, 0, 0, 1, 1, 1), EscapeStep::CloseNotice, "the notice, the most passing window"},
        {parts(0, 0, 0, 0, 0, 0, 1, 1), EscapeStep::CancelPicker, "the picker, opened from an inspector"},
        {parts(0, 0, 0, 0, 0, 0, 0, 1), EscapeStep::CloseInspector, "an inspector, before the map it was found on"},
        {parts(0, 0, 0, 0, 0, 0, 0, 0), EscapeStep::CloseOverview, "the overview map, not a quit"},
        {parts(0, 0, 0, 0, 0, 0, 0, 0, 0), EscapeStep::Quit, "nothing open: quit"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kafle::gui::escapeStep(c.open), c.step) << c.why;
}

// Quitting asks only when work would be lost: a save under way that writes
// the world as it is now is waited for instead of asking to save it again.
TEST(QuitStep, AsksOnlyWhenWorkWouldBeLost)
{
    const struct
    {
        bool modified;
        bool saveCoversWorld;
        kafle::gui::QuitStep step;
        const char* why;
    } cases[] = {
        {false, false, kafle::gui::QuitStep::QuitNow, "saved"},
        {false, true, kafle::gui::QuitStep::QuitNow, "saved, a save still running"},
        {true, true, kafle::gui::QuitStep::WaitForSave, "Escape right after Ctrl+S asked to save the world being saved"},
        {true, false, kafle::gui::QuitStep::Ask, "an edit came after the save's copy, or no save runs"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kafle::gui::quitStep(c.modified, c.saveCoversWorld), c.step) << c.why;
}

} // namespace
