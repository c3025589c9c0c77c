/*
 * Turns the list of files in one save into a line-based text and back, and computes the checksum
 * each entry carries. text() checks nothing itself, so a caller vets names with plainName first,
 * while parse() checks every field and refuses a second spelling of the same journal. parse()
 * fills a local journal and hands it over only once the closing "end" has been seen, so a text cut
 * short never reaches the caller half read. No state is kept between calls and the disk is not
 * touched.
 */
#include "platform/SaveJournal.h"

#include <zlib.h>

#include <cstdio>
#include <set>
#include "Kafle.h"

namespace kafle
{

namespace
{
// Splits off the text up to the next space; false when there is none.
bool field(std::string& rest, std::string& out)
{
    const size_t space = rest.find(' ');
    if (space == std::string::npos)
        return false;
    // Two spaces in a row give an empty field, which the check on that field in parse() then
    // refuses.
    out = rest.substr(0, space);
    rest = rest.substr(space + 1);
    return true;
}

// A decimal number of at most 13 digits with no sign or leading zero.
bool decimal(const std::string& text, uint64_t& out)
{
    // MAX_SIZE, 1099511627776, has 13 digits, and 13 nines are far below the 64-bit limit, so the
    // loop cannot overflow.
    if (text.empty() || text.size() > 13 || (text.size() > 1 && text[0] == '0'))
        return false;
    uint64_t value = 0;
    for (const char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint64_t(c - '0');
    }
    out = value;
    return true;
}

bool hex8(const std::string& text, uint32_t& out)
{
    if (text.size() != 8)
        return false;
    uint32_t value = 0;
    for (const char c : text)
    {
        uint32_t digit = 0;
        if (c >= '0' && c <= '9')
            digit = uint32_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = uint32_t(c - 'a' + 10);
        else
            return false;
        // Eight digits of four bits fill the 32 bits exactly: "0000002a" ends as 2 * 16 + 10 = 42.
        value = value << 4 | digit;
    }
    out = value;
    return true;
}

// The line as the reason shows it: printable, and not too long.
std::string shown(const std::string& line)
{
    std::string out = "\"";
    for (size_t i = 0; i < line.size() && i < 60; ++i)
    {
        // Unsigned, or a byte from 0x80 up could be negative and print as more than two hex
        // digits.
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c >= 0x7f)
        {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
        else
            out += char(c);
    }
    return out + (line.size() > 60 ? "...\"" : "\"");
}
}

std::string SaveJournal::text() const
{
    std::string out = std::string(HEADER) + "\n";
    for (const File& f : files)
    {
        char line[64];
        // The longest result is 39 characters; the name, up to 255 bytes, is appended outside the
        // buffer.
        std::snprintf(line, sizeof line, "file %llu %08x %s ", static_cast<unsigned long long>(f.size),
                      static_cast<unsigned>(f.checksum), f.hadOld ? "old" : "new");
        out += line + f.name + "\n";
    }
    return out + "end\n";
}

bool SaveJournal::plainName(const std::string& name)
{
    if (name.empty() || name.size() > MAX_NAME || name == "." || name == "..")
        return false;
    // A line feed in a name would split its entry in two. Spaces and bytes from 0x80 up pass.
    for (const char c : name)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

bool SaveJournal::parse(const std::string& text, SaveJournal& out, std::string& reason)
{
    const std::string where = "SaveJournal::parse(): ";
    if (text.size() > MAX_TEXT)
    {
        reason = where + "expected at most " + std::to_string(MAX_TEXT) + " bytes, got " + std::to_string(text.size());
        return false;
    }
    if (text.empty() || text.back() != '\n')
    {
        reason = where + "expected a text ending in a line end, got " + (text.empty() ? "nothing" : "a cut line");
        return false;
    }
    SaveJournal journal;
    std::set<std::string> names;
    size_t start = 0;
    size_t number = 0;
    bool ended = false;
    while (start < text.size())
    {
        // Found every time, as the text ends in a line end; otherwise npos + 1 would wrap to 0 and
        // the loop would start over.
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        const std::string at = where + "line " + std::to_string(number) + ": ";
        if (ended)
        {
            reason = at + "expected nothing after \"end\", got " + shown(line);
            return false;
        }
        if (number == 1)
        {
            if (line != HEADER)
            {
                reason = at + "expected \"" + HEADER + "\", got " + shown(line);
                return false;
            }
            continue;
        }
        if (line == "end")
        {
            ended = true;
            continue;
        }
        std::string rest = line;
        std::string key, size, checksum, kind;
        // Only four spaces split, so the rest is the name with its own spaces: "file 5 0000002a
        // old my map.bin" leaves "my map.bin".
        if (!field(rest, key) || key != "file" || !field(rest, size) || !field(rest, checksum) ||
            !field(rest, kind))
        {
            reason = at + "expected \"file <size> <crc32> <old|new> <name>\" or \"end\", got " + shown(line);
            return false;
        }
        File f;
        if (!decimal(size, f.size) || f.size > MAX_SIZE)
        {
            reason = at + "expected a size of 0 to " + std::to_string(MAX_SIZE) + " bytes, got " + shown(size);
            return false;
        }
        if (!hex8(checksum, f.checksum))
        {
            reason = at + "expected a checksum of 8 lower-case hex digits, got " + shown(checksum);
            return false;
        }
        if (kind != "old" && kind != "new")
        {
            reason = at + "expected \"old\" or \"new\", got " + shown(kind);
            return false;
        }
        f.hadOld = kind == "old";
        if (!plainName(rest))
        {
            reason = at + "expected a plain file name, got " + shown(rest);
            return false;
        }
        if (!names.insert(rest).second)
        {
            reason = at + "expected each file once, got " + shown(rest) + " again";
            return false;
        }
        // Tested before the push: the 16th file is taken, the 17th refused.
        if (journal.files.size() == MAX_FILES)
        {
            reason = at + "expected at most " + std::to_string(MAX_FILES) + " files, got more";
            return false;
        }
        f.name = rest;
        journal.files.push_back(f);
    }
    // A text cut exactly between two lines passes every check above; only the absent "end" gives
    // it away.
    if (!ended)
    {
        reason = where + "expected a last line \"end\", got none";
        return false;
    }
    if (journal.files.empty())
    {
        reason = where + "expected at least one file, got none";
        return false;
    }
    // On success reason stays as it came in; SaveCommit::recover relies on that, taking an empty
    // one to mean the journal was readable.
    out = std::move(journal);
    return true;
}

// Passing the result back in gives the same value as one call over all the bytes, which lets
// SaveCommit check a file chunk by chunk.
uint32_t SaveJournal::checksum(const void* data, size_t size, uint32_t running)
{
    // crc32_z takes any length; the running value starts at 0
    return uint32_t(crc32_z(running, static_cast<const Bytef*>(data), size));
}

} // namespace kafle
