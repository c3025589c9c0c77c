/*
 * Connects the "tb3/" widgets to the scatter settings held by the world. The constructor fills the
 * widgets from those settings and attaches the handlers; after that each click or keystroke writes
 * straight into the world, with no apply step. The class keeps no copy of the settings, only the
 * file names behind the list rows, so row indices and `files` must stay in step.
 */
#include "gui/ScatterControls.h"

#include "gui/FieldMark.h"
#include "world/EditorWorld.h"
#include "world/ScatterStroke.h"

#include <OgreResourceGroupManager.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include "Kafle.h"

namespace kafle
{

namespace gui
{

namespace
{
// Uses the stream's default format, which drops trailing zeros: 2.0 is shown as "2".
std::string shown(double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

// A MyGUI button does not change its selected state on a click by itself, so the handlers flip it
// here before they read it with selected.
void toggle(MyGUI::Widget* box)
{
    MyGUI::Button* button = box->castType<MyGUI::Button>();
    button->setStateSelected(!button->getStateSelected());
}

bool selected(MyGUI::Widget* box)
{
    return box->castType<MyGUI::Button>()->getStateSelected();
}
} // namespace

std::string ScatterControls::kindCaption(const std::string& file, bool chosen)
{
    return (chosen ? "[x] " : "[  ] ") + file;
}

ScatterControls::ScatterControls(MyGUI::Gui* gui, EditorWorld& world) : gui(gui), world(world)
{
    // The layout with these widgets must be loaded before construction: they are found by name and
    // used without a null check.
    kinds = gui->findWidget<MyGUI::ListBox>("tb3/kinds");
    message = gui->findWidget<MyGUI::TextBox>("tb3/error");
    gui->findWidget<MyGUI::Button>("tb3/scatter")->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &ScatterControls::switchClicked);
    gui->findWidget<MyGUI::Button>("tb3/erase")->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &ScatterControls::eraseClicked);
    gui->findWidget<MyGUI::Button>("tb3/lean")->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &ScatterControls::leanClicked);
    gui->findWidget<MyGUI::Button>("tb3/turn")->eventMouseButtonClick +=
        MyGUI::newDelegate(this, &ScatterControls::turnClicked);
    kinds->eventListMouseItemActivate += MyGUI::newDelegate(this, &ScatterControls::kindClicked);

    // Spacing is kept in hundredths of the metres shown, so a stored 500 appears as 5; fieldTyped
    // multiplies by 100 on the way back.
    const ScatterSettings& s = world.scatterSettings();
    const std::pair<const char*, double> fields[] = {
        {"tb3/density", s.density},   {"tb3/seed", double(s.seed)},     {"tb3/scalemin", s.scaleMin},
        {"tb3/scalemax", s.scaleMax}, {"tb3/slope", s.slopeLimit},      {"tb3/spacing", s.minSpacing / 100.0}};
    for (const auto& field : fields)
    {
        MyGUI::EditBox* edit = gui->findWidget<MyGUI::EditBox>(field.first);
        // The text is set before the handler is attached, so filling a field cannot run
        // fieldTyped.
        edit->setOnlyText(shown(field.second));
        edit->eventEditTextChange += MyGUI::newDelegate(this, &ScatterControls::fieldTyped);
    }
    gui->findWidget<MyGUI::Button>("tb3/lean")->setStateSelected(s.leanWithSlope);
    gui->findWidget<MyGUI::Button>("tb3/turn")->setStateSelected(s.randomTurn);
    fillKinds();
    show();
}

// Rebuilds `files` and the list together, row for row, because kindClicked uses the list's index
// to look up the file. Names are sorted within each group, with those of "Objects" first.
void ScatterControls::fillKinds()
{
    kinds->removeAllItems();
    files.clear();
    auto& groups = Ogre::ResourceGroupManager::getSingleton();
    for (const char* group : {"Objects", "OtherObjects"})
    {
        // Ogre throws when asked to list a group it does not know, so an absent one is skipped.
        if (!groups.resourceGroupExists(group))
            continue;
        Ogre::StringVectorPtr names = groups.listResourceNames(group, false);
        std::vector<std::string> sorted(names->begin(), names->end());
        std::sort(sorted.begin(), sorted.end());
        // While the world has no scatter object, the file name alone decides; otherwise it must
        // also have a kind for that file.
        for (const std::string& name : sorted)
            if (isObjectFileName(name) && (world.scatter() == nullptr || world.scatter()->kind(name) != nullptr))
                files.push_back(name);
    }
    // A reference to the world's own list: a choice made earlier is kept, and the default added
    // below is stored there too.
    std::vector<std::string>& chosen = world.scatterKinds();
    // trees to start with: the kind a first drag most likely wants
    if (chosen.empty() && std::find(files.begin(), files.end(), "tree.oxml") != files.end())
        chosen.push_back("tree.oxml");
    for (const std::string& file : files)
        kinds->addItem(kindCaption(file, std::find(chosen.begin(), chosen.end(), file) != chosen.end()));
}

