// The recovery copy's manifest as read back: what Recovery::writeCopy
// writes is accepted, and a manifest that could make the start-up read or
// restore a file outside the copy's folder, or take one file for two, is not.

#include "world/RecoveryManifest.h"

#include <gtest/gtest.h>

#include <string>

using namespace kafle;

namespace
{
const std::string GOOD = "kafle recovery 1\n"
                         "saved = 1765807380\n"
                         "file = mapa.bin 2000000 0123456789abcdef\n"
                         "file = terrain.png 1234567 fedcba9876543210\n"
                         "file = scene.xml 5120 00ff00ff00ff00ff\n";

// Changes the first occurrence only, in a copy, so GOOD stays as it is. The text to replace must
// occur: otherwise find gives npos and replace throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    text.replace(text.find(from), from.size(), to);
    return text;
}
} // namespace

TEST(RecoveryManifest, WrittenManifestsReadBackAndOthersSayWhyNot)
{
    const struct
    {
        const char* why;
        std::string text;
        // The whole text parse must return, compared for equality; empty means the manifest is
        // accepted.
        std::string problem;
    } cases[] = {
        {"as written", GOOD, ""},
        {"lines of other keys and empty lines are skipped", GOOD + "\nnote = later versions may add this\n", ""},
        {"another first line", replaced(GOOD, "kafle recovery 1", "kafle recovery 2"), "not a recovery manifest"},
        {"empty", "", "not a recovery manifest"},
        {"longer than any manifest", GOOD + std::string(RecoveryManifest::MAX_BYTES, '#'), "not a recovery manifest"},
        {"a file left out", GOOD.substr(0, GOOD.rfind("file = ")), "incomplete manifest"},
        {"a fourth file", GOOD + "file = extra.bin 1 0000000000000000\n", "incomplete manifest"},
        {"no time", replaced(GOOD, "saved = 1765807380\n", ""), "incomplete manifest"},
        {"time zero", replaced(GOOD, "1765807380", "0"), "incomplete manifest"},
        {"a time that is no number", replaced(GOOD, "1765807380", "soon"), "line 2 is no time: saved = soon"},
        {"a time past 64 bits", replaced(GOOD, "1765807380", "99999999999999999999"),
         "line 2 is no time: saved = 99999999999999999999"},
        {"a path up", replaced(GOOD, "scene.xml", "../scene.xml"),
         "line 5 names a file outside its folder: ../scene.xml"},
        {"an absolute path", replaced(GOOD, "scene.xml", "/etc/passwd"),
         "line 5 names a file outside its folder: /etc/passwd"},
        {"a folder below", replaced(GOOD, "scene.xml", "sub/scene.xml"),
         "line 5 names a file outside its folder: sub/scene.xml"},
        {"the folder itself", replaced(GOOD, "scene.xml", ".."), "line 5 names a file outside its folder: .."},
        {"one file twice", replaced(GOOD, "terrain.png", "mapa.bin"), "line 4 names mapa.bin a second time"},
        {"a negative size", replaced(GOOD, " 5120 ", " -5 "),
         "line 5 is no file line: file = scene.xml -5 00ff00ff00ff00ff"},
        {"a short digest", replaced(GOOD, "00ff00ff00ff00ff", "00ff"),
         "line 5 is no file line: file = scene.xml 5120 00ff"},
        {"a digest in capitals", replaced(GOOD, "00ff00ff00ff00ff", "00FF00FF00FF00FF"),
         "line 5 is no file line: file = scene.xml 5120 00FF00FF00FF00FF"},
        {"no size", replaced(GOOD, " 5120 00ff00ff00ff00ff", ""), "line 5 is no file line: file = scene.xml"},
        {"more after the digest", replaced(GOOD, "00ff00ff00ff00ff", "00ff00ff00ff00ff x"),
         "line 5 is no file line: file = scene.xml 5120 00ff00ff00ff00ff x"},
    };
    for (const auto& c : cases)
    {
        // A new manifest for each case, so that nothing read from an earlier text can count
        // towards a later one.
        RecoveryManifest manifest;
        EXPECT_EQ(RecoveryManifest::parse(c.text, manifest), c.problem) << c.why;
    }

    // The loop checks only the returned text; here the values read from GOOD are checked too.
    RecoveryManifest manifest;
    ASSERT_EQ(RecoveryManifest::parse(GOOD, manifest), "");
    EXPECT_EQ(manifest.saved, 1765807380);
    // Asserted, because the next two lines dereference the pointer.
    ASSERT_NE(manifest.find("terrain.png"), nullptr);
    EXPECT_EQ(manifest.find("terrain.png")->size, 1234567u);
    EXPECT_EQ(manifest.find("terrain.png")->digest, "fedcba9876543210");
    // A name the manifest does not list gives a null pointer, so callers have to test the result.
    EXPECT_EQ(manifest.find("other"), nullptr);
}
