/*
 * Lists a folder and interprets typed names by asking the file system directly. Paths pass through
 * normal() before they are stored or returned, which lets enter() climb with parent_path(). After
 * construction, open() is the one place that replaces the listing and the current folder; enter()
 * and refresh() lead into it, and resolve() only reads. setExtensions() lists nothing, so a
 * changed filter shows after the next open().
 */
#include "gui/FileBrowser.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>
#include "Kafle.h"

namespace kafle
{

namespace gui
{

namespace
{
namespace fs = std::filesystem;

std::string lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// By name as people read it: letter case ignored, runs of digits by their
// value ("map2" before "map10"); then by case and spelling, so the order is
// stable.
bool byName(const std::string& a, const std::string& b)
{
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
    {
        const unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (std::isdigit(ca) && std::isdigit(cb))
        {
            // For zeros that run to the end of the name find_first_not_of gives npos; std::min
            // below then leaves an empty string, which sorts as the smallest number.
            const size_t si = a.find_first_not_of('0', i), sj = b.find_first_not_of('0', j);
            size_t ei = i, ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei])))
                ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej])))
                ++ej;
            // the digits without leading zeros: the longer is the larger number
            const std::string na = a.substr(std::min(si, ei), ei - std::min(si, ei));
            const std::string nb = b.substr(std::min(sj, ej), ej - std::min(sj, ej));
            // Comparing lengths first and then text orders long numbers without overflow; "02" and
            // "2" count as equal here and are parted by the last line.
            if (na.size() != nb.size())
                return na.size() < nb.size();
            if (na != nb)
                return na < nb;
            i = ei;
            j = ej;
            continue;
        }
        const int la = std::tolower(ca), lb = std::tolower(cb);
        if (la != lb)
            return la < lb;
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j)
        return a.size() - i < b.size() - j;
    return a < b;
}

// Absolute and without "." and ".." parts; a trailing slash is dropped.
fs::path normal(const fs::path& p)
{
    fs::path n = p.lexically_normal();
    // A trailing slash must go, or parent_path() would strip only the slash and stay in the same
    // folder. The root has no relative path and stays as it is.
    if (n.has_relative_path() && !n.has_filename())
        n = n.parent_path();
    return n;
}
}

FileBrowser::FileBrowser(const std::string& folder)
{
    std::error_code ec;
    // An empty folder means the working directory: "." becomes, for instance, /work/. and is
    // normalised to /work.
    current = normal(fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec)).string();
}

void FileBrowser::setExtensions(const std::vector<std::string>& extensions)
{
    allowed.clear();
    for (const std::string& e : extensions)
        allowed.push_back(lower(e));
}

bool FileBrowser::matches(const std::string& name, const std::vector<std::string>& extensions)
{
    if (extensions.empty())
        return true;
    const std::string n = lower(name);
    // The size test requires at least one character before the dot, so ".png" alone does not match
    // png; it also keeps the subtraction from wrapping below zero.
    for (const std::string& e : extensions)
        if (n.size() > e.size() + 1 && n.compare(n.size() - e.size() - 1, std::string::npos, "." + lower(e)) == 0)
            return true;
    return false;
}

bool FileBrowser::open(const std::string& folder)
{
    std::error_code ec;
    fs::path target = fs::path(folder);
    if (target.is_relative())
        target = fs::path(current) / target;
    target = normal(target);

    // The lists are built aside and swapped in at the end, so a folder that cannot be opened
    // leaves the old listing intact.
    std::vector<std::string> dirs, files;
    fs::directory_iterator it(target, ec);
    if (ec)
    {
        problem = "cannot open the folder '" + target.string() + "': " + ec.message();
        return false;
    }
    for (const fs::directory_entry& entry : it)
    {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        std::error_code statError;
        // follows links, so a link to a folder is a folder
        if (entry.is_directory(statError))
            dirs.push_back(name);
        else if (!statError && entry.is_regular_file(statError) && matches(name, allowed))
            files.push_back(name);
    }
    std::sort(dirs.begin(), dirs.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    if (target.has_relative_path())
        dirs.insert(dirs.begin(), "..");

    // refresh() passes current itself as the argument, so it may be overwritten only once folder
    // is no longer read.
    current = target.string();
    folderNames.swap(dirs);
    fileNames.swap(files);
    problem.clear();
    return true;
}

bool FileBrowser::enter(const std::string& name)
{
    if (name == "..")
        return open(fs::path(current).parent_path().string());
    return open((fs::path(current) / name).string());
}

FileBrowser::Choice FileBrowser::resolve(const std::string& typed, Purpose purpose) const
{
    Choice choice;
    const size_t first = typed.find_first_not_of(" \t");
    const size_t last = typed.find_last_not_of(" \t");
    const std::string name = first == std::string::npos ? std::string() : typed.substr(first, last - first + 1);
    if (name.empty())
    {
        choice.reason = "type a file name or choose one in the list";
        return choice;
    }

    fs::path path = fs::path(name);
    if (path.is_relative())
        path = fs::path(current) / path;
    path = normal(path);

    std::error_code ec;
    if (fs::is_directory(path, ec))
    {
        choice.kind = Choice::Kind::Folder;
        choice.path = path.string();
        return choice;
    }
    if (purpose == Purpose::Save)
    {
        // The extension is appended, not exchanged: with png as the first one, "map.v2" becomes
        // "map.v2.png".
        if (!allowed.empty() && !matches(path.filename().string(), allowed))
            path += "." + allowed.front();
        const fs::path parent = path.parent_path();
        if (!fs::is_directory(parent, ec))
        {
            choice.reason = "the folder '" + parent.string() + "' does not exist";
            return choice;
        }
        // Asked again because the added extension can lead to an existing folder: "map" may be
        // free while "map.png" is a folder.
        if (fs::is_directory(path, ec))
        {
            choice.reason = "'" + path.string() + "' is a folder";
            return choice;
        }
    }
    choice.kind = Choice::Kind::File;
    choice.path = path.string();
    choice.exists = fs::exists(path, ec);
    return choice;
}

} // namespace gui

} // namespace kafle
