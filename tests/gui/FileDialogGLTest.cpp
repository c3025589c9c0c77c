// The file dialog's widgets with the world's GUI kit under GL: what it lists,
// what its buttons and lists do, what reaches the caller, and that it is
// modal while open. Needs an X display (label "gl").

#include "support/GlOgre.h"
#include "support/HeadlessOgre.h"

#include "gui/FileDialog.h"

#include <MyGUI_OgrePlatform.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace kafle;

namespace fs = std::filesystem;
using kafle::gui::FileDialog;

namespace
{
// Drives the file dialog through its real widgets and checks what the user sees and what the
// caller receives. SetUp builds the scene, the GUI and a scratch folder in that order and puts the
// dialog on top; TearDown takes them apart in reverse. Tests open the dialog with a request, then
// act by firing widget events or calling choose(). The request's callbacks write into choices and
// cancels, which the tests read back, and the text returned by the chosen callback decides whether
// the dialog closes.
class FileDialogGL : public GlOgre
{
protected:
    void SetUp() override
    {
        GlOgre::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // code below would go on with an engine that may not be set up.
        if (HasFatalFailure())
            return;
        Ogre::Camera* camera = sceneManager->createCamera("camera");
        sceneManager->getRootSceneNode()->createChildSceneNode()->attachObject(camera);
        engine->window->addViewport(camera);  // the GUI draws into the first viewport
        auto& groups = Ogre::ResourceGroupManager::getSingleton();
        // The locations must be known before the GUI is initialised, because MyGUI_Core.xml and
        // the files it names are looked up through this resource group.
        groups.addResourceLocation(worldPath("Media/gui"), "FileSystem", "General");
        groups.addResourceLocation("/usr/share/fonts/truetype/dejavu", "FileSystem", "General");
        groups.initialiseAllResourceGroups();
        platform = new MyGUI::OgrePlatform();
        platform->initialise(engine->window, sceneManager, "General", "MyGUI.log");
        gui = new MyGUI::Gui();
        gui->initialise("MyGUI_Core.xml");

        static int counter = 0;
        folder = fs::temp_directory_path() / ("kafle_dialog_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        fs::remove_all(folder);
        fs::create_directories(folder / "A" / "inner");
        fs::create_directories(folder / "b");
        for (const char* file : {"y.png", "z.r16", "notes.txt", "A/in.raw"})
            std::ofstream(folder / file) << "x";
        dialog = std::make_unique<FileDialog>(gui, folder.string());
    }

    void TearDown() override
    {
        // The dialog was built on the GUI pointer, so it goes first, while the GUI still exists.
        dialog.reset();
        // TearDown also runs after SetUp has returned early, and then the GUI and platform
        // pointers are still null.
        if (gui)
        {
            gui->shutdown();
            delete gui;
        }
        if (platform)
        {
            platform->shutdown();
            delete platform;
        }
        // The overload with an error code does not throw, so a failed delete cannot keep the base
        // TearDown from running.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        GlOgre::TearDown();
    }

    template <typename T>
    T* widget(const std::string& name) const
    {
        return gui->findWidget<T>(name);
    }
    std::vector<std::string> items(const std::string& list) const
    {
        std::vector<std::string> names;
        MyGUI::ListBox* box = widget<MyGUI::ListBox>(list);
        for (size_t i = 0; i < box->getItemCount(); ++i)
            names.push_back(box->getItemNameAt(i).asUTF8());
        return names;
    }
    // Fires the button's event directly instead of sending mouse input, so position, focus and
    // visibility play no part; the button must exist, since the pointer is used unchecked.
    void click(const std::string& button) const
    {
        MyGUI::Button* b = widget<MyGUI::Button>(button);
        b->eventMouseButtonClick(b);
    }
    void type(const std::string& field, const std::string& text) const
    {
        widget<MyGUI::EditBox>(field)->setOnlyText(text);
    }
    bool shown() const { return widget<MyGUI::Window>("w7")->getVisible(); }
    std::string at(const std::string& relative) const { return (folder / relative).string(); }

    // A heightmap import that records what it was given and answers `reply`.
    FileDialog::Request importRequest(const std::string& reply = "")
    {
        FileDialog::Request r;
        r.title = "Import heightmap";
        r.extensions = {"png", "r16", "raw"};
        r.okCaption = "Import";
        r.askHeightRange = true;
        // The reply is captured by copy because the callback outlives this function. An empty
        // reply means success and closes the dialog; any other text is shown as its message and
        // keeps it open.
        r.chosen = [this, reply](const FileDialog::Choice& c) {
            choices.push_back(c);
            return reply;
        };
        r.cancelled = [this] { ++cancels; };
        return r;
    }

    MyGUI::OgrePlatform* platform = nullptr;
    MyGUI::Gui* gui = nullptr;
    fs::path folder;
    std::unique_ptr<FileDialog> dialog;
    std::vector<FileDialog::Choice> choices;
    int cancels = 0;
};
}

TEST_F(FileDialogGL, ShowsTheWorldFolderAndTheFormatsFilesAndIsModal)
{
    EXPECT_FALSE(shown());
    dialog->open(importRequest());
    ASSERT_TRUE(shown());
    EXPECT_TRUE(dialog->isOpen());
    EXPECT_TRUE(MyGUI::InputManager::getInstance().isModalAny()) << "only the dialog takes the mouse";
    EXPECT_EQ(widget<MyGUI::Window>("w7")->getCaption().asUTF8(), "Import heightmap");
    EXPECT_EQ(widget<MyGUI::Button>("w7/ok")->getCaption().asUTF8(), "Import");
    EXPECT_EQ(widget<MyGUI::TextBox>("w7/folder")->getCaption().asUTF8(), folder.string());
    EXPECT_EQ(items("w7/folders"), (std::vector<std::string>{"..", "A", "b"}));
    EXPECT_EQ(items("w7/files"), (std::vector<std::string>{"y.png", "z.r16"}));
    EXPECT_TRUE(widget<MyGUI::EditBox>("w7/low")->getVisible()) << "a heightmap import asks for the range";

    // Cancelling must release the modal state as well as hide the window, or the rest of the GUI
    // would stay blocked.
    click("w7/cancel");
    EXPECT_FALSE(shown());
    EXPECT_FALSE(MyGUI::InputManager::getInstance().isModalAny());
    EXPECT_EQ(cancels, 1);
    EXPECT_TRUE(choices.empty());

    FileDialog::Request layer = importRequest();
    layer.askHeightRange = false;
    layer.extensions = {"png"};
    dialog->open(layer);
    EXPECT_FALSE(widget<MyGUI::EditBox>("w7/low")->getVisible());
    EXPECT_EQ(items("w7/files"), std::vector<std::string>{"y.png"});
    // Escape counts as a cancel, which brings the count to 2, and the return value tells the
    // caller that the key was used up.
    EXPECT_TRUE(dialog->keyPressed(MyGUI::KeyCode::Escape));
    EXPECT_FALSE(shown());
    EXPECT_EQ(cancels, 2);
    EXPECT_FALSE(dialog->keyPressed(MyGUI::KeyCode::Escape)) << "closed: the key is not the dialog's";
}

TEST_F(FileDialogGL, ListsLeadToTheChosenFile)
{
    dialog->open(importRequest());
    MyGUI::ListBox* folders = widget<MyGUI::ListBox>("w7/folders");
    // The list reads "..", "A", "b", so index 1 is "A"; index 0 would lead to the parent.
    folders->eventListSelectAccept(folders, size_t(1));  // double click on "A"
    EXPECT_EQ(dialog->folder(), at("A"));
    EXPECT_EQ(items("w7/folders"), (std::vector<std::string>{"..", "inner"}));
    EXPECT_EQ(items("w7/files"), std::vector<std::string>{"in.raw"});

    MyGUI::ListBox* files = widget<MyGUI::ListBox>("w7/files");
    // Selecting only fills the name field; nothing reaches the caller until the item is accepted
    // below.
    files->eventListChangePosition(files, size_t(0));  // a click takes the name
    EXPECT_EQ(widget<MyGUI::EditBox>("w7/name")->getOnlyText().asUTF8(), "in.raw");
    files->eventListSelectAccept(files, size_t(0));    // a double click takes the file
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].path, at("A/in.raw"));
    EXPECT_FALSE(choices[0].range) << "range fields left empty";
    EXPECT_FALSE(shown()) << "the import went well: closed";
    EXPECT_EQ(cancels, 0);

    dialog->open(importRequest());
    EXPECT_EQ(dialog->folder(), at("A")) << "starts where the last file was";
    // Typed text that names a folder moves the dialog instead of choosing, so the count of choices
    // stays at 1.
    dialog->choose("..");
    EXPECT_EQ(dialog->folder(), folder.string()) << "a typed folder opens";
    EXPECT_TRUE(shown());
    EXPECT_EQ(choices.size(), 1u);
    dialog->close();

    // The first dialog->open() after a choice starts in the remembered folder, so deleting "A"
    // while the dialog is closed forces the fallback.
    fs::remove_all(folder / "A");
    dialog->open(importRequest());
    EXPECT_EQ(dialog->folder(), folder.string()) << "the last folder is gone: back to the world folder";
}

