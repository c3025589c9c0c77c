/*
 * Turns a Request into a modal file choice and hands the result to the request's callbacks. open()
 * stores the request, points the browser at a folder and shows the window. The OK button, Enter,
 * an accepted list entry and choose() then meet in ok(), which resolves the name field into a
 * folder to enter, a refusal to show or a file to pass to chosen. Edits and folder changes go
 * through draftChanged(), which reports the present state to changed. The callbacks may call
 * open() again, so they are run from copies and the code after them allows for a new request.
 */
#include "gui/FileDialog.h"

#include "gui/EditorMath.h"
#include "gui/FieldMark.h"
#include "gui/WindowPlacement.h"

#include <filesystem>
#include "Kafle.h"

namespace kafle
{

namespace gui
{

// startFolder is read back from browser, so browser must stay declared before it in the class:
// members are initialised in the order of their declaration.
FileDialog::FileDialog(MyGUI::Gui* gui, const std::string& start) : browser(start), startFolder(browser.folder())
{
    MyGUI::LayoutManager::getInstance().loadLayout("filedialog.layout", "", nullptr);
    window = gui->findWidget<MyGUI::Window>("w7");
    folderLine = gui->findWidget<MyGUI::TextBox>("w7/folder");
    folders = gui->findWidget<MyGUI::ListBox>("w7/folders");
    files = gui->findWidget<MyGUI::ListBox>("w7/files");
    name = gui->findWidget<MyGUI::EditBox>("w7/name");
    low = gui->findWidget<MyGUI::EditBox>("w7/low");
    high = gui->findWidget<MyGUI::EditBox>("w7/high");
    rangeRow = {gui->findWidget<MyGUI::Widget>("w7/rangeLabel"), low, gui->findWidget<MyGUI::Widget>("w7/rangeTo"),
                high, gui->findWidget<MyGUI::Widget>("w7/rangeHint")};
    messageLine = gui->findWidget<MyGUI::EditBox>("w7/message");
    previewText = gui->findWidget<MyGUI::EditBox>("w7/preview");
    okButton = gui->findWidget<MyGUI::Button>("w7/ok");
    cancelButton = gui->findWidget<MyGUI::Button>("w7/cancel");

    okButton->eventMouseButtonClick += MyGUI::newDelegate(this, &FileDialog::okClicked);
    cancelButton->eventMouseButtonClick += MyGUI::newDelegate(this, &FileDialog::cancelClicked);
    // Enter in the name or a height field is OK
    for (MyGUI::EditBox* field : {name, low, high})
        field->eventEditSelectAccept += MyGUI::newDelegate(this, &FileDialog::nameAccepted);
    folders->eventListSelectAccept += MyGUI::newDelegate(this, &FileDialog::folderAccepted);
    files->eventListChangePosition += MyGUI::newDelegate(this, &FileDialog::fileClicked);
    files->eventListSelectAccept += MyGUI::newDelegate(this, &FileDialog::fileAccepted);
    for (MyGUI::EditBox* field : {name, low, high})
        field->eventEditTextChange += MyGUI::newDelegate(this, &FileDialog::fieldChanged);
    window->setVisible(false);
}

void FileDialog::open(Request request)
{
    // A request that is still open is replaced without its cancelled being called. hide() also
    // takes the window out of the modal list before it is added again below.
    if (isOpen())
        hide();
    ++generation;
    current = std::move(request);
    confirmedPath.clear();
    window->setCaption(current.title);
    okButton->setCaption(current.okCaption);
    for (MyGUI::Widget* w : rangeRow)
        w->setVisible(current.askHeightRange);
    low->setOnlyText("");
    high->setOnlyText("");
    name->setOnlyText(current.name);
    clearFieldMarks({name, low, high}, messageLine);
    previewText->setOnlyText("");
    previewText->setVisible(bool(current.changed));

    browser.setExtensions(current.extensions);
    std::string problem;
    if (!browser.open(lastFolder.empty() ? startFolder : lastFolder))
    {
        // the last folder may have gone; the world folder is the fallback
        problem = browser.error();
        // The first error is kept only when the start folder cannot be opened either; the dialog
        // then opens with that error in its message line.
        if (browser.open(startFolder))
            problem.clear();
    }
    list();
    show(problem);

    // in the middle of the view, whatever its size
    const MyGUI::IntSize view = MyGUI::RenderManager::getInstance().getViewSize();
    window->setPosition((view.width - window->getWidth()) / 2, (view.height - window->getHeight()) / 2);
    window->setVisible(true);
    bringToFront(window);
    MyGUI::InputManager::getInstance().addWidgetModal(window);
    MyGUI::InputManager::getInstance().setKeyFocusWidget(name);
    // Comes last because draftChanged() does nothing until the window is visible, and because its
    // handler may itself call setPreview() or open().
    draftChanged();
}

bool FileDialog::isOpen() const
{
    // The window's visibility is the only record of being open, so hide() is all it takes to make
    // the other methods treat the dialog as closed.
    return window->getVisible();
}

bool FileDialog::keyPressed(MyGUI::KeyCode key)
{
    if (!isOpen())
        return false;
    if (key == MyGUI::KeyCode::Escape)
        close();
    else if ((key == MyGUI::KeyCode::Return || key == MyGUI::KeyCode::NumpadEnter) &&
             MyGUI::InputManager::getInstance().getKeyFocusWidget() != name)
        ok();
    // Keys without a meaning here are claimed too, which lets the caller keep them from the rest
    // of the editor while the dialog is up.
    return true;
}

void FileDialog::close()
{
    if (!isOpen())
        return;
    hide();
    // The callback is moved out and the request reset before the call. If cancelled opens the
    // dialog again, the reset would otherwise wipe the new request.
    std::function<void()> cancelled = std::move(current.cancelled);
    current = Request();
    if (cancelled)
        cancelled();
}

std::string FileDialog::message() const
{
    return messageLine->getOnlyText().asUTF8();
}

void FileDialog::choose(const std::string& typed)
{
    name->setOnlyText(typed);
    ok();
}

void FileDialog::typeName(const std::string& typed)
{
    name->setOnlyText(typed);
    draftChanged();
}

void FileDialog::setPreview(const std::string& text)
{
    previewText->setOnlyText(text);
}

void FileDialog::fieldChanged(MyGUI::EditBox*)
{
    draftChanged();
}

void FileDialog::draftChanged()
{
    if (!isOpen() || !current.changed)
        return;
    Draft draft;
    const FileBrowser::Choice choice = browser.resolve(name->getOnlyText().asUTF8(), current.purpose);
    // With an error_code, is_regular_file gives false for a path it cannot examine instead of
    // throwing while the user is still typing.
    std::error_code ignored;
    if (choice.kind == FileBrowser::Choice::Kind::File && std::filesystem::is_regular_file(choice.path, ignored))
        draft.path = choice.path;
    if (current.askHeightRange)
    {
        const HeightRangeCheck range = checkHeightRange(low->getOnlyText().asUTF8(), high->getOnlyText().asUTF8());
        draft.rangeOk = range.ok;
        if (range.ok && range.given)
            draft.range = InterchangeMath::HeightRange{range.low.value, range.high.value};
    }
    // (a copy: the handler may open the dialog again)
    std::function<void(const Draft&)> changed = current.changed;
    changed(draft);
}

void FileDialog::hide()
{
    MyGUI::InputManager::getInstance().removeWidgetModal(window);
    window->setVisible(false);
}

void FileDialog::show(const std::string& problem)
{
    messageLine->setOnlyText(problem);
}

// Fills both list boxes in the browser's order. The click handlers use a row's index directly in
// browser.folders() and browser.files(), so this must run after each change of the browser's
// folder or contents.
void FileDialog::list()
{
    folderLine->setCaption(browser.folder());
    folders->removeAllItems();
    for (const std::string& f : browser.folders())
        folders->addItem(f);
    files->removeAllItems();
    for (const std::string& f : browser.files())
        files->addItem(f);
}

void FileDialog::ok()
{
    if (!isOpen())
        return;
    const FileBrowser::Choice choice = browser.resolve(name->getOnlyText().asUTF8(), current.purpose);
    // Takes back the red of an earlier refusal before the name is judged again.
    name->setColour(MyGUI::Colour::White);
    if (choice.kind == FileBrowser::Choice::Kind::Folder)
    {
        // A folder name is a move, not a choice: the request stays open. The name is emptied only
        // on success, so a folder that would not open can be corrected.
        const bool opened = browser.open(choice.path);
        list();
        if (opened)
            name->setOnlyText("");
        show(opened ? std::string() : browser.error());
        draftChanged();
        return;
    }
    if (choice.kind == FileBrowser::Choice::Kind::Refused)
    {
        name->setColour(MyGUI::Colour(1.0f, 0.45f, 0.45f));
        show(choice.reason);
        return;
    }

    Choice chosen{choice.path, std::nullopt};
    if (current.askHeightRange)
    {
        const HeightRangeCheck range = checkHeightRange(low->getOnlyText().asUTF8(), high->getOnlyText().asUTF8());
        markField(high, messageLine, "Highest", range.high);
        markField(low, messageLine, "Lowest", range.low);
        show(range.reason);
        if (!range.ok)
            return;
        if (range.given)
            chosen.range = InterchangeMath::HeightRange{range.low.value, range.high.value};
    }

    // The first OK on an existing file only remembers its path and asks; a second one with the
    // same path goes through. Only one path is held: after a question about a.png, choosing an
    // existing b.png asks again, and so does going back to a.png. The height range is checked
    // earlier, so a refused range does not use up the confirmation.
    if (current.purpose == FileBrowser::Purpose::Save && choice.exists && confirmedPath != choice.path)
    {
        confirmedPath = choice.path;
        show("'" + std::filesystem::path(choice.path).filename().string() + "' exists; press " +
             current.okCaption + " again to replace it");
        return;
    }

    // Set before the handler runs, so a dialog opened from inside the handler already starts in
    // this folder, and a failed attempt keeps it too.
    lastFolder = std::filesystem::path(choice.path).parent_path().string();
    const unsigned asked = generation;
    // the handler may open the dialog again: call a copy
    std::function<std::string(const Choice&)> handler = current.chosen;
    const std::string problem = handler ? handler(chosen) : std::string();
    // If the handler called open(), generation has moved on, say from 3 to 4, and current belongs
    // to the new request. That one, or a dialog closed meanwhile, must be left alone.
    if (generation != asked || !isOpen())
        return;
    if (problem.empty())
    {
        hide();
        current = Request();
        return;
    }
    // After a failure, replacing a file has to be confirmed afresh, and the folder is read again
    // because the handler may have changed its files.
    confirmedPath.clear();
    browser.refresh();
    list();
    show(problem);
}

void FileDialog::okClicked(MyGUI::Widget*)
{
    ok();
}

void FileDialog::cancelClicked(MyGUI::Widget*)
{
    close();
}

void FileDialog::nameAccepted(MyGUI::EditBox*)
{
    ok();
}

void FileDialog::folderAccepted(MyGUI::ListBox*, size_t index)
{
    // ITEM_NONE, MyGUI's index for no item, is the largest size_t, so this test catches it along
    // with stale rows.
    if (index >= browser.folders().size())
        return;
    const bool opened = browser.enter(browser.folders()[index]);
    list();
    show(opened ? std::string() : browser.error());
    // The name field is kept, but the same name now resolves in another folder, so the draft has
    // to be told again.
    draftChanged();
}

void FileDialog::fileClicked(MyGUI::ListBox*, size_t index)
{
    if (index < browser.files().size())
        typeName(browser.files()[index]);
}

void FileDialog::fileAccepted(MyGUI::ListBox*, size_t index)
{
    if (index >= browser.files().size())
        return;
    name->setOnlyText(browser.files()[index]);
    ok();
}

} // namespace gui

} // namespace kafle
