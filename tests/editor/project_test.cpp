#include <functional>
#include <string>
#include <vector>

#include <QListWidget>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "tests/editor/main_window_fixture.h"

using namespace main_window_test;

namespace {

const char *const kSkin = "; Pellix Skin file\n"
                          "32 20 2 2 50 50 10 10 255 65280\n"
                          "12 16 4 4 16 2 12 10 16 1\n";

class ProjectTest : public MainWindowTest
{
protected:
    std::vector<std::string> entries(const TfrmMain &w) const
    {
        std::vector<std::string> list;
        for (int i = 0; i < w.ProjectList.Count(); ++i)
            list.push_back(w.ProjectList[i]);
        return list;
    }
    std::vector<std::string> rows(const TfrmMain &w) const
    {
        std::vector<std::string> list;
        for (int i = 0; i < w.lsbProject->count(); ++i)
            list.push_back(w.lsbProject->item(i)->text().toStdString());
        return list;
    }
    // Which of the project commands the timer enables with ROW selected, in
    // the order Save, Remove, Clear, Up, Down, Zuzez, Edit.
    std::string enabled(TfrmMain &w, int row) const
    {
        w.lsbProject->setCurrentRow(row);
        w.tmrTimerTimer();
        std::string marks;
        for (TAction *a : {w.actProjectSave, w.actProjectRemove, w.actProjectClear, w.actProjectUp,
                           w.actProjectDown, w.actProjectZuzez, w.actProjectEdit})
            marks += a->Enabled() ? 'x' : '-';
        return marks;
    }
    // A project of a main skin and two parts, added the way Add skin does.
    void addThree(TfrmMain &w)
    {
        dialogs.ChooseFiles({makeSkin("X.Skin", kSkin), makeSkin("X#1.Part", kSkin), makeSkin("X#2.Part", kSkin)});
        w.actProjectAdd->Execute();
    }
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(ProjectTest, AddSkinTakesTheMainSkinAndThePartsInTheDialogsOrder)
{
    auto w = create();
    EXPECT_EQ(entries(*w), Strings{"*.Skin"});
    EXPECT_EQ(rows(*w), Strings{"Add the Main Skin..."});

    // Parts chosen before the main skin still leave it in entry 0.
    dialogs.ChooseFiles({path("X#2.Part"), path("X.Skin"), path("X#1.Part")});
    w->actProjectAdd->Execute();
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Kind, dkOpen);
    EXPECT_TRUE(dialogs.Requests[0].Options.Contains(ofAllowMultiSelect));
    EXPECT_EQ(dialogs.Requests[0].Filter,
              "Skin and Part Files (*.Skin, *.Part)|*.Skin;*.Part|Skin Files (*.Skin)|*.Skin|Part Files (*.Part)|*.Part");
    EXPECT_EQ(entries(*w), (Strings{path("X.Skin"), path("X#2.Part"), path("X#1.Part")}));
    EXPECT_EQ(rows(*w), (Strings{"X.Skin", "X#2.Part", "X#1.Part"}));

    // The same files again, in other letters too, change nothing.
    dialogs.ChooseFiles({path("X.Skin"), path("x#1.part")});
    w->actProjectAdd->Execute();
    EXPECT_EQ(entries(*w).size(), 3u);

    // A second main skin replaces the first, which leaves the project.
    dialogs.ChooseFiles({path("Y.Skin")});
    w->actProjectAdd->Execute();
    EXPECT_EQ(entries(*w), (Strings{path("Y.Skin"), path("X#2.Part"), path("X#1.Part")}));
    EXPECT_EQ(rows(*w), (Strings{"Y.Skin", "X#2.Part", "X#1.Part"}));

