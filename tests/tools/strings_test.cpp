/*
 * Google Test checks for the routines in tools/strings.h. They cover random text from candidate
 * bytes through a shared generator, and delete, copy and insert with -1 as the end index. They
 * also cover padding, separator joining, byte-set counts and replacements, and substring counting
 * and replacing. plainRepeatedReplace is a brute-force reference that replaces the first
 * occurrence and starts over. An exhaustive test compares StrSubReplace and StrSubCount with it on
 * every short text over a three-letter alphabet. Embedded NUL bytes appear in many of the cases.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <set>
#include <string>
#include <vector>

#include "tools/strings.h"

using namespace std::string_literals;

TEST(Strings, RandomDrawsOnlyFromTheCandidates)
{
    EXPECT_EQ(StrRandom("x", 3), "xxx");
    EXPECT_EQ(StrRandom("abc", 0), "");
    EXPECT_EQ(StrRandom("abc", -5), "");
    EXPECT_EQ(StrRandom("", 4), "");
    EXPECT_EQ(StrRandom(TCharSet("q"), 2), "qq");
    EXPECT_EQ(StrRandom(TCharSet(), 2), "");
    // Byte 0 is never drawn from a set, even as a member.
    EXPECT_EQ(StrRandom(TCharSet("\0z"s), 50), std::string(50, 'z'));
    // NUL in a candidate text is an ordinary byte.
    EXPECT_EQ(StrRandom(std::string_view("\0", 1), 2), "\0\0"s);

    // With 200 draws from two candidates, the chance of missing either letter is 2 × 2^-200, so
    // the set check does not flake.
    const std::string r = StrRandom("ab", 200);
    ASSERT_EQ(r.size(), 200u);
    const std::set<char> seen(r.begin(), r.end());
    EXPECT_EQ(seen, (std::set<char>{'a', 'b'}));
}

TEST(Strings, RandomUsesTheSharedGenerator)
{
    // Copying the generator saves its whole state, and assigning it back replays the same draws,
    // which shows StrRandom takes its bytes from SharedRandom.
    const std::mt19937 saved = SharedRandom();
    const std::string first = StrRandom("abcdefgh", 16);
    SharedRandom() = saved;
    EXPECT_EQ(StrRandom("abcdefgh", 16), first);
}

TEST(Strings, DeleteCopyInsertWithEndIndex)
{
    struct Case { std::string s; int32_t index; int32_t count; std::string deleted; std::string copied; };
    // Index -1 means the end, so ("abcdef", -1, 2) deletes and copies the last two bytes, ef.
    // Other indexes are 1-based, so ("abc", 2, 1) takes b. An index of 0 or below -1 copies from
    // the start but deletes nothing. An index past the length yields nothing, and a count of
    // INT32_MAX takes everything from the index on.
    const Case cases[] = {
        {"abcdef", -1, 2, "abcd", "ef"},
        {"abc", -1, 5, "abc", "abc"},
        {"abc", -1, 3, "", "abc"},
        {"abc", -1, 0, "abc", ""},
        {"abc", 0, 1, "abc", "a"},
        {"abc", 0, 2, "abc", "ab"},
        {"abc", -7, 2, "abc", "ab"},
        {"abc", 2, 1, "ac", "b"},
        {"abc", 2, 99, "a", "bc"},
        {"abc", 3, 1, "ab", "c"},
        {"abc", 4, 1, "abc", ""},
        {"abc", 1, -1, "abc", ""},
        {"abc", 1, INT32_MAX, "", "abc"},
        {"", 1, 1, "", ""},
        {"a\0b"s, 2, 1, "ab", "\0"s},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StrDeleteEx(c.s, c.index, c.count), c.deleted) << c.s << " " << c.index << "," << c.count;
        EXPECT_EQ(StrCopyEx(c.s, c.index, c.count), c.copied) << c.s << " " << c.index << "," << c.count;
    }

    struct Ins { std::string sub; std::string s; int32_t index; std::string result; };
    // Sub goes before the given 1-based position. -1, or an index past the length, appends, while
    // 0, 1 and other negative values prepend.
    const Ins inserts[] = {
        {"x", "abc", -1, "abcx"},
        {"x", "abc", 0, "xabc"},
        {"x", "abc", -2, "xabc"},
        {"x", "abc", 1, "xabc"},
        {"x", "abc", 3, "abxc"},
        {"x", "abc", 4, "abcx"},
        {"x", "abc", 9, "abcx"},
        {"", "abc", 2, "abc"},
        {"x", "", 5, "x"},
    };
    for (const auto &c : inserts)
        EXPECT_EQ(StrInsertEx(c.sub, c.s, c.index), c.result) << c.index;
}

TEST(Strings, CharFullSeparateAndOne)
{
    // Pads to the given length on the left, or on the right when the last argument is true. Longer
    // text and negative lengths leave the text unchanged.
    EXPECT_EQ(StrCharFull("7", '0', 3, false), "007");
    EXPECT_EQ(StrCharFull("ab", ' ', 4, true), "ab  ");
    EXPECT_EQ(StrCharFull("abcde", '0', 3, false), "abcde");
    EXPECT_EQ(StrCharFull("", '-', 2, false), "--");
    EXPECT_EQ(StrCharFull("a", '-', -3, true), "a");

    struct Case { std::string s1; std::string s2; std::string result; };
    // Joins with one / unless one side already has it at the joining edge. When both have it, both
    // are kept, and an empty first part adds no separator while an empty second part still does.
    const Case cases[] = {
        {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"}, {"a/", "/b", "a//b"},
        {"", "b", "b"}, {"", "/b", "/b"}, {"a", "", "a/"}, {"a/", "", "a/"}, {"", "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrCharSeparate(c.s1, c.s2, '/'), c.result) << c.s1 << " + " << c.s2;

    // Each run of the given byte collapses to a single one.
    EXPECT_EQ(StrCharOne("a,,,b,,c", ','), "a,b,c");
    EXPECT_EQ(StrCharOne(",,", ','), ",");
    EXPECT_EQ(StrCharOne("a\x7F\x7F,,b", ','), "a\x7F\x7F,b");   // other bytes are kept as they are
    EXPECT_EQ(StrCharOne("\0\0a\0"s, '\0'), "\0a\0"s);
}

TEST(Strings, SetRoutines)
{
    const TCharSet dashes("-_");
    EXPECT_EQ(StrSetCount("a-b_c-", dashes), 3);
    EXPECT_EQ(StrSetCount("abc", dashes), 0);
    EXPECT_TRUE(StrSetExists("ab_", dashes));
    EXPECT_FALSE(StrSetExists("", dashes));
    // Each byte in the set becomes the whole replacement text, ". " here.
    EXPECT_EQ(StrSetReplace("a-b_c", dashes, ". "), "a. b. c");
    // Text that the replacement brings in is not examined again.
    EXPECT_EQ(StrSetReplace("a-b", dashes, "--"), "a--b");
    EXPECT_EQ(StrSetDelete("a-b", TCharSet("-")), "ab");
    EXPECT_EQ(StrSetDelete("a\0b"s, TCharSet("\0"s)), "ab");
}

TEST(Strings, SubCountRemovesAndSearchesAgain)
{
    // Counting removes each occurrence and searches again, so removals join new ones. aaabbb goes
    // to aabb, then ab, then empty, giving 3, while aaa gives 1 for aa.
    struct Case { std::string s; std::string sub; bool caseSensitive; int32_t count; };
    const Case cases[] = {
        {"aabb", "ab", true, 2},
        {"aaabbb", "ab", true, 3},
        {"aaa", "aa", true, 1},
        {"AbAB", "ab", false, 2},
        {"AbAB", "ab", true, 0},
        {"abAB", "ab", true, 1},
        {"abc", "", true, 0},
        {"", "a", true, 0},
        {"xababy", "ab", true, 2},
        {"a\0b\0"s, "\0"s, true, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrSubCount(c.s, c.sub, c.caseSensitive), c.count) << c.s << " / " << c.sub;

    // The list is split at the set's bytes, pieces are trimmed of spaces and blank ones skipped.
    // In aabb,x, ab counts 2 and x counts 1, giving 3, and zz adds 0.
    EXPECT_EQ(StrSubListCount("aabb,x", "ab, x ,,zz", TCharSet(","), true), 3);
    EXPECT_EQ(StrSubListCount("ABx", "ab;X", TCharSet(";"), false), 2);
    EXPECT_EQ(StrArrayCount("aabb x", {"ab", "x", ""}, true), 3);
}

TEST(Strings, SubListExists)
{
    const TCharSet comma(",");
    EXPECT_TRUE(StrSubListExists("hello", "x, LL ,y", comma, false));
    EXPECT_FALSE(StrSubListExists("hello", "x, LL ,y", comma, true));
    EXPECT_FALSE(StrSubListExists("hello", ",  ,", comma, true));
    EXPECT_FALSE(StrSubListExists("hello", "", comma, true));
    // Folded before splitting: a lower-case separator no longer splits.
    EXPECT_FALSE(StrSubListExists("hello", "xqhe", TCharSet("q"), false));
    EXPECT_TRUE(StrSubListExists("hello", "xqhe", TCharSet("q"), true));
}

TEST(Strings, SubReplaceRepeatsFromTheStart)
{
    struct Case { std::string s; std::string oldText; std::string newText; bool caseSensitive; std::string result; };
    // Otherwise replacing repeats from the start until OldText is gone, as aabb with ab → ""
    // shows: aabb, then ab, then empty.
    const Case cases[] = {
        {"xaby", "ab", "c", true, "xcy"},
        {"aXb", "x", "y", false, "ayb"},
        {"aXb", "x", "y", true, "aXb"},
        {"aXbx", "x", "x", false, "aXbx"},
        {"abc", "", "z", true, "abc"},
        {"aabb", "ab", "", true, ""},
        {"Red Buttons", "buttons", "", false, "Red "},
        // an occurrence formed across the edge of a replacement is replaced too
        {"aab", "ab", "b", true, "b"},
        {"AaBb", "ab", "b", false, "bb"},
        {"xyz", "y", "longer", true, "xlongerz"},
        // NewText holding OldText would never end: each original occurrence once
        {"a-a", "a", "aa", true, "aa-aa"},
        {"aXb", "x", "X", false, "aXb"},
        {"xAy", "a", "[A]", false, "x[A]y"},
        // a growing text that never settles although NewText lacks OldText
        {"aab", "ab", "bbaa", true, "abbaa"},
        {"", "a", "b", true, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrSubReplace(c.s, c.oldText, c.newText, c.caseSensitive), c.result)
            << c.s << ": " << c.oldText << " -> " << c.newText;

    // Deleting gives the same results as replacing with empty text.
    EXPECT_EQ(StrSubDelete("aabb", "ab", true), "");
    EXPECT_EQ(StrSubDelete("Red Buttons", "buttons", false), "Red ");
    EXPECT_EQ(StrSubDelete("abc", "", false), "abc");
}

// The repeated search exactly as described: find the first occurrence,
// replace it, start again at the start.
std::string plainRepeatedReplace(std::string s, const std::string &oldText, const std::string &newText,
                                 bool caseSensitive, int &replacements)
{
    // When case is ignored, both texts are lowered with ASCII tolower before each search, but the
    // replacement writes the original bytes.
    const auto fold = [&](std::string t) {
        if (!caseSensitive)
            for (char &c : t)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t;
    };
    replacements = 0;
    // The search reruns over the whole text after every replacement and counts one per pass, so it
    // ends only for pairs that settle.
    for (std::size_t p; (p = fold(s).find(fold(oldText))) != std::string::npos; ++replacements)
        s.replace(p, oldText.size(), newText);
    return s;
}

TEST(Strings, SubReplaceAndCountAgreeWithThePlainRepeatedSearch)
{
    // Every text up to 7 bytes over a small alphabet, with pairs that settle.
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"ab", ""}, {"ab", "b"}, {"aab", "b"}, {"ab", "ba"}, {"aB", "Ba"}, {"aba", "a"}, {"ab", "baa"}, {"a", "bb"},
        {"bA", "aab"},
    };
    const std::string alphabet = "aAb";
    std::vector<std::string> texts{""};
    // Breadth-first growth: each text shorter than 7 spawns three longer ones, giving 1 + 3 + … +
    // 3^7 = 3280 texts.
    for (std::size_t i = 0; i < texts.size() && texts[i].size() < 7; ++i)
        for (char c : alphabet)
            texts.push_back(texts[i] + c);
    for (const auto &[oldText, newText] : pairs) {
        for (bool caseSensitive : {true, false}) {
            for (const std::string &s : texts) {
                int replacements = 0;
                const std::string expected = plainRepeatedReplace(s, oldText, newText, caseSensitive, replacements);
                ASSERT_EQ(StrSubReplace(s, oldText, newText, caseSensitive), expected)
                    << s << ": " << oldText << " -> " << newText << " " << caseSensitive;
                // Replacing with empty text gives the number of removals that StrSubCount must
                // match.
                plainRepeatedReplace(s, oldText, "", caseSensitive, replacements);
                ASSERT_EQ(StrSubCount(s, oldText, caseSensitive), replacements) << s << " / " << oldText;
            }
        }
    }
}

TEST(Strings, ArrayReplaceChainsThePairs)
{
    const std::vector<std::string> from{"Ctrl+", "Alt+"};
    const std::vector<std::string> to{"Command+", "Option+"};
    // Pairs apply in order, each over the previous result, so a → b followed by b → c turns a into
    // c.
    EXPECT_EQ(StrArrayReplace("Ctrl+S", from, to, false), "Command+S");
    EXPECT_EQ(StrArrayReplace("ctrl+alt+X", from, to, false), "Command+Option+X");
    EXPECT_EQ(StrArrayReplace("a", {"a", "b"}, {"b", "c"}, true), "c");
    // Replacements beyond the length of the From list are ignored.
    EXPECT_EQ(StrArrayReplace("ab", {"a"}, {"x", "y"}, true), "xb");
    // A pair without its replacement is left out rather than read past the end.
    EXPECT_EQ(StrArrayReplace("ab", {"a", "b"}, {"x"}, true), "xb");

    EXPECT_EQ(StrArrayReplaceOne("a-b_c", {"-", "_"}, "+", true), "a+b+c");
    // Deletion ignores case here, so BUTTONS removes Buttons and then the spaces go.
    EXPECT_EQ(StrArrayDelete("Red Buttons ok", {"BUTTONS", " "}, false), "Redok");
    EXPECT_EQ(StrArrayDelete("abc", {}, false), "abc");
}

TEST(Strings, ArrayCharSeparate)
{
    struct Case { std::vector<std::string> pieces; std::string result; };
    // Inner edges get exactly one comma: a trailing comma on the left and a leading one on the
    // right merge, an empty inner piece adds none, and a trailing empty piece still leaves a final
    // comma.
    const Case cases[] = {
        {{"a,", ",b,", ",c"}, "a,b,c"},
        {{"a", "", "c"}, "a,c"},
        {{"", "b"}, "b"},
        {{"a", ""}, "a,"},
        {{",a,,", ",,b,"}, ",a,,,b,"},   // one Ch at each inner edge only
        {{"a", ",", "b"}, "a,b"},
        {{"only,"}, "only,"},
        {{}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrArrayCharSeparate(c.pieces, ','), c.result);
}
