// The set of selected objects by key: order, primary, toggling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/Selection.h"

using namespace kafle;

namespace
{
using Keys = std::vector<std::string>;
}

// Each row: a sequence of operations from an empty selection and the keys
// in order afterwards (the first is the primary).
TEST(Selection, OperationsKeepOrderAndPrimary)
{
    const struct
    {
        const char* why;
        // The key beside 'c' is ignored. With 'o' an empty key means select nothing, while 'a' and
        // 't' must leave the selection as it is.
        std::vector<std::pair<char, std::string>> ops;  // o: only, a: add, r: remove, t: toggle, p: primary, c: clear
        Keys keys;
    } cases[] = {
        {"only replaces everything", {{'a', "a"}, {'a', "b"}, {'o', "c"}}, {"c"}},
        {"only with no key clears", {{'a', "a"}, {'o', ""}}, {}},
        {"added keys keep their order", {{'a', "a"}, {'a', "b"}, {'a', "c"}}, {"a", "b", "c"}},
        {"a key added twice counts once", {{'a', "a"}, {'a', "b"}, {'a', "a"}}, {"a", "b"}},
        {"toggle adds an absent key at the end", {{'o', "a"}, {'t', "b"}}, {"a", "b"}},
        {"toggle takes a present key out", {{'o', "a"}, {'t', "b"}, {'t', "a"}}, {"b"}},
        {"the primary leaving hands it to the next", {{'a', "a"}, {'a', "b"}, {'a', "c"}, {'r', "a"}}, {"b", "c"}},
        {"removing an absent key changes nothing", {{'a', "a"}, {'r', "z"}}, {"a"}},
        {"making a member primary moves it first", {{'a', "a"}, {'a', "b"}, {'a', "c"}, {'p', "c"}}, {"c", "a", "b"}},
        {"making an absent key primary adds it first", {{'a', "a"}, {'p', "n"}}, {"n", "a"}},
        {"clear empties", {{'a', "a"}, {'a', "b"}, {'c', ""}}, {}},
        {"an empty key is never added", {{'a', ""}, {'t', ""}}, {}},
    };
    for (const auto& c : cases)
    {
        // A new selection for each row, so no row depends on the ones before it.
        Selection s;
        for (const auto& [op, key] : c.ops)
            switch (op)
            {
            case 'o': s.only(key); break;
            case 'a': s.add(key); break;
            case 'r': s.remove(key); break;
            case 't': s.toggle(key); break;
            case 'p': s.makePrimary(key); break;
            default: s.clear(); break;
            }
        // The vectors are compared element by element, so order counts. After adding a, b, c,
        // making c primary must give c, a, b: the others keep their order behind it.
        EXPECT_EQ(s.keys(), c.keys) << c.why;
        EXPECT_EQ(s.size(), c.keys.size()) << c.why;
        // With nothing selected the primary is the empty string. That value can stand for "none"
        // because an empty key never becomes a member.
        EXPECT_EQ(s.primary(), c.keys.empty() ? std::string() : c.keys.front()) << c.why;
        for (const std::string& key : c.keys)
            EXPECT_TRUE(s.contains(key)) << c.why << ": " << key;
    }
}

TEST(Selection, ToggleSaysWhetherTheKeyIsSelectedAfterwards)
{
    Selection s;
    // The result is the state after the call: the first toggle adds "a" and returns true, the
    // second takes it out and returns false, leaving the selection empty.
    EXPECT_TRUE(s.toggle("a"));
    EXPECT_FALSE(s.toggle("a"));
    EXPECT_TRUE(s.empty());
    EXPECT_FALSE(s.contains("a"));
}