    // A cancelled dialog adds nothing; Open switches multiple selection off.
    dialogs.Cancel();
    w->actProjectAdd->Execute();
    EXPECT_EQ(entries(*w).size(), 3u);
    dialogs.Cancel();
    w->actOpen->Execute();
    EXPECT_FALSE(dialogs.Requests.back().Options.Contains(ofAllowMultiSelect));
    EXPECT_FALSE(w->Modified);
    EXPECT_EQ(dialogs.Unanswered, 0);
}

TEST_F(ProjectTest, RemoveClearAndTheEnablingThatFollows)
{
    auto w = create();
    // Nothing but the placeholder: only Open and Add are left.
    EXPECT_EQ(enabled(*w, -1), "-------");
    EXPECT_EQ(enabled(*w, 0), "-------");

    addThree(*w);
    EXPECT_EQ(enabled(*w, -1), "x-x--x-");
    EXPECT_EQ(enabled(*w, 0), "xxx--xx");
    EXPECT_EQ(enabled(*w, 1), "xxx-xxx");
    EXPECT_EQ(enabled(*w, 2), "xxxx-xx");

    // Without a selected row Remove does nothing.
    w->lsbProject->setCurrentRow(-1);
    w->actProjectRemoveExecute();
    EXPECT_EQ(entries(*w).size(), 3u);

    // Row 0: the parts stay, and Save and Zuzez are off from the next tick.
    w->lsbProject->setCurrentRow(0);
    w->actProjectRemove->Execute();
    EXPECT_EQ(entries(*w), (Strings{"*.Skin", path("X#1.Part"), path("X#2.Part")}));
    EXPECT_EQ(rows(*w), (Strings{"Add the Main Skin...", "X#1.Part", "X#2.Part"}));
    EXPECT_EQ(enabled(*w, 0), "--x----");
    EXPECT_EQ(enabled(*w, 1), "-xx-x-x");

    w->lsbProject->setCurrentRow(1);
    w->actProjectRemove->Execute();
    EXPECT_EQ(entries(*w), (Strings{"*.Skin", path("X#2.Part")}));
    EXPECT_EQ(rows(*w), (Strings{"Add the Main Skin...", "X#2.Part"}));

    w->actProjectClear->Execute();
    EXPECT_EQ(entries(*w), Strings{"*.Skin"});
    EXPECT_EQ(rows(*w), Strings{"Add the Main Skin..."});
    EXPECT_EQ(enabled(*w, 0), "-------");
}

TEST_F(ProjectTest, MoveUpAndDownNeverTouchRowZero)
{
    auto w = create();
    addThree(*w);
    w->ProjectAddFile(path("X#3.Part"));

    struct Case
    {
        bool up;
        int row;
        int selected;  // afterwards
        Strings shown;
    };
    const Case cases[] = {
        {true, 0, 0, {"X.Skin", "X#1.Part", "X#2.Part", "X#3.Part"}},
        {true, 1, 1, {"X.Skin", "X#1.Part", "X#2.Part", "X#3.Part"}},
        {false, 0, 0, {"X.Skin", "X#1.Part", "X#2.Part", "X#3.Part"}},
        {false, 3, 3, {"X.Skin", "X#1.Part", "X#2.Part", "X#3.Part"}},
        {true, 3, 2, {"X.Skin", "X#1.Part", "X#3.Part", "X#2.Part"}},
        {true, 2, 1, {"X.Skin", "X#3.Part", "X#1.Part", "X#2.Part"}},
        {false, 1, 2, {"X.Skin", "X#1.Part", "X#3.Part", "X#2.Part"}},
        {false, 2, 3, {"X.Skin", "X#1.Part", "X#2.Part", "X#3.Part"}},
    };
    for (const Case &c : cases) {
        w->lsbProject->setCurrentRow(c.row);
        // Called directly, past the enabling, the handlers keep their bounds.
        c.up ? w->actProjectUpExecute() : w->actProjectDownExecute();
        EXPECT_EQ(rows(*w), c.shown) << c.up << c.row;
        EXPECT_EQ(w->lsbProject->currentRow(), c.selected) << c.up << c.row;
        for (int i = 1; i < 4; ++i)
            EXPECT_EQ(w->ProjectList[i], path(c.shown[i])) << c.up << c.row;
    }
}

TEST_F(ProjectTest, SaveProposesTheMainSkinsProjectAndOpenReadsItBack)
{
    auto w = create();
    addThree(*w);
    dialogs.Choose(path("X.SkinProject"));
    w->actProjectSave->Execute();
    const TDialogRequest &save = dialogs.Requests.back();
    EXPECT_EQ(save.Kind, dkSave);
    EXPECT_EQ(save.FileName, path("X.SkinProject"));
    EXPECT_EQ(save.Filter, "Skin Project Files (*.SkinProject)|*.SkinProject");
    EXPECT_EQ(save.DefaultExt, ".SkinProject");
    EXPECT_TRUE(save.Options.Contains(ofOverwritePrompt));
    EXPECT_EQ(readFile(path("X.SkinProject")), path("X.Skin") + "\n" + path("X#1.Part") + "\n" + path("X#2.Part") + "\n");

    auto other = create();
    dialogs.Choose(path("X.SkinProject"));
    other->actProjectOpen->Execute();
    const TDialogRequest &open = dialogs.Requests.back();
    EXPECT_EQ(open.Kind, dkOpen);
    EXPECT_EQ(open.Filter, "Skin Project Files (*.SkinProject)|*.SkinProject");
    EXPECT_EQ(open.DefaultExt, ".SkinProject");
    EXPECT_TRUE(open.Options.Contains(ofFileMustExist));
    EXPECT_EQ(entries(*other), entries(*w));
    EXPECT_EQ(rows(*other), rows(*w));

    // Opening replaces the whole project; cancelling keeps it.
    writeFile(path("Small.SkinProject"), path("Y.Skin") + "\n");
    dialogs.Choose(path("Small.SkinProject"));
    other->actProjectOpen->Execute();
    EXPECT_EQ(rows(*other), Strings{"Y.Skin"});
    dialogs.Cancel();
    other->actProjectOpen->Execute();
    EXPECT_EQ(rows(*other), Strings{"Y.Skin"});
    EXPECT_EQ(dialogs.Unanswered, 0);
}

TEST_F(ProjectTest, OpenedFilesKeepRowsAndEntriesInStep)
{
    struct Case
    {
        const char *text;
        Strings entries;
        Strings rows;
    };
    const Case cases[] = {
        // An empty file is a project without main skin.
        {"", {"*.Skin"}, {"*.Skin"}},
        {"*.Skin\n/p/A#1.Part\n", {"*.Skin", "/p/A#1.Part"}, {"*.Skin", "A#1.Part"}},
        {"/p/A.skin\r\n/p/A#1.Part\r\n\r\n", {"/p/A.skin", "/p/A#1.Part", ""}, {"A.skin", "A#1.Part", ""}},
        // Files this editor does not write: a part first, two main skins.
        {"/p/A#1.Part\n/p/A.Skin\n/p/B.Skin\n/p/A#2.Part",
         {"/p/B.Skin", "/p/A#1.Part", "/p/A#2.Part"},
         {"B.Skin", "A#1.Part", "A#2.Part"}},
    };
    auto w = create();
    for (const Case &c : cases) {
        writeFile(path("p.SkinProject"), c.text);
        dialogs.Choose(path("p.SkinProject"));
        w->actProjectOpen->Execute();
        EXPECT_EQ(entries(*w), c.entries) << c.text;
        EXPECT_EQ(rows(*w), c.rows) << c.text;
    }
    EXPECT_EQ(enabled(*w, 0), "xxx--xx");
    writeFile(path("p.SkinProject"), "");
    dialogs.Choose(path("p.SkinProject"));
    w->actProjectOpen->Execute();
    EXPECT_EQ(enabled(*w, 0), "-------");

    // A file that cannot be read is reported and the project stays.
    addThree(*w);
    dialogs.Reply(mrNo).Choose(path("missing.SkinProject"));
    w->actProjectOpen->trigger();
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("missing.SkinProject"), std::string::npos);
    EXPECT_EQ(rows(*w), (Strings{"X.Skin", "X#1.Part", "X#2.Part"}));
    EXPECT_EQ(entries(*w).size(), 3u);
}

