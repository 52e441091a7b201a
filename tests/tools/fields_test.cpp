/*
 * Tests for field helpers that cut a byte string at any byte of a TCharSet into fields numbered 1,
 * 2, … from the start or -1, -2, … from the end. A string with k separators has k+1 fields, and
 * the empty string has none. Extraction, positions, replacement and deletion pick one field by
 * number. Searches compare fields with a word, and the case-insensitive search folds the text
 * before it splits, while the list helpers split first and fold afterwards. A final sweep checks
 * that a single StrWordSplit agrees with StrWordExtract for every field.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tools/fields.h"

using namespace std::string_literals;

namespace {
const TCharSet comma(",");
// Built from a std::string literal so that the set really holds byte 0, which makes byte 0 usable
// as a separator.
const TCharSet nulSet("\0"s);
} // namespace

TEST(Fields, WordCountCountsEverySeparator)
{
    // The count is one more than the number of separator bytes, except for the empty string, which
    // counts 0. An empty set never splits, and byte 0 neither ends the text nor splits it unless
    // it is in the set.
    struct Case { std::string s; TCharSet seps; int32_t count; };
    const Case cases[] = {
        {"", comma, 0},
        {"abc", comma, 1},
        {",", comma, 2},
        {"a,,b", comma, 3},
        {"a,b", TCharSet(), 1},
        {"1  2", TCharSet(" "), 3},
        {"a:b,c", TCharSet(",:"), 3},
        {"a\0b"s, comma, 1},
        {"a\0b\0"s, nulSet, 3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrWordCount(c.s, c.seps), c.count) << c.s;
}

TEST(Fields, ExtractByNumberFromEitherEnd)
{
    struct Case { std::string s; int32_t n; std::string field; };
    // Any number that names no field gives "", including 0, ±4 for three fields and the int32
    // extremes. A trailing separator makes a real empty last field, so "a," gives "" for 1-based
    // number 2 and for -1.
    const Case cases[] = {
        {"a,b,c", 1, "a"}, {"a,b,c", 2, "b"}, {"a,b,c", 3, "c"},
        {"a,b,c", -1, "c"}, {"a,b,c", -3, "a"},
        {"a,b,c", 0, ""}, {"a,b,c", 4, ""}, {"a,b,c", -4, ""},
        {"a,b,c", INT32_MAX, ""}, {"a,b,c", INT32_MIN, ""},
        {",a", 1, ""}, {",a", 2, "a"}, {",a", -2, ""},
        {"a,", 1, "a"}, {"a,", 2, ""}, {"a,", -1, ""}, {"a,", -2, "a"},
        {"a,,b", 2, ""}, {"a,,b", -2, ""},
        {"", 1, ""}, {"", -1, ""}, {"", 0, ""},
        {"x\0y,z"s, 1, "x\0y"s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrWordExtract(c.s, c.n, comma, true), c.field) << c.s << " N=" << c.n;

    // A doubled blank in a skin line makes an empty field and shifts the rest.
    EXPECT_EQ(StrWordExtract("1  2", 2, TCharSet(" "), true), "");
    // "1  2" has the fields "1", "" and "2", so the 2 is field 3.
    EXPECT_EQ(StrWordExtract("1  2", 3, TCharSet(" "), true), "2");
    EXPECT_EQ(StrWordExtract("a\0b"s, 2, nulSet, true), "b");
}

TEST(Fields, TrimmingTakesBytesUpToBlankAtTheEndsOnly)
{
    // Trimming strips only the ends of the field: the inner blank of "a b" stays.
    EXPECT_EQ(StrWordExtract(" a b ,c", 1, comma, true), "a b");
    EXPECT_EQ(StrWordExtract(" a b ,c", 1, comma, false), " a b ");
    // Tab, CR, LF and byte 0 are all stripped as blanks.
    EXPECT_EQ(StrWordExtract("\t\r\n\0a\n\r"s, 1, comma, true), "a");
    // Bytes above blank, here 0x7F and 0xA0, are kept at the ends.
    EXPECT_EQ(StrWordExtract("\xA0" "a\x7F", 1, comma, true), "\xA0" "a\x7F");
    // 0x80 survives, so bytes are compared as unsigned and a high byte never counts as a blank.
    EXPECT_EQ(StrWordExtract(" \x80 ", 1, comma, true), "\x80");
    EXPECT_EQ(StrWordExtract("  ", 1, comma, true), "");
    // trimBlanks also strips low control bytes such as 0x01 and 0x1F but keeps the inner tab.
    EXPECT_EQ(trimBlanks("\x01 a\tb \x1F"), "a\tb");
}

TEST(Fields, WordPosSpansAndResult)
{
    // lastIn is the value Last holds on entry; a field not found leaves it
    // (counting from the start) or derives First from it (from the end).
    struct Case { std::string s; int32_t n; int32_t lastIn; bool result; int32_t first; int32_t last; };
    // Positions are 1-based and inclusive: "ab" in "ab,c" is 1..2 and "cd" in "ab,cd" is 4..5. An
    // empty field between separators leaves First one past Last, for example "a,,b" field 2 gives
    // 3,2. In this table the result is true only for fields of two or more bytes; "a" in "a,b"
    // still sets First = Last = 1 but returns false.
    const Case cases[] = {
        {"ab,c", 1, 0, true, 1, 2},
        {"a,b", 1, 0, false, 1, 1},
        {"a,b", 3, 77, false, 4, 77},
        {"a,b", 0, 77, false, 4, 77},
        {"", 1, 77, false, 1, 77},
        {"a,,b", 2, 0, false, 3, 2},
        {",a", 1, 0, false, 1, 0},
        {"a,", 2, 77, false, 3, 77},    // empty field after a trailing separator
        {"ab,cd", -1, 0, true, 4, 5},
        {"ab,cd", -2, 0, true, 1, 2},
        {"a,b,c", -1, 0, false, 5, 5},
        {"a,", -1, 0, false, 3, 2},
        {",a", -2, 7, false, -4, 0},    // empty field before a leading separator
        {"a,b", -3, 0, false, 4, 0},
    };
    for (const auto &c : cases) {
        // First starts at -99 so each row shows that First is always written. Last starts at
        // lastIn so the rows show when it is left untouched.
        int32_t first = -99, last = c.lastIn;
        EXPECT_EQ(StrWordPos(c.s, c.n, first, last, comma), c.result) << c.s << " N=" << c.n;
        EXPECT_EQ(first, c.first) << c.s << " N=" << c.n;
        EXPECT_EQ(last, c.last) << c.s << " N=" << c.n;
    }
}

TEST(Fields, ExtractPrimeFallsBackToFieldOne)
{
    // Field 5 of a two-field text falls back to field 1. Number 0 still gives "", and -1 still
    // counts from the end.
    EXPECT_EQ(StrWordExtractPrime("a,b", 5, comma, true), "a");
    EXPECT_EQ(StrWordExtractPrime("a,b", 2, comma, true), "b");
    EXPECT_EQ(StrWordExtractPrime("a,b", 0, comma, true), "");
    EXPECT_EQ(StrWordExtractPrime("a,b", -1, comma, true), "b");
    EXPECT_EQ(StrWordExtractPrime("", 3, comma, true), "");
}

TEST(Fields, ExtractToEndTakesTheRestWithSeparators)
{
    struct Case { std::string s; int32_t n; bool trim; std::string text; };
    // A positive n takes everything from field n to the end, separators included. A negative -k
    // takes everything from the start through field -k. Trimming applies only to the ends of that
    // whole span, so " a , b " with 2 gives "b", and with trimming off gives " b ".
    const Case cases[] = {
        {"a,b,c", 2, true, "b,c"},
        {"a,b,c", 1, true, "a,b,c"},
        {"a,b,c", -2, true, "a,b"},
        {"a,b,c", -1, true, "a,b,c"},
        {"a,b,c", 0, true, ""},
        {"a,b,c", 4, true, ""},
        {"a,b,c", -4, true, ""},
        {"a,,c", 2, true, ",c"},
        {" a , b ", 2, true, "b"},
        {" a , b ", 2, false, " b "},
        {" a , b ", -2, true, "a"},
        {"a,", 2, true, ""},
        {"", 1, true, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrWordExtractToEnd(c.s, c.n, comma, c.trim), c.text) << c.s << " N=" << c.n;
}

TEST(Fields, ReplaceAndDeleteKeepTheSeparators)
{
    struct Case { std::string s; int32_t n; std::string result; };
    // The whole untrimmed field is swapped, so the blanks around " b " go with it. On the empty
    // string every number, even 0, yields just the new text "x".
    const Case cases[] = {
        {"a,b,c", 2, "a,x,c"},
        {"a,b,c", -1, "a,b,x"},
        {"a, b ,c", 2, "a,x,c"},
        {"a,,c", 2, "a,x,c"},
        {"a,", 2, "a,x"},        // the empty end fields are real fields here
        {",a", -2, "x,a"},
        {"", 3, "x"},
        {"", 0, "x"},
        {"a,b", 0, "a,b"},       // a number naming no field changes nothing
        {"a,b", 3, "a,b"},
        {"a,b", -3, "a,b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrWordReplace(c.s, c.n, "x", comma), c.result) << c.s << " N=" << c.n;

    EXPECT_EQ(StrWordDelete("a,b,c", 2, comma), "a,,c");
    // Deleting empties the field but keeps both separators, so "a,,c" still counts 3 fields.
    EXPECT_EQ(StrWordCount(StrWordDelete("a,b,c", 3, comma), comma), 3);
    EXPECT_EQ(StrWordDelete("a,b,c", 9, comma), "a,b,c");
}

TEST(Fields, WordSearchFoldsBeforeSplitting)
{
    struct Case { std::string s; std::string word; TCharSet seps; bool caseSensitive; int32_t repeat; int32_t num; };
    // RepeatCount counts matching fields, Num gives the 1-based number of the first match or 0,
    // and Exists is Num != 0. Matching an empty word needs an empty field, and "" has none, so ""
    // against "" gives 0.
    const Case cases[] = {
        {"a,b,a", "a", comma, true, 2, 1},
        {"b,a,a", "a", comma, true, 2, 2},
        {"a,b", "c", comma, true, 0, 0},
        {" a ,b", "a", comma, true, 1, 1},       // fields are trimmed
        {"a,b", " a", comma, true, 0, 0},        // the word is not
        {"A,b,a", "a", comma, true, 1, 3},
        {"A,b,a", "a", comma, false, 2, 1},
        {"x,Foo", "fOO", comma, false, 1, 2},
        {"", "", comma, true, 0, 0},
        {"a,,b", "", comma, true, 1, 2},
        // An upper-case separator meets the folded text no more...
        {"aXb", "b", TCharSet("X"), false, 0, 0},
        {"aXb", "b", TCharSet("X"), true, 1, 2},
        // ...and a lower-case one also splits at the text's upper case.
        {"aXb", "b", TCharSet("x"), false, 1, 2},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StrWordRepeatCount(c.s, c.word, c.seps, c.caseSensitive), c.repeat) << c.s << " / " << c.word;
        EXPECT_EQ(StrWordNum(c.s, c.word, c.seps, c.caseSensitive), c.num) << c.s << " / " << c.word;
        EXPECT_EQ(StrWordExists(c.s, c.word, c.seps, c.caseSensitive), c.num != 0) << c.s << " / " << c.word;
    }
}

TEST(Fields, DeleteWordEmptiesTheFirstMatchInTheOriginalCase)
{
    // The match is found in the folded view, but the emptying happens in the original text: " Foo
    // " is removed along with its blanks. Case-sensitively only the third field matches.
    EXPECT_EQ(StrWordDeleteWord("X, Foo ,foo", "foo", comma, false), "X,,foo");
    EXPECT_EQ(StrWordDeleteWord("X, Foo ,foo", "foo", comma, true), "X, Foo ,");
    EXPECT_EQ(StrWordDeleteWord("a,b", "c", comma, true), "a,b");
    EXPECT_EQ(StrWordDeleteWord("", "c", comma, true), "");
}

TEST(Fields, ListIndexAndCountFoldAfterSplitting)
{
    struct Case { std::string item; std::string list; TCharSet seps; bool caseSensitive; int32_t count; int32_t index; };
    // Unlike the word search, "aXb" split at "X" without case still finds "b" as field 2 here,
    // because the split uses the unfolded list.
    const Case cases[] = {
        {"b", "a, b ,c", comma, true, 1, 2},
        {" b", "a,b,c", comma, true, 0, 0},
        {"B", "a,b", comma, false, 1, 2},
        {"B", "a,b", comma, true, 0, 0},
        {"a", "a,b,A", comma, false, 2, 1},
        {"a", "a,b,A", comma, true, 1, 1},
        {"b", "aXb", TCharSet("X"), false, 1, 2},
        {"", "a,,b", comma, true, 1, 2},
        {"a", "", comma, true, 0, 0},
        {"\xE4", "\xC4,\xE4", comma, false, 1, 2},  // only ASCII letters fold
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StrListCount(c.item, c.list, c.seps, c.caseSensitive), c.count) << c.item << " in " << c.list;
        EXPECT_EQ(StrListIndex(c.item, c.list, c.seps, c.caseSensitive), c.index) << c.item << " in " << c.list;
    }
}

TEST(Fields, ListDeleteJoinsTrimmedFieldsWithTheLowestSeparator)
{
    struct Case { std::string item; std::string list; TCharSet seps; bool caseSensitive; std::string result; };
    // Every matching field is removed, the rest are trimmed and joined with the lowest byte of the
    // set. In ",;" that is ',' and in ";:" it is ':'. With only byte 0 in the set, a blank is
    // used. Empty fields are kept, and an empty set leaves the text as one field.
    const Case cases[] = {
        {"b", "a, b ,c,b", comma, true, "a,c"},
        {"x", "a ; b", TCharSet(",;"), true, "a,b"},
        {"x", "a;b:c", TCharSet(";:"), true, "a:b:c"},
        {"a", "a", comma, true, ""},
        {"A", "a,b,a", comma, false, "b"},
        {"x", "a,,b", comma, true, "a,,b"},
        {"x", "a,b", TCharSet(), true, "a,b"},
        {"x", "a\0b"s, TCharSet(",\0"s), true, "a,b"},   // byte 0 is never the join byte
        {"x", "a\0b"s, nulSet, true, "a b"},
        {"x", "", comma, true, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StrListDelete(c.item, c.list, c.seps, c.caseSensitive), c.result) << c.item << " in " << c.list;
}

TEST(Fields, ListChangeMapsByPosition)
{
    // The item's number in the first list picks the field with the same number in the second list.
    // An item that is absent comes back unchanged, and a number past the end of the second list
    // gives "". The fifth argument is case sensitivity and the sixth is trimming, so 233 keeps " 2
    // ".
    EXPECT_EQ(StrListChange("b", "a,b,c", "1,2,3", comma, true, true), "2");
    EXPECT_EQ(StrListChange("x", "a,b,c", "1,2,3", comma, true, true), "x");
    EXPECT_EQ(StrListChange("c", "a,b,c", "1,2", comma, true, true), "");
    EXPECT_EQ(StrListChange("B", "a,b,c", "1, 2 ,3", comma, false, false), " 2 ");
    EXPECT_EQ(StrListChange("B", "a,b,c", "1, 2 ,3", comma, true, true), "B");
}

TEST(Fields, SwitchExchanges)
{
    int32_t a = 1, b = -2;
    Switch(a, b);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(b, 1);
}

// Splitting once gives every field that StrWordExtract gives, so readers can
// use either.
TEST(StrWordSplit, AgreesWithStrWordExtract)
{
    // The texts cover leading, trailing and doubled separators, control bytes and more than ten
    // fields. Sizes 0 to 14 make the vector both shorter and longer than the field count.
    const char *const texts[] = {"", " ", "a", "a b", " a  b ", "12 16 4 4 16 2 12 10 16 1", "a\tb \t", ",,x,,",
                                 "1:Name: 2, 3", "\x01 a \x01", "trailing "};
    for (const char *text : texts)
        for (const TCharSet separators : {TCharSet(" "), TCharSet(",:"), TCharSet("x")})
            for (bool trim : {false, true})
                for (std::size_t size : {0u, 1u, 3u, 14u}) {
                    // Entries start as "stale", so every slot past the last field must be
                    // overwritten with the "" that StrWordExtract gives there.
                    std::vector<std::string_view> fields(size, "stale");
                    StrWordSplit(text, separators, trim, fields);
                    for (std::size_t n = 0; n < size; ++n)
                        EXPECT_EQ(fields[n], StrWordExtract(text, int32_t(n + 1), separators, trim))
                            << '"' << text << "\" field " << n + 1 << " trim " << trim;
                }
}
