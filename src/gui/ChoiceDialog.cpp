/*
 * Runs a modal question from ask to its answer. A click or a key ends in choose, which closes the
 * window before it calls the stored handler with the button's index, so the handler may open the
 * same dialog again. Calling close directly drops the modality but runs no handler.
 */
#include "gui/ChoiceDialog.h"

#include "gui/WindowPlacement.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
{

ChoiceDialog::ChoiceDialog(MyGUI::Gui* gui, const std::string& name, const std::vector<std::string>& names,
                           bool escapeAnswers)
    : escapeAnswers(escapeAnswers)
{
    window = gui->findWidget<MyGUI::Window>(name);
    text = gui->findWidget<MyGUI::TextBox>(name + "/text");
    for (const std::string& button : names)
    {
        buttons.push_back(gui->findWidget<MyGUI::Button>(button));
        buttons.back()->eventMouseButtonClick += MyGUI::newDelegate(this, &ChoiceDialog::clicked);
    }
    // The window starts hidden because isOpen reads the window's visibility and there is no
    // separate flag.
    window->setVisible(false);
}

void ChoiceDialog::ask(const std::string& question, std::function<void(size_t)> answered)
{
    answer = std::move(answered);
    text->setCaption(question);
    window->setVisible(true);
    // in the middle of the view, whatever its size (the layout says so)
    bringToFront(window);
    MyGUI::InputManager::getInstance().addWidgetModal(window);
}

bool ChoiceDialog::isOpen() const
{
    return window->getVisible();
}

bool ChoiceDialog::keyPressed(MyGUI::KeyCode key)
{
    if (!isOpen())
        return false;
    if (key == MyGUI::KeyCode::Return || key == MyGUI::KeyCode::NumpadEnter)
        choose(0);
    else if (key == MyGUI::KeyCode::Escape && escapeAnswers)
        choose(buttons.size() - 1);
    // Any other key is swallowed too while the question is open, including Escape when
    // escapeAnswers is false.
    return true;
}

void ChoiceDialog::close()
{
    // Leaving early when closed pairs each removal of the modal widget with the one added in ask.
    if (!isOpen())
        return;
    MyGUI::InputManager::getInstance().removeWidgetModal(window);
    window->setVisible(false);
}

void ChoiceDialog::clicked(MyGUI::Widget* sender)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] == sender)
            choose(i);
}

void ChoiceDialog::choose(size_t index)
{
    close();
    // the answer may ask again: take it out first
    std::function<void(size_t)> handler = std::move(answer);
    answer = nullptr;
    if (handler)
        handler(index);
}

} // namespace gui

} // namespace kafle
