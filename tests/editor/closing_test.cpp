#include <string>

#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "platform/dialogs.h"
#include "tests/editor/main_window_fixture.h"
#include "tools/strings_list.h"

// Closing the window, and the save question that closing and the opening
// commands ask.
namespace {

using namespace main_window_test;

// The three answers to the save question, for the commands that ask it.
TEST_F(MainWindowTest, SaveQuestionAnswers)
{
    auto w = create();
    const std::string skin = makeSkin("Panel.Skin", kPanelSkin);
    w->Modified = true;

    dialogs.Reply(mrCancel);
    w->FormDropFiles({skin});
    EXPECT_TRUE(w->FileName.empty());
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Text, "The skin has been changed.\nDo you want to Save it?");
    EXPECT_EQ(dialogs.Requests[0].DlgType, mtConfirmation);
    EXPECT_EQ(dialogs.Requests[0].Buttons, TMsgDlgButtons({mbYes, mbNo, mbCancel}));

    // Yes on an unnamed document whose save is cancelled: nothing is discarded.
    dialogs.Reply(mrYes).Cancel();
    w->FormDropFiles({skin});
    EXPECT_TRUE(w->FileName.empty());
    EXPECT_TRUE(w->Modified);

    // Yes with a name chosen saves, then goes on.
    dialogs.Reply(mrYes).Choose(path("Saved.Skin"));
    w->FormDropFiles({skin});
    EXPECT_TRUE(exists(path("Saved.Skin")));
    EXPECT_EQ(w->FileName, skin);

    // No goes on without saving.
    w->Modified = true;
    dialogs.Reply(mrNo);
    w->FormDropFiles({path("Saved.Skin")});
    EXPECT_EQ(w->FileName, path("Saved.Skin"));
    EXPECT_EQ(dialogs.Unanswered, 0);
}

TEST_F(MainWindowTest, ClosingAsksTheSaveQuestion)
{
    auto w = create();
    w->show();
    w->Modified = true;
    dialogs.Reply(mrCancel);
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());

    dialogs.Reply(mrYes).Cancel();  // unnamed, save dialog cancelled
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->Modified);

    dialogs.Reply(mrNo);
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(dialogs.Unanswered, 0);
}

// Yes on a named document saves it before closing; a save that fails keeps
// the window open with the changes.
TEST_F(MainWindowTest, ClosingWithYesSavesANamedDocument)
{
    auto w = create();
    w->show();
    const std::string skin = makeSkin("Panel.Skin", kPanelSkin);
    w->Open(skin);
    w->SetItemChecked(1, false);
    w->Modified = true;
    dialogs.Reply(mrYes);
    EXPECT_TRUE(w->close());
    TStringList lines;
    lines.LoadFromFile(skin);
    EXPECT_EQ(lines.Count(), 3);

    auto blocked = create();
    blocked->show();
    blocked->Open(skin);
    blocked->FileName = path("no-folder/Panel.Skin");
    blocked->Modified = true;
    dialogs.Reply(mrYes);
    EXPECT_FALSE(blocked->close());
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_TRUE(blocked->isVisible());
    EXPECT_TRUE(blocked->Modified);
    blocked->Modified = false;
}

} // namespace
