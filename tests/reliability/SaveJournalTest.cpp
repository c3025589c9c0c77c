// The save journal's text: what the writer puts out reads back the same, and
// anything else is refused with the line and what was expected, before any
// of it is believed (the start acts on a journal it finds in the world).

#include <gtest/gtest.h>

#include "platform/SaveJournal.h"

#include <string>

using namespace kafle;

namespace
{
// Each entry in braces gives name, size, checksum and a flag, which text() writes as "old" when
// true and "new" when false.
SaveJournal journalOf(std::initializer_list<SaveJournal::File> files)
{
    SaveJournal j;
    j.files = files;
    return j;
}

// Gives the parser's reason, or an empty string when the text was accepted. No case below expects
// an empty reason, so a text that is wrongly accepted fails its comparison.
std::string refusal(const std::string& text)
{
    SaveJournal out;
    std::string reason;
    if (SaveJournal::parse(text, out, reason))
        return "";
    return reason;
}

const std::string header = std::string(SaveJournal::HEADER) + "\n";
// A valid line that the refusal cases reuse, so that what surrounds it is the only thing wrong. It
// is also what text() must write for a 12-byte mapa.bin flagged true.
const std::string aFile = "file 12 cbf43926 old mapa.bin\n";
} // namespace

TEST(SaveJournal, WhatIsWrittenReadsBackTheSame)
{
    // Exactly at the limit, so it must be accepted; the refusal test uses one byte more.
    std::string longName(SaveJournal::MAX_NAME, 'n');
    SaveJournal many;
    // Fills the journal to its limit with distinct names, since a repeated name is refused. Size,
    // checksum and flag vary with i, so entries swapped or mixed up on the way back would show:
    // entry 15 has size 15, checksum 0x000f000f and the flag false.
    for (size_t i = 0; i < SaveJournal::MAX_FILES; ++i)
        many.files.push_back({"f" + std::to_string(i), i, uint32_t(i * 0x10001), i % 2 == 0});
    // The values sit at the edges of the format: size 0 and the largest size, checksums that need
    // leading zeros, and a name that begins and ends with a space. The last one holds only if the
    // name is taken as the untrimmed rest of its line.
    const struct
    {
        const char* why;
        SaveJournal journal;
    } cases[] = {
        {"the three files of a world",
         journalOf({{"terrain.png", 1234567, 0xdeadbeef, true},
                    {"mapa.bin", 2000000, 0x00000001, true},
                    {"scene.xml", 0, 0, false}})},
        {"a name with spaces and non-ASCII bytes", journalOf({{" my map \xc5\x82.bin ", 5, 0xffffffff, false}})},
        {"the largest size and the longest name", journalOf({{longName, SaveJournal::MAX_SIZE, 0x12345678, true}})},
        {"the most files", many},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        SaveJournal back;
        std::string reason;
        // Stops the test when parsing fails, because the files in back would then mean nothing.
        ASSERT_TRUE(SaveJournal::parse(c.journal.text(), back, reason)) << reason << "\n" << c.journal.text();
        EXPECT_TRUE(back.files == c.journal.files);
    }
    // Pins the written form itself, which a round trip can't do, as writer and parser could change
    // together. The checksum 0xab must come out padded to eight digits, as 000000ab.
    EXPECT_EQ(journalOf({{"mapa.bin", 12, 0xcbf43926, true}, {"scene.xml", 3, 0xab, false}}).text(),
              header + aFile + "file 3 000000ab new scene.xml\nend\n");
}

