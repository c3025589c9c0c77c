#pragma once

#include <string>
#include <vector>
#include "Kafle.h"

namespace kafle
{

namespace gui
{

// What the file dialog shows and decides, without widgets: the folder's
// subfolders and the files whose extension the format takes, moving between
// folders, and what a typed name means. Works on the file system directly
// (std::filesystem), so tests run it on a scratch folder.
class FileBrowser
{
public:
    enum class Purpose
    {
        Open,  // the file must be there (import)
        Save   // the file is written (export)
    };

    // Starts in the folder (made absolute); nothing is listed until open().
    explicit FileBrowser(const std::string& folder);

    // Extensions the file list shows, lower case, without the dot; empty
    // shows every file. The first is added to a saved name that has none of
    // them.
    void setExtensions(const std::vector<std::string>& extensions);
    const std::vector<std::string>& extensions() const { return allowed; }

    // Lists a folder (absolute or relative to the current one). False, with
    // the reason in error() and the current folder kept, when it cannot be
    // listed.
    bool open(const std::string& folder);
    // Opens a name of folders(): ".." is the parent folder.
    bool enter(const std::string& name);
    // Lists the current folder again.
    bool refresh() { return open(current); }

    const std::string& folder() const { return current; }
    // ".." first (except at the root), then the subfolders by name; names
    // starting with a dot are hidden.
    const std::vector<std::string>& folders() const { return folderNames; }
    // Files the extensions take, by name, hidden ones left out.
    const std::vector<std::string>& files() const { return fileNames; }
    const std::string& error() const { return problem; }

    // What a name typed into the name field (or picked from the list) means.
    struct Choice
    {
        enum class Kind
        {
            File,     // use path
            Folder,   // a folder: open it instead
            Refused   // reason says why
        };
        Kind kind = Kind::Refused;
        std::string path;     // absolute, normalised
        bool exists = false;  // File: a file is already there (Save asks first)
        std::string reason;
    };
    // Relative names are taken in the current folder. Saving adds the first
    // extension when the name has none of the allowed ones, and refuses a
    // name whose folder does not exist. Opening a missing file is left to the
    // reader, which says so.
    Choice resolve(const std::string& typed, Purpose purpose) const;

    // Whether a file name ends in one of the extensions, in any letter case.
    static bool matches(const std::string& name, const std::vector<std::string>& extensions);

private:
    std::string current;
    std::vector<std::string> allowed;
    std::vector<std::string> folderNames;
    std::vector<std::string> fileNames;
    std::string problem;
};

} // namespace gui

} // namespace kafle
