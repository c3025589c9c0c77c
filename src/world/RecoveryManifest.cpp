/*
 * Turns the text of a recovery manifest into checked fields and looks files up by name. parse()
 * goes line by line and stops at the first fault with a reason; a file line is stored only after
 * its size, hash and name pass and find() shows no earlier entry. Only an empty return means that
 * out is complete, since a failure can leave the lines read so far in it.
 */
#include "world/RecoveryManifest.h"

#include <sstream>
#include "Kafle.h"

namespace kafle
{

namespace
{
// Signs are refused too, which matters because stoull would accept "-5" and wrap it to a huge
// size.
bool digitsOnly(const std::string& s, size_t most)
{
    return !s.empty() && s.size() <= most && s.find_first_not_of("0123456789") == std::string::npos;
}

bool plainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}
} // namespace

std::string RecoveryManifest::parse(const std::string& text, RecoveryManifest& out)
{
    out = RecoveryManifest();
    if (text.size() > MAX_BYTES)
        return "not a recovery manifest";
    std::istringstream in(text);
    std::string line;
    if (!std::getline(in, line) || line != FIRST_LINE)
        return "not a recovery manifest";
    int number = 1;
    while (std::getline(in, line))
    {
        ++number;
        std::istringstream fields(line);
        std::string key, equals;
        fields >> key >> equals;
        const std::string where = "line " + std::to_string(number);
        if (key == "saved")
        {
            std::string seconds, extra;
            fields >> seconds >> extra;
            // 18 digits: any time a 64-bit time_t holds, and no overflow
            if (equals != "=" || !digitsOnly(seconds, 18) || !extra.empty())
                return where + " is no time: " + line;
            out.saved = std::time_t(std::stoll(seconds));
            continue;
        }
        if (key != "file")
            continue;
        File file;
        std::string size, extra;
        // A name with a space shifts the fields: in "my map.png 10 ..." the size becomes "map.png"
        // and fails the digit test.
        fields >> file.name >> size >> file.digest >> extra;
        if (equals != "=" || !digitsOnly(size, 19) || file.digest.size() != 16 ||
            file.digest.find_first_not_of("0123456789abcdef") != std::string::npos || !extra.empty())
            return where + " is no file line: " + line;
        if (!plainName(file.name))
            return where + " names a file outside its folder: " + file.name;
        if (out.find(file.name) != nullptr)
            return where + " names " + file.name + " a second time";
        // Cannot overflow: the largest 19-digit number, 9999999999999999999, is below 2^64.
        file.size = std::stoull(size);
        out.files.push_back(std::move(file));
    }
    // Duplicates were refused above, so the count alone proves different names. A missing time
    // line leaves saved at 0.
    if (out.files.size() != FILES || out.saved <= 0)
        return "incomplete manifest";
    return std::string();
}

// The pointer goes into the files vector and is valid only until that changes.
const RecoveryManifest::File* RecoveryManifest::find(const std::string& name) const
{
    for (const File& file : files)
        if (file.name == name)
            return &file;
    return nullptr;
}

} // namespace kafle
