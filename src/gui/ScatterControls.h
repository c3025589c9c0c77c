#pragma once

#include <MyGUI.h>

#include <string>
#include <vector>

#include "gui/EditorMath.h"
#include "Kafle.h"

namespace kafle
{

class EditorWorld;

namespace gui
{

// The scatter brush on the Objects sheet: the "Scatter brush" switch (it
// swaps the insert list for the brush's settings and shows the disc on the
// ground), "Erase", the list of kinds from both object groups (a click
// chooses or drops a kind; files that cannot be scattered are not listed),
// and the number fields: density per 100 m², seed, scale range, slope limit
// in degrees and spacing in metres, with "Lean with slope" and "Random turn".
// A field takes each text it accepts at once; a refused one turns red, says
// why on the sheet's message line and keeps its last value.
class ScatterControls
{
public:
    // The controls set the world's scatter tool, settings and kinds.
    ScatterControls(MyGUI::Gui* gui, EditorWorld& world);

    // A kind's row in the list: "[x] tree.oxml" when chosen.
    static std::string kindCaption(const std::string& file, bool chosen);

    // Field rules: density per 100 m², scale, slope limit (degrees),
    // spacing (metres), seed.
    static constexpr NumberRule DENSITY_RULE{0.0, true, 1000.0};
    static constexpr NumberRule SCALE_RULE{0.0, true, 100.0};
    static constexpr NumberRule SLOPE_RULE{0.0, false, 90.0};
    static constexpr NumberRule SPACING_RULE{0.0, false, 100.0};
    static constexpr NumberRule SEED_RULE{0.0, false, 4294967295.0};

private:
    void switchClicked(MyGUI::Widget* box);
    void eraseClicked(MyGUI::Widget* box);
    void leanClicked(MyGUI::Widget* box);
    void turnClicked(MyGUI::Widget* box);
    void kindClicked(MyGUI::ListBox* list, size_t index);
    void fieldTyped(MyGUI::EditBox* field);
    void fillKinds();
    void show();

    MyGUI::Gui* gui;
    EditorWorld& world;
    MyGUI::ListBox* kinds = nullptr;
    MyGUI::TextBox* message = nullptr;
    std::vector<std::string> files;  // the list's rows
};

} // namespace gui

} // namespace kafle