// Reads the switch back from the world rather than from the button, so the panels follow the
// tool's actual state. Exactly one of the placing and scattering panels is set visible.
void ScatterControls::show()
{
    const bool on = world.scatterTool();
    gui->findWidget<MyGUI::Widget>("tb3/placing")->setVisible(!on);
    gui->findWidget<MyGUI::Widget>("tb3/scattering")->setVisible(on);
    gui->findWidget<MyGUI::Widget>("tb3/erase")->setVisible(on);
}

// The order matters: flip the button, pass its new state to the world, then let show read it back.
void ScatterControls::switchClicked(MyGUI::Widget* box)
{
    toggle(box);
    world.setScatterTool(selected(box));
    show();
}

void ScatterControls::eraseClicked(MyGUI::Widget* box)
{
    toggle(box);
    world.scatterSettings().erase = selected(box);
}

void ScatterControls::leanClicked(MyGUI::Widget* box)
{
    toggle(box);
    world.scatterSettings().leanWithSlope = selected(box);
}

void ScatterControls::turnClicked(MyGUI::Widget* box)
{
    toggle(box);
    world.scatterSettings().randomTurn = selected(box);
}

// Clicking a row adds its file to the world's chosen kinds or removes it, then rewrites that row's
// mark.
void ScatterControls::kindClicked(MyGUI::ListBox* list, size_t index)
{
    // ITEM_NONE is MyGUI's index for no row, and the second test keeps the lookup inside `files`.
    if (index == MyGUI::ITEM_NONE || index >= files.size())
        return;
    std::vector<std::string>& chosen = world.scatterKinds();
    auto found = std::find(chosen.begin(), chosen.end(), files[index]);
    const bool now = found == chosen.end();
    if (now)
        chosen.push_back(files[index]);
    else
        chosen.erase(found);
    list->setItemNameAt(index, kindCaption(files[index], now));
    // a row stays unselected: the marks say what is chosen
    list->clearIndexSelected();
}

// One handler serves all six number fields and tells them apart by widget name. It runs on each
// change of the text, so a half-typed number is checked as well.
void ScatterControls::fieldTyped(MyGUI::EditBox* field)
{
    ScatterSettings& s = world.scatterSettings();
    const std::string& name = field->getName();
    const std::string text = field->getOnlyText();
    struct Field
    {
        const char* widget;
        const char* label;
        NumberRule rule;
    };
    // These names must match the ones in the constructor and in the chain below, whose final else
    // takes whatever is left, here spacing.
    static const Field table[] = {{"tb3/density", "Density", DENSITY_RULE}, {"tb3/seed", "Seed", SEED_RULE},
                                  {"tb3/scalemin", "Scale min", SCALE_RULE}, {"tb3/scalemax", "Scale max", SCALE_RULE},
                                  {"tb3/slope", "Slope max", SLOPE_RULE},    {"tb3/spacing", "Spacing", SPACING_RULE}};
    for (const Field& f : table)
    {
        if (name != f.widget)
            continue;
        const NumberCheck check = checkNumber(text, f.rule);
        markField(field, message, f.label, check);
        // A refused text leaves the setting untouched; markField has already been given the result
        // to show.
        if (!check.ok)
            return;
        const std::string widget = f.widget;
        if (widget == "tb3/density")
            s.density = check.value;
        else if (widget == "tb3/seed")
            s.seed = uint32_t(std::llround(std::strtod(text.c_str(), nullptr)));
        else if (widget == "tb3/scalemin")
            s.scaleMin = check.value;
        else if (widget == "tb3/scalemax")
            s.scaleMax = check.value;
        else if (widget == "tb3/slope")
            s.slopeLimit = check.value;
        else
            s.minSpacing = check.value * 100.0f;
        return;
    }
}

} // namespace gui

} // namespace kafle