TEST_F(ProjectTest, EditSkinAsksTheSaveQuestionFirst)
{
    auto w = create();
    addThree(*w);
    w->ProjectAddFile(path("Gone.Part"));
    w->Modified = true;

    // A file that does not exist: nothing, not even the question.
    w->lsbProject->setCurrentRow(3);
    w->actProjectEditExecute();
    w->lsbProject->setCurrentRow(-1);
    w->actProjectEditExecute();
    EXPECT_EQ(dialogs.Requests.size(), 1u);  // the Add skin dialog only

    w->lsbProject->setCurrentRow(1);
    dialogs.Reply(mrCancel);
    w->actProjectEdit->Execute();
    EXPECT_EQ(dialogs.Requests.back().Text, "The skin has been changed.\nDo you want to Save it?");
    EXPECT_TRUE(w->FileName.empty());
    EXPECT_TRUE(w->Modified);

    // Yes whose save is cancelled keeps the changes and stops as Cancel.
    dialogs.Reply(mrYes).Cancel();
    w->actProjectEdit->Execute();
    EXPECT_TRUE(w->FileName.empty());
    EXPECT_TRUE(w->Modified);

    dialogs.Reply(mrNo);
    w->actProjectEdit->Execute();
    EXPECT_EQ(w->FileName, path("X#1.Part"));
    EXPECT_FALSE(w->Modified);

    // Unmodified: no question. A double click edits even while the action
    // is disabled.
    w->lsbProject->setCurrentRow(0);
    w->actProjectEdit->SetEnabled(false);
    w->lsbProjectDblClick();
    EXPECT_EQ(w->FileName, path("X.Skin"));
    w->lsbProject->setCurrentRow(2);
    emit w->lsbProject->itemDoubleClicked(w->lsbProject->item(2));
    EXPECT_EQ(w->FileName, path("X#2.Part"));

    // Yes saves the named document and goes on.
    w->Modified = true;
    const size_t asked = dialogs.Requests.size();
    dialogs.Reply(mrYes);
    w->lsbProject->setCurrentRow(1);
    w->tmrTimerTimer();
    w->actProjectEdit->Execute();
    ASSERT_EQ(dialogs.Requests.size(), asked + 1);
    EXPECT_EQ(dialogs.Requests.back().DlgType, mtConfirmation);
    EXPECT_EQ(w->FileName, path("X#1.Part"));
    EXPECT_FALSE(w->Modified);
    EXPECT_EQ(dialogs.Unanswered, 0);
    EXPECT_TRUE(errors().empty());
}

