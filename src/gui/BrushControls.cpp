/*
 * Connects the brush widgets of the tools window to the caller's Brush and to WorldEdits. The
 * constructor finds and fills the widgets, then attaches handlers that write accepted choices
 * straight into the brush, with no separate apply step. readyToStamp is the check to make before a
 * stamp: it returns false and shows the reason when the current settings are refused.
 */
#include "gui/BrushControls.h"

#include "gui/EditorMath.h"
#include "gui/FieldMark.h"
#include "world/WorldEdits.h"
#include "terrain/BrushTools.h"

#include <OgreLogManager.h>
#include "Kafle.h"

namespace kafle
{

namespace gui
{

namespace
{
void fill(MyGUI::ComboBox* combo, const std::vector<std::string>& names)
{
    combo->removeAllItems();
    for (const std::string& name : names)
        combo->addItem(name);
    // Needs a list with at least one name, as index 0 must exist.
    combo->setIndexSelected(0);
    combo->setComboModeDrop(true);
}
}

BrushControls::BrushControls(MyGUI::Gui* gui, Brush& brush, WorldEdits* edits)
    : gui(gui), brush(brush), edits(edits)
{
    tool = gui->findWidget<MyGUI::ComboBox>("tb1/tool");
    falloffs[0] = gui->findWidget<MyGUI::ComboBox>("tb1/falloff");
    falloffs[1] = gui->findWidget<MyGUI::ComboBox>("tb2/falloff");
    heightLabel = gui->findWidget<MyGUI::Widget>("tb1/targetlabel");
    height = gui->findWidget<MyGUI::EditBox>("tb1/target");
    message = gui->findWidget<MyGUI::TextBox>("tb1/error");

    fill(tool, BrushTools::toolNames());
    // Choices come back as list positions, so toolNames and toolAt must keep the same order.
    tool->eventComboChangePosition += MyGUI::newDelegate(this, &BrushControls::toolChosen);
    for (MyGUI::ComboBox* combo : falloffs)
    {
        fill(combo, BrushTools::falloffNames());
        combo->eventComboChangePosition += MyGUI::newDelegate(this, &BrushControls::falloffChosen);
    }
    height->setOnlyText(std::to_string(brush.parameters.target));
    height->eventEditTextChange += MyGUI::newDelegate(this, &BrushControls::heightTyped);
    heightLabel->setVisible(false);
    height->setVisible(false);

    MyGUI::Button* follow = gui->findWidget<MyGUI::Button>("tb1/follow");
    // Without world edits the box starts ticked, and clicks change only its look.
    follow->setStateSelected(edits == nullptr || edits->objectsFollowGround());
    follow->eventMouseButtonClick += MyGUI::newDelegate(this, &BrushControls::followClicked);
}

void BrushControls::followClicked(MyGUI::Widget* box)
{
    MyGUI::Button* button = box->castType<MyGUI::Button>();
    button->setStateSelected(!button->getStateSelected());
    if (edits != nullptr)
        edits->setObjectsFollowGround(button->getStateSelected());
}

void BrushControls::toolChosen(MyGUI::ComboBox*, size_t index)
{
    if (index == MyGUI::ITEM_NONE)
        return;
    const BrushTools::Tool chosen = BrushTools::toolAt(index);
    brush.tool = chosen;
    const bool typed = BrushTools::usesTypedHeight(chosen);
    heightLabel->setVisible(typed);
    height->setVisible(typed);
    // Text left from earlier use is checked again when the field reappears; a hidden field must
    // not leave its error on show.
    if (typed)
        markField(height, message, "Set height", checkHeight(height->getOnlyText()));
    else
        clearFieldMarks({height}, message);
}

void BrushControls::falloffChosen(MyGUI::ComboBox* combo, size_t index)
{
    if (index == MyGUI::ITEM_NONE)
        return;
    brush.falloff = BrushTools::falloffAt(index);
    // Both boxes show the one brush setting, so the other is moved to match; the sender already
    // shows it.
    for (MyGUI::ComboBox* twin : falloffs)
        if (twin != combo)
            twin->setIndexSelected(index);
}

bool BrushControls::readyToStamp()
{
    // The text itself is checked, not the brush's target, because refused text leaves the last
    // accepted height in the brush.
    const std::string refusal =
        brushRefusal(brush.sculpts(), BrushTools::usesTypedHeight(brush.tool),
                     height->getOnlyText());
    if (refusal.empty())
        return true;
    Ogre::LogManager::getSingleton().logMessage("Brush: not applied, " + refusal);
    message->setCaption(refusal + " \u2014 the click changed nothing.");
    // the reason is on the tools window: it must be there to be read
    for (const char* name : {"pop", "w1"})
        gui->findWidget<MyGUI::Widget>(name)->setVisible(true);
    return false;
}

void BrushControls::heightTyped(MyGUI::EditBox* field)
{
    const NumberCheck check = checkHeight(field->getOnlyText());
    markField(field, message, "Set height", check);
    if (!check.ok)
        return;
    // The narrowing to 16 bits relies on checkHeight accepting only values that fit.
    brush.parameters.target = int16_t(check.value);
}

} // namespace gui

} // namespace kafle
