#pragma once

#include <MyGUI.h>

#include "terrain/Brush.h"
#include "Kafle.h"

namespace kafle
{

class WorldEdits;

namespace gui
{

// The brush's tool and fall-off on the Map and Paint sheets: the "Tool"
// combo (Map), the "Fall-off" combos of both sheets (one fall-off: either
// combo moves its twin) and the "Set height" field, shown with that tool. A
// height the field refuses turns it red, says why on the sheet's message
// line and leaves the brush's target as it was; while it is refused the
// brush does nothing (it would use the last height taken). The Map sheet's
// check box "Objects follow the ground" says whether objects move with the
// ground that strokes and heightmap imports move under them.
class BrushControls
{
public:
    // The controls set the brush they are given (the world's).
    BrushControls(MyGUI::Gui* gui, Brush& brush, WorldEdits* edits);

    // Whether a click or stroke may stamp the brush now. False while the
    // chosen tool needs a field that refuses its text; the message line then
    // says that the click changed nothing and why, and the tools window is
    // shown if it was hidden.
    bool readyToStamp();

private:
    void toolChosen(MyGUI::ComboBox* combo, size_t index);
    void falloffChosen(MyGUI::ComboBox* combo, size_t index);
    void heightTyped(MyGUI::EditBox* field);
    void followClicked(MyGUI::Widget* box);

    MyGUI::Gui* gui;
    Brush& brush;
    WorldEdits* edits;
    MyGUI::ComboBox* tool = nullptr;
    MyGUI::ComboBox* falloffs[2] = {nullptr, nullptr};
    MyGUI::Widget* heightLabel = nullptr;
    MyGUI::EditBox* height = nullptr;
    MyGUI::TextBox* message = nullptr;
};

} // namespace gui

} // namespace kafle