TEST_F(FileDialogGL, ProblemsShowInTheDialogWhichStaysOpen)
{
    dialog->open(importRequest("'y.png' is 1 x 1; at least 2 x 2 is needed"));
    type("w7/name", "y.png");
    click("w7/ok");
    // The caller was asked once and refused; the dialog shows its reply word for word.
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_TRUE(shown()) << "open for another try";
    EXPECT_EQ(dialog->message(), "'y.png' is 1 x 1; at least 2 x 2 is needed");

    type("w7/low", "0");
    type("w7/high", "lots");
    click("w7/ok");
    // The count is still 1 because the range is checked before the callback is run.
    EXPECT_EQ(choices.size(), 1u) << "a wrong range reaches no one";
    EXPECT_EQ(dialog->message(), "Highest: not a number");

    // The lowest field still holds "0" from the attempt before, so correcting the highest one
    // completes the range 0 to 1000.
    type("w7/high", "1000");
    dialog->choose("y.png");
    ASSERT_EQ(choices.size(), 2u);
    // The range is optional, so it must be known to be present before it is dereferenced below.
    ASSERT_TRUE(choices[1].range);
    EXPECT_EQ(choices[1].range->low, 0.0);
    EXPECT_EQ(choices[1].range->high, 1000.0);

    dialog->choose("  ");
    EXPECT_EQ(dialog->message(), "type a file name or choose one in the list");
    EXPECT_EQ(choices.size(), 2u);
}