// Closing after each project command: what really changes the entries asks
// the project's question (unanswered here, which is Cancel, so the window
// stays open); what changes nothing asks nothing.
TEST_F(ProjectTest, RealChangesMakeClosingAskAboutTheProject)
{
    makeSkin("Y.Skin", kSkin);
    makeSkin("X#3.Part", kSkin);
    struct Case
    {
        const char *name;
        std::function<void(TfrmMain &)> command;
        bool changes;
    };
    auto row = [](TfrmMain &w, int r, TAction *TfrmMain::*action) {
        w.lsbProject->setCurrentRow(r);
        w.tmrTimerTimer();
        (w.*action)->Execute();
    };
    const Case cases[] = {
        {"add a part", [&](TfrmMain &w) { dialogs.ChooseFiles({path("X#3.Part")}); w.actProjectAdd->Execute(); }, true},
        {"add another main skin", [&](TfrmMain &w) { dialogs.ChooseFiles({path("Y.Skin")}); w.actProjectAdd->Execute(); }, true},
        {"add what is there", [&](TfrmMain &w) { dialogs.ChooseFiles({path("x#1.part")}); w.actProjectAdd->Execute(); }, false},
        {"add nothing", [&](TfrmMain &w) { dialogs.Cancel(); w.actProjectAdd->Execute(); }, false},
        {"remove a part", [&](TfrmMain &w) { row(w, 2, &TfrmMain::actProjectRemove); }, true},
        {"remove the main skin", [&](TfrmMain &w) { row(w, 0, &TfrmMain::actProjectRemove); }, true},
        {"move up", [&](TfrmMain &w) { row(w, 2, &TfrmMain::actProjectUp); }, true},
        {"move down", [&](TfrmMain &w) { row(w, 1, &TfrmMain::actProjectDown); }, true},
        {"move up and down again", [&](TfrmMain &w) {
             row(w, 2, &TfrmMain::actProjectUp);
             row(w, 1, &TfrmMain::actProjectDown);
         }, false},
        {"clear", [&](TfrmMain &w) { w.actProjectClear->Execute(); }, true},
        {"drop files", [&](TfrmMain &w) { w.FormDropFiles({path("X#3.Part"), path("Y.Skin")}); }, true},
        {"drop one file", [&](TfrmMain &w) { w.FormDropFiles({path("X#3.Part")}); }, false},
        {"edit a skin", [&](TfrmMain &w) { row(w, 1, &TfrmMain::actProjectEdit); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto w = create();
        addThree(*w);
        dialogs.Choose(path("X.SkinProject"));
        w->actProjectSave->Execute();
        w->show();
        c.command(*w);
        dialogs.Requests.clear();
        EXPECT_EQ(w->close(), !c.changes);
        ASSERT_EQ(dialogs.Requests.size(), c.changes ? 1u : 0u);
        if (c.changes) {
            EXPECT_EQ(dialogs.Requests[0].Text, "Save changes to the project?");
            EXPECT_EQ(dialogs.Requests[0].DlgType, mtConfirmation);
            EXPECT_EQ(dialogs.Requests[0].Buttons, TMsgDlgButtons({mbYes, mbNo, mbCancel}));
        }
        EXPECT_EQ(dialogs.Pending(), 0);
    }
}

// The answers, at closing and before another project is opened; the skin's
// own question comes first.
TEST_F(ProjectTest, TheProjectQuestionsAnswers)
{
    const std::string saved = path("X.SkinProject");
    const std::string other = path("Other.SkinProject");
    writeFile(other, path("Y.Skin") + "\n");
    struct Case
    {
        const char *name;
        bool opening;  // Open Project, else closing
        std::function<void()> script;
        bool goesOn;   // the window closes, or the other project is opened
        bool written;  // the project file has the three entries
    };
    const Case cases[] = {
        {"close, Cancel", false, [&] { dialogs.Reply(mrCancel); }, false, false},
        {"close, No", false, [&] { dialogs.Reply(mrNo); }, true, false},
        {"close, Yes, save cancelled", false, [&] { dialogs.Reply(mrYes).Cancel(); }, false, false},
        {"close, Yes", false, [&] { dialogs.Reply(mrYes).Choose(saved); }, true, true},
        {"open, Cancel", true, [&] { dialogs.Reply(mrCancel); }, false, false},
        {"open, No", true, [&] { dialogs.Reply(mrNo).Choose(other); }, true, false},
        {"open, Yes, save cancelled", true, [&] { dialogs.Reply(mrYes).Cancel(); }, false, false},
        {"open, Yes", true, [&] { dialogs.Reply(mrYes).Choose(saved).Choose(other); }, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(saved, path("X.Skin") + "\n");
        auto w = create();
        dialogs.Choose(saved);
        w->actProjectOpen->Execute();
        dialogs.ChooseFiles({makeSkin("X#1.Part", kSkin), makeSkin("X#2.Part", kSkin)});
        w->actProjectAdd->Execute();
        w->show();
        dialogs.Requests.clear();
        c.script();
        if (c.opening) {
            w->actProjectOpen->Execute();
            const Strings opened{path("Y.Skin")};
            const Strings kept{path("X.Skin"), path("X#1.Part"), path("X#2.Part")};
            EXPECT_EQ(entries(*w), c.goesOn ? opened : kept);
        } else {
            EXPECT_EQ(w->close(), c.goesOn);
        }
        EXPECT_EQ(readFile(saved), c.written ? path("X.Skin") + "\n" + path("X#1.Part") + "\n" + path("X#2.Part") + "\n"
                                             : path("X.Skin") + "\n");
        EXPECT_EQ(dialogs.Pending(), 0);
        EXPECT_EQ(dialogs.Unanswered, 0);
        // What goes on leaves no changes behind: closing the window again
        // asks nothing.
        if (c.goesOn && c.opening) {
            dialogs.Requests.clear();
            EXPECT_TRUE(w->close());
            EXPECT_TRUE(dialogs.Requests.empty());
        }
    }

    // With changes to both, the skin is asked about first, and Cancel there
    // stops before the project is asked about.
    auto w = create();
    addThree(*w);
    w->show();
    w->Modified = true;
    dialogs.Requests.clear();
    dialogs.Reply(mrCancel);
    EXPECT_FALSE(w->close());
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Text, TfrmMain::kSaveQuestion);
    dialogs.Reply(mrNo).Reply(mrNo);
    EXPECT_TRUE(w->close());
    ASSERT_EQ(dialogs.Requests.size(), 3u);
    EXPECT_EQ(dialogs.Requests[1].Text, TfrmMain::kSaveQuestion);
    EXPECT_EQ(dialogs.Requests[2].Text, "Save changes to the project?");
}
