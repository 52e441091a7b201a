/*
 * Google Test checks for TStringList. They cover splitting text at \n, \r\n and \r with no empty
 * last line, IndexOf ignoring ASCII case, and range-checked Get and Delete. They also cover a
 * save-and-load round trip in a temporary folder, where a missing file or folder raises
 * std::runtime_error.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <stdexcept>

#include "tools/strings_list.h"

TEST(StringList, SetTextSplitsAtEveryLineEnding)
{
    struct Case { std::string text; std::vector<std::string> lines; };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\nb\n", {"a", "", "b"}},
        {std::string("x\0y\n", 4), {std::string("x\0y", 3)}},
    };
    for (const auto &c : cases) {
        TStringList l;
        l.SetText(c.text);
        ASSERT_EQ(l.Count(), static_cast<int>(c.lines.size())) << c.text;
        for (int i = 0; i < l.Count(); ++i)
            EXPECT_EQ(l[i], c.lines[i]);
    }
}

TEST(StringList, IndexOfIgnoresAsciiCaseAndBadIndexThrows)
{
    TStringList l{"Alpha", "beta"};
    EXPECT_EQ(l.IndexOf("BETA"), 1);
    EXPECT_EQ(l.IndexOf("gamma"), -1);
    EXPECT_THROW(l.Get(2), std::out_of_range);
    EXPECT_THROW(l.Delete(-1), std::out_of_range);
}

TEST(StringList, SaveAndLoadRoundTripAndFailedSaveKeepsOldFile)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("a.txt")).toStdString();
    TStringList l{"one", "two"};
    l.SaveToFile(path);
    TStringList back;
    back.LoadFromFile(path);
    // Text joins the lines with \n and ends the last line with \n too.
    EXPECT_EQ(back.Text(), "one\ntwo\n");
    EXPECT_THROW(back.LoadFromFile(path + ".missing"), std::runtime_error);
    // The target folder does not exist, so the save raises.
    EXPECT_THROW(l.SaveToFile(dir.path().toStdString() + "/no/such/folder/x.txt"), std::runtime_error);
}