TEST(SaveJournal, RefusesAnythingElseSayingWhere)
{
    const std::string p = "SaveJournal::parse(): ";
    std::string tooMany = header;
    for (size_t i = 0; i <= SaveJournal::MAX_FILES; ++i)
        tooMany += "file 1 00000000 new f" + std::to_string(i) + "\n";
    // Ends the text properly, so the number of files is its only fault.
    tooMany += "end\n";
    // Faults of the text as a whole (length, last line end, missing "end", no files) are reported
    // without a line number; the others name their line, counted from 1 at the header.
    const struct
    {
        const char* why;
        // May hold a NUL byte: that case passes the length 34, since a string built from the bare
        // literal would stop after "map".
        std::string text;
        // The full wording matters here: quoted control bytes appear as \x and two hex digits, and
        // an overlong name is cut to 60 characters followed by "...".
        std::string reason;  // exactly
    } cases[] = {
        {"empty", "", p + "expected a text ending in a line end, got nothing"},
        {"cut in the middle of a line", header + "file 12 cbf4", p + "expected a text ending in a line end, got a cut line"},
        {"cut after a whole line", header + aFile, p + "expected a last line \"end\", got none"},
        {"another format", "kafle save journal 2\n" + aFile + "end\n",
         p + "line 1: expected \"kafle save journal 1\", got \"kafle save journal 2\""},
        {"Windows line ends", "kafle save journal 1\r\n" + aFile + "end\n",
         p + "line 1: expected \"kafle save journal 1\", got \"kafle save journal 1\\x0d\""},
        {"no files", header + "end\n", p + "expected at least one file, got none"},
        {"something after the end", header + aFile + "end\nfile 1 00000000 new x\n",
         p + "line 4: expected nothing after \"end\", got \"file 1 00000000 new x\""},
        {"a line of another kind", header + "files 12 cbf43926 old mapa.bin\nend\n",
         p + "line 2: expected \"file <size> <crc32> <old|new> <name>\" or \"end\", got \"files 12 cbf43926 old mapa.bin\""},
        {"a field missing", header + "file 12 cbf43926 mapa.bin\nend\n",
         p + "line 2: expected \"file <size> <crc32> <old|new> <name>\" or \"end\", got \"file 12 cbf43926 mapa.bin\""},
        {"a negative size", header + "file -12 cbf43926 old mapa.bin\nend\n",
         p + "line 2: expected a size of 0 to 1099511627776 bytes, got \"-12\""},
        {"a size with a leading zero", header + "file 012 cbf43926 old mapa.bin\nend\n",
         p + "line 2: expected a size of 0 to 1099511627776 bytes, got \"012\""},
        {"one byte over the largest size", header + "file 1099511627777 cbf43926 old mapa.bin\nend\n",
         p + "line 2: expected a size of 0 to 1099511627776 bytes, got \"1099511627777\""},
        {"a size that overflows 64 bits", header + "file 99999999999999999999 cbf43926 old mapa.bin\nend\n",
         p + "line 2: expected a size of 0 to 1099511627776 bytes, got \"99999999999999999999\""},
        {"upper-case checksum", header + "file 12 CBF43926 old mapa.bin\nend\n",
         p + "line 2: expected a checksum of 8 lower-case hex digits, got \"CBF43926\""},
        {"short checksum", header + "file 12 cbf4392 old mapa.bin\nend\n",
         p + "line 2: expected a checksum of 8 lower-case hex digits, got \"cbf4392\""},
        {"neither old nor new", header + "file 12 cbf43926 kept mapa.bin\nend\n",
         p + "line 2: expected \"old\" or \"new\", got \"kept\""},
        {"a path into another folder", header + "file 12 cbf43926 old ../ogre.cfg\nend\n",
         p + "line 2: expected a plain file name, got \"../ogre.cfg\""},
        {"an absolute path", header + "file 12 cbf43926 old /etc/passwd\nend\n",
         p + "line 2: expected a plain file name, got \"/etc/passwd\""},
        {"the folder itself", header + "file 12 cbf43926 old ..\nend\n",
         p + "line 2: expected a plain file name, got \"..\""},
        {"no name", header + "file 12 cbf43926 old \nend\n", p + "line 2: expected a plain file name, got \"\""},
        {"a control character in the name", header + "file 12 cbf43926 old map\ta.bin\nend\n",
         p + "line 2: expected a plain file name, got \"map\\x09a.bin\""},
        {"a name one byte too long", header + "file 1 00000000 new " + std::string(SaveJournal::MAX_NAME + 1, 'n') + "\nend\n",
         p + "line 2: expected a plain file name, got \"" + std::string(60, 'n') + "...\""},
        {"the same file twice", header + aFile + aFile + "end\n",
         p + "line 3: expected each file once, got \"mapa.bin\" again"},
        {"one file over the most", tooMany, p + "line 18: expected at most 16 files, got more"},
        {"a NUL byte", header + std::string("file 12 cbf43926 old map\0.bin\nend\n", 34),
         p + "line 2: expected a plain file name, got \"map\\x00.bin\""},
        {"longer than any journal", header + std::string(SaveJournal::MAX_TEXT, '#') + "\n",
         p + "expected at most 8192 bytes, got " + std::to_string(header.size() + SaveJournal::MAX_TEXT + 1)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(refusal(c.text), c.reason);
    }
}

TEST(SaveJournal, ChecksumIsZlibsCrc32AndRuns)
{
    const std::string text = "123456789";
    EXPECT_EQ(SaveJournal::checksum(text.data(), text.size()), 0xcbf43926u) << "the standard check value";
    // No bytes give 0 and the null pointer is accepted, which fits the empty scene.xml above with
    // size 0 and checksum 0.
    EXPECT_EQ(SaveJournal::checksum(nullptr, 0), 0u);
    // Sums "1234" first; handing the result to the next call as its third argument carries the sum
    // on over "56789", so a file can be summed chunk by chunk.
    const uint32_t first = SaveJournal::checksum(text.data(), 4);
    EXPECT_EQ(SaveJournal::checksum(text.data() + 4, 5, first), 0xcbf43926u) << "summed in two parts";
}
