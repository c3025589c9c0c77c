// The file dialog's listing and choosing, on a scratch folder: which
// folders and files show, moving between folders, and what a typed name
// means when opening and when saving.

#include <gtest/gtest.h>

#include "gui/FileBrowser.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace kafle;

namespace fs = std::filesystem;
using kafle::gui::FileBrowser;
using Kind = FileBrowser::Choice::Kind;

namespace
{
// Tests how a folder browser lists, moves and reads typed names, on a real folder tree built anew
// for each test. The fixture creates the tree in SetUp and deletes it in TearDown, and the tests
// build the paths they expect with at(). In the listing tests a browser gets its start folder,
// then its extensions, then open(), and only then are its lists read. Typed text goes through
// resolve(), which answers with a kind, a path, an existence flag and a reason, and leaves the
// browser in the folder it was in.
class FileBrowsing : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The counter separates the tests of one process and the process id separates test
        // programs running at the same time, so no two share a folder.
        static int counter = 0;
        root = fs::temp_directory_path() / ("kafle_files_" + std::to_string(getpid()) + "_" + std::to_string(++counter));
        // Process ids get reused, so a folder left by a run that died could have this name; its
        // stray files would show up in the exact list comparisons.
        fs::remove_all(root);
        // Folders come before files because an ofstream does not create missing parents:
        // "A/in.raw" would silently not be written without "A".
        for (const char* folder : {"b", "A", ".hidden", "A/inner"})
            fs::create_directories(root / folder);
        // "png" is a file with no extension, so it must show only when no format is set, and
        // ".h.png" has an allowed extension but a leading dot, so it must never be listed.
        for (const char* file : {"x.PNG", "y.png", "z.r16", "notes.txt", ".h.png", "A/in.raw", "png"})
            std::ofstream(root / file) << "x";
        fs::create_directory_symlink(root / "b", root / "link");
    }
    void TearDown() override { fs::remove_all(root); }
    std::string at(const std::string& relative) const { return (root / relative).string(); }

    fs::path root;
};
}

TEST_F(FileBrowsing, ListsFoldersAndTheFilesOfTheFormat)
{
    const struct
    {
        std::vector<std::string> extensions;
        std::vector<std::string> files;
        const char* why;
    } cases[] = {
        {{"png", "r16", "raw"}, {"x.PNG", "y.png", "z.r16"}, "heightmaps, in any letter case"},
        {{"png"}, {"x.PNG", "y.png"}, "layer images"},
        {{"PNG"}, {"x.PNG", "y.png"}, "extensions given in capitals"},
        {{}, {"notes.txt", "png", "x.PNG", "y.png", "z.r16"}, "no format: every file"},
    };
    for (const auto& c : cases)
    {
        // A new browser for each row keeps one row's extensions and lists from reaching the next.
        FileBrowser browser(root.string());
        browser.setExtensions(c.extensions);
        ASSERT_TRUE(browser.open(root.string())) << browser.error();
        EXPECT_EQ(browser.folders(), (std::vector<std::string>{"..", "A", "b", "link"}))
            << "parent first, then by name; hidden ones left out; a link to a folder is a folder";
        EXPECT_EQ(browser.files(), c.files) << c.why;
        EXPECT_EQ(browser.error(), "");
    }
}

TEST_F(FileBrowsing, MovesBetweenFolders)
{
    FileBrowser browser(root.string());
    browser.setExtensions({"raw"});
    ASSERT_TRUE(browser.open(root.string()));
    ASSERT_TRUE(browser.enter("A"));
    EXPECT_EQ(browser.folder(), at("A"));
    EXPECT_EQ(browser.folders(), (std::vector<std::string>{"..", "inner"}));
    EXPECT_EQ(browser.files(), std::vector<std::string>{"in.raw"});
    ASSERT_TRUE(browser.enter(".."));
    EXPECT_EQ(browser.folder(), root.string());
    // The browser is back in the scratch folder here, so the relative path is taken from there:
    // "A/inner/../inner/" becomes "A/inner".
    ASSERT_TRUE(browser.open("A/inner/../inner/"));
    EXPECT_EQ(browser.folder(), at("A/inner")) << "relative, normalised, no trailing slash";

    EXPECT_FALSE(browser.open(at("nowhere")));
    EXPECT_EQ(browser.error(), "cannot open the folder '" + at("nowhere") + "': No such file or directory");
    EXPECT_EQ(browser.folder(), at("A/inner")) << "a failed move stays where it was";
    // "inner" is empty, so its list holds just the parent entry; this shows that the failed open
    // kept the old listing along with the old folder.
    EXPECT_EQ(browser.folders(), std::vector<std::string>{".."});

    ASSERT_TRUE(browser.open("/"));
    EXPECT_EQ(browser.folder(), "/");
    // front() on an empty vector is undefined, so this has to stop the test first.
    ASSERT_FALSE(browser.folders().empty());
    EXPECT_NE(browser.folders().front(), "..") << "nothing above the root";

    FileBrowser relative("");
    EXPECT_EQ(relative.folder(), fs::current_path().string()) << "an empty start is the working folder";
}

