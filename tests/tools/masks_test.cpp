/*
 * Table-driven Google Test checks for MatchesMask. Each Case pairs a name with a mask and the
 * expected result, and expectMatches runs a whole table, printing the pair on a mismatch. The
 * tables cover whole-name matching with * and ?, sets, ranges and inverted sets. Masks with an
 * unclosed or empty set must throw EMaskError, whatever the name.
 */
#include "tools/masks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case
{
    std::string name, mask;
    bool matches;
};

// Taking the array size as a template parameter lets a table of any length be passed without a
// separate count.
template <size_t N>
void expectMatches(const Case (&cases)[N])
{
    for (const Case &c : cases)
        EXPECT_EQ(MatchesMask(c.name, c.mask), c.matches) << "'" << c.name << "' ~ '" << c.mask << "'";
}

TEST(MatchesMask, WholeNameAgainstTheMaskLanguage)
{
    // ASCII letters match in either case, but bytes above 127 match only exactly, so \xE9 does not
    // match \xC9.
    const Case cases[] = {
        {"abc", "abc", true},         {"ABC", "abc", true},          {"abc", "ab", false},
        {"ab", "abc", false},         {"abc", "a*", true},           {"abc", "*c", true},
        {"abc", "*", true},           {"", "*", true},               {"", "?", false},
        {"", "", false},              {"abc", "", false},            {"abc", "a?c", true},
        {"ac", "a?c", false},         {"abc", "?", false},           {"file", "*.*", false},
        {"file.txt", "*.*", true},    {".", "*.*", true},            {"a.b.c", "*.C", true},
        {"Test.SKIN", "*.Skin", true}, {"mississippi", "m*iss*ppi", true}, {"mississippi", "*sip*", true},
        {"abcabd", "*abd", true},     {"abcabc", "*abd", false},     {"ab", "*a*b*", true},
        {"aaa", "a**a", true},        {"a", "a**a", false},          {"a]", "a]", true},
        {"a!", "a!", true},           {"a-b", "a-b", true},
        {std::string("a\0b", 3), "a?b", true}, {std::string("a\0b", 3), "ab", false},
        {"\xC4\xE9", "\xC4?", true},  {"\xE9", "\xC9", false},
    };
    expectMatches(cases);
}

TEST(MatchesMask, SetsRangesAndInversion)
{
    // A - at either end of a set is literal, a reversed range such as z-a matches nothing, and [[]
    // matches a bracket.
    const Case cases[] = {
        {"abc", "[a-c]bc", true},   {"Abc", "[a-c]bc", true},   {"dbc", "[a-c]bc", false},
        {"dbc", "[!a-c]bc", true},  {"Bbc", "[!a-c]bc", false}, {"q", "[Q]", true},
        {"q", "[!Q]", false},       {"x", "[xyz]", true},       {"w", "[xyz]", false},
        {"-", "[a-]", true},        {"-", "[-a]", true},        {"b", "[a-]", false},
        {"b", "[z-a]", false},      {"[", "[[]", true},         {"!", "[a!]", true},
        {"5", "[0-9a-f]", true},    {"E", "[0-9a-f]", true},    {"g", "[0-9a-f]", false},
        {"\xE9", "[\xE0-\xEF]", true}, {"ab", "[a-b]", false},  {"v1.skin", "v[0-9].*", true},
        {"", "[a]", false},         {"*", "[*]", true},         {"x", "[*]", false},
    };
    expectMatches(cases);
}

TEST(MatchesMask, MalformedSetRaisesWhateverTheName)
{
    for (const char *mask : {"[]", "[!]", "[abc", "a[", "[!", "*.[a-", "x[]y"}) {
        EXPECT_THROW(MatchesMask("abc", mask), EMaskError) << mask;
        EXPECT_THROW(MatchesMask("", mask), EMaskError) << mask;
    }
}

} // namespace
