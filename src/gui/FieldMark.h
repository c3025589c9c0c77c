#pragma once

#include <MyGUI.h>

#include <string>

#include "gui/EditorMath.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
{

// Shows whether a number field's text was taken: a refused field turns red
// and the window's message line says why; a taken one looks normal again and
// the line empties.
void markField(MyGUI::EditBox* field, MyGUI::TextBox* message, const std::string& fieldName,
               const NumberCheck& check);

// Why the field's text was refused when it was last marked; empty when it
// was taken or never marked.
std::string refusalOf(MyGUI::EditBox* field);

// Clears the marks of the fields and the message line.
void clearFieldMarks(std::initializer_list<MyGUI::EditBox*> fields, MyGUI::TextBox* message);

} // namespace gui

} // namespace kafle