TEST_F(FileDialogGL, SavingOverAFileAsksFirst)
{
    FileDialog::Request r;
    r.title = "Export heightmap";
    r.purpose = kafle::gui::FileBrowser::Purpose::Save;
    r.extensions = {"png", "r16", "raw"};
    r.name = "heightmap.png";
    r.okCaption = "Export";
    r.chosen = [this](const FileDialog::Choice& c) {
        choices.push_back(c);
        return std::string();
    };
    dialog->open(r);
    EXPECT_EQ(widget<MyGUI::EditBox>("w7/name")->getOnlyText().asUTF8(), "heightmap.png");
    EXPECT_FALSE(widget<MyGUI::EditBox>("w7/low")->getVisible());

    // The first attempt on an existing file only shows the question. Pressing the button with the
    // same name is the confirmation, and only then does the callback run, once.
    dialog->choose("y.png");
    EXPECT_TRUE(choices.empty());
    EXPECT_EQ(dialog->message(), "'y.png' exists; press Export again to replace it");
    click("w7/ok");
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_EQ(choices[0].path, at("y.png"));
    EXPECT_FALSE(shown());

    dialog->open(r);
    // "hills.png" does not exist in the scratch folder, so no question is asked and the choice
    // goes through at the first attempt.
    dialog->choose("hills");
    ASSERT_EQ(choices.size(), 2u);
    EXPECT_EQ(choices[1].path, at("hills.png")) << "the format's extension added";
}
