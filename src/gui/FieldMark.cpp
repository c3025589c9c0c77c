/*
 * Puts the result of a number check on screen and keeps the reason on the field itself, as a user
 * string that refusalOf() reads back; colour and string are set together so that they agree.
 */
#include "gui/FieldMark.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
{

namespace
{
const MyGUI::Colour REFUSED(1.0f, 0.45f, 0.45f);
// the widget's colour cannot be read back: the state is kept beside it
const char* const REFUSAL = "Refused";
}

void markField(MyGUI::EditBox* field, MyGUI::TextBox* message, const std::string& fieldName,
               const NumberCheck& check)
{
    field->setColour(check.ok ? MyGUI::Colour::White : REFUSED);
    field->setUserString(REFUSAL, check.ok ? "" : check.reason);
    // The message line holds one text, so the latest call decides it, while other fields keep
    // their own marks.
    message->setCaption(check.ok ? "" : fieldName + ": " + check.reason);
}

std::string refusalOf(MyGUI::EditBox* field)
{
    return field->getUserString(REFUSAL);
}

void clearFieldMarks(std::initializer_list<MyGUI::EditBox*> fields, MyGUI::TextBox* message)
{
    for (MyGUI::EditBox* field : fields)
    {
        field->setColour(MyGUI::Colour::White);
        field->setUserString(REFUSAL, "");
    }
    message->setCaption("");
}

} // namespace gui

} // namespace kafle
