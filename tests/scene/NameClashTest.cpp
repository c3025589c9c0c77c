#include "scene/NameClash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        {"and again: the extended name gets a number", "tree", "tree7_2"},
        {"and again: the next number, the clock read once", "tree", "tree7_3"},
        {"a name of the scene clashes", "lamp", "lamp7"},
        {"the terrain's node clashes like any other", "Kafle", "Kafle7"},
        {"names differ by case", "LAMP", "LAMP"},
        {"a reserved name clashes, as does its extension", "held", "held7_2"},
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

TEST(NameClash, SuffixIsReadOnceAClash)
{
    NameClash clash;
    clash.beginRead({"n", "n1", "n1_2"});
    int calls = 0;
    const auto count = [&] { return std::to_string(++calls); };
    EXPECT_EQ(clash.give("n", count), "n1_3") << "numbers the scene has are passed over";
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clash.give("free", count), "free");
    EXPECT_EQ(calls, 1) << "no clock reading for a free name";
    EXPECT_EQ(clash.give("n", count), "n2") << "a new clock reading gives a new extension";
    EXPECT_EQ(calls, 2);
    clash.endRead();
}

// Many copies of one object within one millisecond (a scatter stroke, a
// paste): each name stays short, and the numbers go on from read to read
// though every read starts again from the scene.
TEST(NameClash, CopiesInOneMillisecondGetShortNames)
{
    NameClash clash;
    std::vector<std::string> scene{"tree"};
    for (int k = 0; k < 1000; ++k)
    {
        clash.beginRead(scene);
        scene.push_back(clash.give("tree", suffix));
        clash.endRead();
    }
    EXPECT_EQ(scene[1], "tree7");
    EXPECT_EQ(scene[2], "tree7_2");
    EXPECT_EQ(scene.back(), "tree7_1000");
}

// With a scene that answers by look-up (the placed-node index), not a list.
TEST(NameClash, SceneAskedByLookUp)
{
    NameClash clash;
    clash.beginReadAsking([](const std::string& name) { return name == "lamp"; });
    EXPECT_TRUE(clash.taken("lamp"));
    EXPECT_EQ(clash.give("lamp", suffix), "lamp7");
    EXPECT_EQ(clash.give("lamp", suffix), "lamp7_2") << "the read's own names count too";
    clash.endRead();
    clash.beginRead({});
    EXPECT_FALSE(clash.taken("lamp")) << "a list read after asks no more";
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
