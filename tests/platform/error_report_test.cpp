/*
 * Checks Guarded, which runs a callable, returns true when nothing is thrown, and otherwise
 * reports whatever was thrown in an error dialog and returns false. While a TScriptedDialogs
 * object lives, it takes the place of the real dialogs. It records each request, answers with the
 * replies queued by Reply in turn, and counts halts instead of ending the process. Choosing Abort
 * halts only when the hook set by SetAbortHook agrees, or when no hook is set. Without the
 * scripted dialogs, HaltProgram really exits.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/dialogs.h"
#include "platform/error_report.h"

TEST(ErrorReport, GuardShowsTheErrorWithAPeriod)
{
    TScriptedDialogs dialogs;
    // Each message gains a final period unless it already ends with one, so an empty message is
    // shown as just ".".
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
    // No reply is queued here, and none of the four reports leads to a halt, as the check after
    // the loop shows.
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
    // Replies are used in order: the first report gets Ok and the program goes on, the second gets
    // Abort and halts.
    dialogs.Reply(mrOk).Reply(mrAbort);
    Guarded([] { throw std::runtime_error("first"); });
    EXPECT_EQ(dialogs.Halts, 0);
    Guarded([] { throw std::runtime_error("second"); });
    EXPECT_EQ(dialogs.Halts, 1);
}

// Abort ends the program only when the abort hook agrees; a hook that fails
// is reported and keeps the program.
TEST(ErrorReport, AbortAsksTheAbortHookFirst)
{
    const struct
    {
        const char *name;
        std::function<bool()> hook;
        int halts;
        size_t reports;
    } cases[] = {
        {"no hook", nullptr, 1, 1},
        {"agrees", [] { return true; }, 1, 1},
        {"declines", [] { return false; }, 0, 1},
        {"fails", []() -> bool { throw std::runtime_error("Unable to create file \"x\""); }, 0, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TScriptedDialogs dialogs;
        // Abort answers the boom report; the queued Ok is used only when a failing hook is itself
        // reported, which makes the second report.
        dialogs.Reply(mrAbort).Reply(mrOk);
        int asked = 0;
        // The hook is wrapped to count how often it is asked; SetAbortHook returns the hook it
        // replaces, so it can be restored after the report.
        const TAbortHook previous = SetAbortHook(c.hook ? TAbortHook([&] {
            ++asked;
            return c.hook();
        })
                                                        : TAbortHook());
        Guarded([] { throw std::runtime_error("boom"); });
        SetAbortHook(previous);
        EXPECT_EQ(asked, c.hook ? 1 : 0);
        EXPECT_EQ(dialogs.Halts, c.halts);
        EXPECT_EQ(dialogs.Requests.size(), c.reports);
    }
}

TEST(ErrorReport, AnythingThrownIsReported)
{
    TScriptedDialogs dialogs;
    // Anything that is not a std::exception gets a fixed text, and bad_alloc gets a text of its
    // own; both already end in a period.
    EXPECT_FALSE(Guarded([] { throw 42; }));
    EXPECT_FALSE(Guarded([] { throw std::bad_alloc(); }));
    ASSERT_EQ(dialogs.Requests.size(), 2u);
    EXPECT_EQ(dialogs.Requests[0].Text, "Unknown error.");
    EXPECT_EQ(dialogs.Requests[1].Text, "Not enough memory to complete the command.");
}

// Without the seam, Abort really ends the process, with exit code 1.
TEST(ErrorReportDeathTest, AbortEndsTheProcess)
{
    // The threadsafe style runs the death test in a fresh copy of the test program, and the null
    // DialogHook shows that no scripted dialogs are in place.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ASSERT_EQ(DialogHook(), nullptr);
    EXPECT_EXIT(HaltProgram(1), testing::ExitedWithCode(1), "");
}
