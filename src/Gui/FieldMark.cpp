/*
 * Tints number fields and writes the reason for a refusal; fields given the same message line
 * share it, so the last call decides what it says.
 */
#include "Gui/FieldMark.h"

namespace Gui
{

namespace
{
const MyGUI::Colour REFUSED(1.0f, 0.45f, 0.45f);
}

void markField(MyGUI::EditBox* field, MyGUI::TextBox* message, const std::string& fieldName,
               const NumberCheck& check)
{
    field->setColour(check.ok ? MyGUI::Colour::White : REFUSED);
    message->setCaption(check.ok ? "" : fieldName + ": " + check.reason);
}

void clearFieldMarks(std::initializer_list<MyGUI::EditBox*> fields, MyGUI::TextBox* message)
{
    for (MyGUI::EditBox* field : fields)
        field->setColour(MyGUI::Colour::White);
    message->setCaption("");
}

} // namespace Gui