TEST_F(FileBrowsing, WhatATypedNameMeans)
{
    FileBrowser browser(root.string());
    browser.setExtensions({"png", "r16", "raw"});
    ASSERT_TRUE(browser.open(root.string()));
    const auto open = FileBrowser::Purpose::Open;
    const auto save = FileBrowser::Purpose::Save;
    // For a Refused row the path column is unused and the reason must match exactly; the other
    // rows expect an empty reason.
    const struct
    {
        std::string typed;
        FileBrowser::Purpose purpose;
        Kind kind;
        std::string path;  // relative to the scratch folder
        bool exists;
        std::string reason;
        const char* why;
    } cases[] = {
        {"", open, Kind::Refused, "", false, "type a file name or choose one in the list", "nothing typed"},
        {"   ", save, Kind::Refused, "", false, "type a file name or choose one in the list", "only spaces"},
        {" y.png ", open, Kind::File, "y.png", true, "", "spaces around are dropped"},
        {"missing.png", open, Kind::File, "missing.png", false, "", "the reader says it is missing"},
        {"A", open, Kind::Folder, "A", false, "", "a folder opens"},
        {"A/", save, Kind::Folder, "A", false, "", "a folder opens when saving too"},
        {"A/in.raw", open, Kind::File, "A/in.raw", true, "", "a path below the folder"},
        {"b/../y.png", open, Kind::File, "y.png", true, "", "normalised"},
        {"hills", save, Kind::File, "hills.png", false, "", "the format's first extension is added"},
        {"hills.R16", save, Kind::File, "hills.R16", false, "", "an allowed extension is kept"},
        {"hills.txt", save, Kind::File, "hills.txt.png", false, "", "another extension is not the format's"},
        {"y.png", save, Kind::File, "y.png", true, "", "saving over a file: the dialog asks first"},
        {"nowhere/hills.png", save, Kind::Refused, "", false, "the folder '" + at("nowhere") + "' does not exist",
         "no such folder to save into"},
    };
    for (const auto& c : cases)
    {
        // The same browser serves each row. After the row "A" answers Folder, "b/../y.png" still
        // resolves against the scratch folder, so a caller that wants to enter a folder has to do
        // so itself.
        const FileBrowser::Choice choice = browser.resolve(c.typed, c.purpose);
        EXPECT_EQ(choice.kind, c.kind) << c.why;
        if (c.kind != Kind::Refused)
        {
            EXPECT_EQ(choice.path, at(c.path)) << c.why;
        }
        EXPECT_EQ(choice.exists, c.exists) << c.why;
        EXPECT_EQ(choice.reason, c.reason) << c.why;
    }
    EXPECT_EQ(browser.resolve(at("z.r16"), open).path, at("z.r16")) << "an absolute path is taken as it is";
}

TEST_F(FileBrowsing, NamesInTheOrderPeopleReadThem)
{
    // This tree is made in a subfolder so that the files of the fixture do not mix into the
    // expected order.
    fs::create_directories(root / "sorted");
    for (const char* file : {"map10.png", "map2.png", "Map1.png", "map02.png", "map.png", "b.png", "A.png", "a.png"})
        std::ofstream(root / "sorted" / file) << "x";
    FileBrowser browser(at("sorted"));
    browser.setExtensions({"png"});
    ASSERT_TRUE(browser.open("."));
    // Digits compare as numbers, so 2 sorts before 10 although the character '1' is below '2'.
    // "map02" and "map2" tie on value, as "A" and "a" tie on letters, and the expected list fixes
    // the order of such ties too.
    EXPECT_EQ(browser.files(), (std::vector<std::string>{"A.png", "a.png", "b.png", "map.png", "Map1.png",
                                                         "map02.png", "map2.png", "map10.png"}))
        << "letter case aside, numbers by value";
}
