#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/dialogs.h"
#include "platform/error_report.h"

TEST(ErrorReport, GuardShowsTheErrorWithAPeriod)
{
    TScriptedDialogs dialogs;
    const struct
    {
        const char *what;
        const char *shown;
    } cases[] = {
        {"Unable to open file \"/p/tarvik.lst\"", "Unable to open file \"/p/tarvik.lst\"."},
        {"List index (1) out of bounds", "List index (1) out of bounds."},
        {"Already ends.", "Already ends."},
        {"", "."},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(Guarded([&] { throw std::runtime_error(c.what); }));
    ASSERT_EQ(dialogs.Requests.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TDialogRequest &r = dialogs.Requests[i];
        EXPECT_EQ(r.Text, cases[i].shown);
        EXPECT_EQ(r.Caption, "Pellix Skin Editor");
        EXPECT_EQ(r.DlgType, mtError);
        EXPECT_EQ(r.Buttons, (TMsgDlgButtons{mbOK, mbAbort}));
    }
    EXPECT_EQ(dialogs.Halts, 0);
}

TEST(ErrorReport, GuardPassesWhenNothingIsThrown)
{
    TScriptedDialogs dialogs;
    int runs = 0;
    EXPECT_TRUE(Guarded([&] { ++runs; }));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(dialogs.Requests.empty());
}

TEST(ErrorReport, AbortEndsTheProgramOkGoesOn)
{
    TScriptedDialogs dialogs;
    dialogs.Reply(mrOk).Reply(mrAbort);
    Guarded([] { throw std::runtime_error("first"); });
    EXPECT_EQ(dialogs.Halts, 0);
    Guarded([] { throw std::runtime_error("second"); });
    EXPECT_EQ(dialogs.Halts, 1);
}

TEST(ErrorReport, AnythingThrownIsReported)
{
    TScriptedDialogs dialogs;
    EXPECT_FALSE(Guarded([] { throw 42; }));
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Text, "Unknown error.");
}

// Without the seam, Abort really ends the process, with exit code 1.
TEST(ErrorReportDeathTest, AbortEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(DialogHook(), nullptr);
    EXPECT_EXIT(HaltProgram(1), testing::ExitedWithCode(1), "");
}
