#pragma once

#include <MyGUI.h>

#include <functional>
#include <string>
#include <vector>
#include "Kafle.h"

namespace kafle
{

namespace gui
{

// A modal question with a few answers (buttons). While it is shown only its
// buttons take the mouse, and Enter chooses the first answer, Escape the last
// (or nothing, for a question whose every answer has to be chosen on purpose).
class ChoiceDialog
{
public:
    // The window and its buttons, in order, by widget name.
    ChoiceDialog(MyGUI::Gui* gui, const std::string& window, const std::vector<std::string>& buttons,
                 bool escapeAnswers = true);

    // Shows the question; `answered` gets the index of the chosen button
    // after the dialog has closed.
    void ask(const std::string& text, std::function<void(size_t)> answered);
    bool isOpen() const;
    // Enter and Escape while open; true when the key was the dialog's.
    bool keyPressed(MyGUI::KeyCode key);
    void close();

private:
    void clicked(MyGUI::Widget* sender);
    void choose(size_t index);

    MyGUI::Window* window = nullptr;
    MyGUI::TextBox* text = nullptr;
    std::vector<MyGUI::Button*> buttons;
    std::function<void(size_t)> answer;
    bool escapeAnswers = true;
};

} // namespace gui

} // namespace kafle
