#pragma once

#include <MyGUI.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "gui/FileBrowser.h"
#include "terrain/InterchangeMath.h"
#include "Kafle.h"

namespace kafle
{

namespace gui
{

// The editor's file dialog ("filedialog.layout", window "w7"): folders,
// the files of one format, a name field and, for heightmap imports, the
// height range. It starts in the world folder and afterwards in the folder of
// the last file chosen. Modal while open. The choosing and listing live in
// FileBrowser; this class only shows them and passes the clicks on.
class FileDialog
{
public:
    struct Choice
    {
        std::string path;  // absolute
        // The heights typed for the lowest and highest file value; none when
        // both fields were left empty (the file's depth decides).
        std::optional<InterchangeMath::HeightRange> range;
    };

    // What the dialog names before OK: the file (empty when the name is no
    // existing file) and the typed height range (none when both fields are
    // empty or either is refused; rangeOk false when refused).
    struct Draft
    {
        std::string path;
        std::optional<InterchangeMath::HeightRange> range;
        bool rangeOk = true;
    };

    struct Request
    {
        std::string title;  // window caption, e.g. "Import heightmap"
        FileBrowser::Purpose purpose = FileBrowser::Purpose::Open;
        std::vector<std::string> extensions;  // e.g. {"png", "r16", "raw"}; the first one is added to saved names
        std::string name;                     // the name field at first, e.g. "heightmap.png"
        std::string okCaption = "OK";         // e.g. "Import"
        bool askHeightRange = false;          // shows the range fields
        // Does the work. Returns what went wrong, shown in the dialog, which
        // then stays open for another try; empty closes the dialog.
        std::function<std::string(const Choice&)> chosen;
        std::function<void()> cancelled;      // may be empty
        // Told whenever the name or the range fields change (a file picked,
        // a name typed, a folder opened), and at open(); may be empty. With
        // it the dialog shows a preview line, filled by setPreview().
        std::function<void(const Draft&)> changed;
    };

    // Loads "filedialog.layout"; startFolder is where the first open() looks.
    FileDialog(MyGUI::Gui* gui, const std::string& startFolder);

    void open(Request request);
    bool isOpen() const;
    // Enter (outside the name field, which takes it itself) is OK, Escape
    // Cancel, while open; true when the key was the dialog's.
    bool keyPressed(MyGUI::KeyCode key);
    // As Cancel.
    void close();

    // What the dialog shows, for tests and the caller.
    const std::string& folder() const { return browser.folder(); }
    std::string message() const;
    // Presses OK with the name as if typed.
    void choose(const std::string& name);
    // Puts a name in the name field as if typed (and tells `changed`).
    void typeName(const std::string& name);
    // The preview line's text (what the chosen file will give).
    void setPreview(const std::string& text);

private:
    void hide();
    void show(const std::string& problem);
    void list();
    void ok();
    void okClicked(MyGUI::Widget*);
    void cancelClicked(MyGUI::Widget*);
    void nameAccepted(MyGUI::EditBox*);
    void folderAccepted(MyGUI::ListBox*, size_t index);
    void fileClicked(MyGUI::ListBox*, size_t index);
    void fileAccepted(MyGUI::ListBox*, size_t index);
    void fieldChanged(MyGUI::EditBox*);
    // Tells the request's `changed` what the dialog names now.
    void draftChanged();

    MyGUI::Window* window = nullptr;
    MyGUI::TextBox* folderLine = nullptr;
    MyGUI::ListBox* folders = nullptr;
    MyGUI::ListBox* files = nullptr;
    MyGUI::EditBox* name = nullptr;
    MyGUI::EditBox* low = nullptr;
    MyGUI::EditBox* high = nullptr;
    std::vector<MyGUI::Widget*> rangeRow;
    MyGUI::EditBox* messageLine = nullptr;
    MyGUI::EditBox* previewText = nullptr;
    MyGUI::Button* okButton = nullptr;
    MyGUI::Button* cancelButton = nullptr;

    FileBrowser browser;
    std::string startFolder;
    std::string lastFolder;
    Request current;
    // The existing file a second OK replaces.
    std::string confirmedPath;
    // Counts open() calls, so a chosen() that opens the dialog again is not
    // closed behind its back.
    unsigned generation = 0;
};

} // namespace gui

} // namespace kafle
