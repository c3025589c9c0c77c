#include "scene/NameClash.h"

#include <gtest/gtest.h>

#include <string>

using kafle::NameClash;

namespace
{
// The clock's text as the reader appends it, fixed.
std::string suffix() { return "7"; }
} // namespace

// Which name a node from a file gets, in a scene that holds "lamp", "Kafle"
// and "" (an unnamed node) and with "held" reserved (kept by a delete for undo).
TEST(NameClash, NamesGivenInOneRead)
{
    NameClash clash;
    clash.setReserved([](const std::string& name) { return name == "held" || name == "held7"; });
    clash.beginRead({"lamp", "Kafle", ""});
    const struct
    {
        const char* why;
        const char* wanted;
        const char* given;
    } cases[] = {
        {"a free name is kept", "tree", "tree"},
        {"the same name again in the same read clashes with the first", "tree", "tree7"},
        {"and again: one more suffix each time", "tree", "tree77"},
        {"a name of the scene clashes", "lamp", "lamp7"},
        {"the terrain's node clashes like any other", "Kafle", "Kafle7"},
        {"names differ by case", "LAMP", "LAMP"},
        {"a reserved name clashes, as does its first extension", "held", "held77"},
        {"an unnamed node stays unnamed though the scene has one", "", ""},
        {"and a second one too", "", ""},
        {"a name that looks extended is a name like any other", "lamp7", "lamp77"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(clash.give(c.wanted, suffix), c.given) << c.why;
    clash.endRead();
}

TEST(NameClash, EachReadStartsFromTheSceneItIsGiven)
{
    NameClash clash;
    clash.beginRead({"a"});
    EXPECT_EQ(clash.give("b", suffix), "b");
    EXPECT_TRUE(clash.taken("b"));
    clash.endRead();
    // "b" did not make it into the scene this time (its read was undone, say).
    clash.beginRead({"a"});
    EXPECT_FALSE(clash.taken("b"));
    EXPECT_TRUE(clash.taken("a"));
    EXPECT_EQ(clash.give("b", suffix), "b");
    clash.endRead();
}

TEST(NameClash, SuffixIsAskedAnewForEachExtension)
{
    NameClash clash;
    clash.beginRead({"n", "n1"});
    int calls = 0;
    EXPECT_EQ(clash.give("n", [&] { return std::to_string(++calls); }), "n12");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(clash.give("free", [&] { return std::to_string(++calls); }), "free");
    EXPECT_EQ(calls, 2) << "no clock reading for a free name";
    clash.endRead();
}

TEST(NameClash, ReservedNamesCanBeWithdrawn)
{
    NameClash clash;
    clash.setReserved([](const std::string& name) { return name == "held"; });
    clash.beginRead({});
    EXPECT_TRUE(clash.taken("held"));
    clash.setReserved(nullptr);
    EXPECT_FALSE(clash.taken("held"));
    clash.endRead();
}
