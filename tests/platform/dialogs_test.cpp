/*
 * Checks the dialog layer through TScriptedDialogs, which while alive takes every dialog call,
 * records it as a request and answers it from a queue of scripted replies. Message boxes, open,
 * save, colour and folder dialogs go through the same seam; an unanswered box is closed as the
 * user would close it and counted, and hooks nest so that the newest one answers. The tests read
 * back both the results and the recorded requests.
 */
#include <gtest/gtest.h>

#include "platform/dialogs.h"

TEST(Dialogs, MessageBoxIsAnsweredThroughTheSeam)
{
    TScriptedDialogs dialogs;
    // Replies are used in the order queued: the first box gets Cancel, the second Yes.
    dialogs.Reply(mrCancel).Reply(mrYes);
    const std::string question = "The skin has been changed.\nDo you want to Save it?";
    EXPECT_EQ(MessageBox("", question, mtConfirmation, {mbYes, mbNo, mbCancel}), mrCancel);
    EXPECT_EQ(MessageBox("Title", "Replace it?", mtWarning, {mbYes, mbNo}, 7, mbNo), mrYes);

    ASSERT_EQ(dialogs.Requests.size(), 2u);
    const TDialogRequest &r = dialogs.Requests[0];
    EXPECT_EQ(r.Kind, dkMessage);
    EXPECT_EQ(r.Caption, "");
    EXPECT_EQ(r.Text, question);
    EXPECT_EQ(r.DlgType, mtConfirmation);
    EXPECT_EQ(r.Buttons, (TMsgDlgButtons{mbYes, mbNo, mbCancel}));
    // A box called without a default button records none.
    EXPECT_EQ(r.DefaultButton, std::nullopt);
    EXPECT_EQ(dialogs.Requests[1].Caption, "Title");
    EXPECT_EQ(dialogs.Requests[1].HelpCtx, 7);
    EXPECT_EQ(dialogs.Requests[1].DefaultButton, mbNo);
    // Both boxes found a scripted reply, and the queue is left empty.
    EXPECT_EQ(dialogs.Unanswered, 0);
    EXPECT_EQ(dialogs.Pending(), 0);
}

TEST(Dialogs, UnansweredBoxesAreClosedAsTheUserWould)
{
    TScriptedDialogs dialogs;
    // With no reply queued, a box with Cancel gives Cancel, a yes/no box gives No, and an OK box
    // gives OK; each of the four counts as unanswered.
    EXPECT_EQ(MessageBox("", "q", mtConfirmation, {mbYes, mbNo, mbCancel}), mrCancel);
    EXPECT_EQ(MessageBox("", "q", mtWarning, {mbYes, mbNo}), mrNo);
    EXPECT_EQ(MessageBox("", "q", mtError, {mbOK}), mrOk);
    EXPECT_EQ(MessageBox("", "q", mtError, {mbOK, mbAbort}), mrOk);
    EXPECT_EQ(dialogs.Unanswered, 4);

    // A queued file answer does not answer a message box.
    dialogs.Choose("/x.Skin");
    // A file choice in the queue is skipped by the message box and stays pending for a file
    // dialog.
    EXPECT_EQ(MessageBox("", "q", mtWarning, {mbYes, mbNo}), mrNo);
    EXPECT_EQ(dialogs.Pending(), 1);
}

TEST(Dialogs, HooksNestAndRestore)
{
    // No hook is in place outside a TScriptedDialogs scope.
    EXPECT_EQ(DialogHook(), nullptr);
    {
        TScriptedDialogs outer;
        {
            TScriptedDialogs inner;
            EXPECT_EQ(DialogHook(), &inner);
        }
        // Ending the inner hook brings back the outer one, not null.
        EXPECT_EQ(DialogHook(), &outer);
    }
    EXPECT_EQ(DialogHook(), nullptr);
}

TEST(Dialogs, ModalResultsOfButtons)
{
    EXPECT_EQ(ModalResultOf(mbYes), mrYes);
    EXPECT_EQ(ModalResultOf(mbNo), mrNo);
    EXPECT_EQ(ModalResultOf(mbOK), mrOk);
    EXPECT_EQ(ModalResultOf(mbCancel), mrCancel);
    EXPECT_EQ(ModalResultOf(mbAbort), mrAbort);
    EXPECT_EQ(ModalResultOf(mbYesToAll), mrYesToAll);
    EXPECT_EQ(ModalResultOf(mbClose), mrClose);
}

TEST(Dialogs, OpenDialogTakesTheChoice)
{
    TScriptedDialogs dialogs;
    TOpenDialog dlg;
    dlg.Filter = "Skin and Part Files (*.Skin, *.Part)|*.Skin;*.Part|Skin Files (*.Skin)|*.Skin";
    dlg.DefaultExt = ".Skin";
    dlg.FileName = "/s/old.Skin";
    dlg.Options = {ofHideReadOnly, ofFileMustExist, ofEnableSizing};

    // The first Execute is cancelled and the second chooses a file with filter index 2.
    dialogs.Cancel().Choose("/s/new.Part", 2);
    EXPECT_FALSE(dlg.Execute());
    // A cancelled dialog keeps the old file name and the filter index of 1.
    EXPECT_EQ(dlg.FileName, "/s/old.Skin");
    EXPECT_EQ(dlg.FilterIndex, 1);

    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.FileName, "/s/new.Part");
    // With a single choice, Files holds just that file.
    EXPECT_EQ(dlg.Files, std::vector<std::string>{"/s/new.Part"});
    EXPECT_EQ(dlg.FilterIndex, 2);

    // The second request records the dialog as it stood before the choice, with the old file name.
    const TDialogRequest &r = dialogs.Requests[1];
    EXPECT_EQ(r.Kind, dkOpen);
    EXPECT_EQ(r.FileName, "/s/old.Skin");
    EXPECT_EQ(r.Filter, dlg.Filter);
    EXPECT_EQ(r.DefaultExt, ".Skin");
    EXPECT_TRUE(r.Options.Contains(ofFileMustExist));
}

TEST(Dialogs, OpenDialogWithMultipleSelection)
{
    TScriptedDialogs dialogs;
    TOpenDialog dlg;
    const std::vector<std::string> files{"/s/a.Skin", "/s/a#1.Part", "/s/a#2.Part"};
    // The same three files are queued twice, once for each Execute below.
    dialogs.ChooseFiles(files).ChooseFiles(files);
    dlg.Options.Include(ofAllowMultiSelect);
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.Files, files);
    // With multi-select on, Files holds all chosen files and FileName the first of them.
    EXPECT_EQ(dlg.FileName, files[0]);

    dlg.Options.Exclude(ofAllowMultiSelect);
    ASSERT_TRUE(dlg.Execute());
    // With multi-select off, only the first chosen file is kept.
    EXPECT_EQ(dlg.Files, std::vector<std::string>{files[0]});
}

TEST(Dialogs, SaveDialogAddsTheDefaultExtension)
{
    TScriptedDialogs dialogs;
    TSaveDialog dlg;
    dlg.Options = {ofOverwritePrompt, ofHideReadOnly, ofEnableSizing};
    struct Case
    {
        const char *defaultExt;
        const char *chosen;
        const char *expected;
    };
    // The default extension is added only when the chosen name has none; a leading dot is
    // optional, an empty extension adds nothing, and the dot in a folder name such as "s.d" is not
    // taken as the file's extension.
    const Case cases[] = {
        {".Skin", "/s/panel", "/s/panel.Skin"},
        {"Skin", "/s/panel", "/s/panel.Skin"},
        {".Skin", "/s/panel.Part", "/s/panel.Part"},
        {"", "/s/panel", "/s/panel"},
        {".Zuzez", "/s.d/panel", "/s.d/panel.Zuzez"},
    };
    for (const Case &c : cases) {
        dlg.DefaultExt = c.defaultExt;
        dialogs.Choose(c.chosen);
        ASSERT_TRUE(dlg.Execute());
        EXPECT_EQ(dlg.FileName, c.expected);
    }
    EXPECT_EQ(dialogs.Requests.back().Kind, dkSave);
    EXPECT_TRUE(dialogs.Requests.back().Options.Contains(ofOverwritePrompt));
}

TEST(Dialogs, ColourAndFolderDialogs)
{
    TScriptedDialogs dialogs;
    TColorDialog color;
    color.Color = clRed;
    // First Execute is cancelled, second chooses a colour.
    dialogs.Cancel().ChooseColor(0x123456);
    EXPECT_FALSE(color.Execute());
    EXPECT_EQ(color.Color, clRed);
    EXPECT_TRUE(color.Execute());
    EXPECT_EQ(color.Color, 0x123456);
    EXPECT_EQ(dialogs.Requests[1].Kind, dkColor);
    // The request records the starting colour, not the chosen one.
    EXPECT_EQ(dialogs.Requests[1].Color, clRed);

    TSelectDirectoryDialog folder;
    folder.Title = "Select Parent Folder";
    folder.InitialDir = "/s";
    dialogs.Cancel().Choose("/t");
    EXPECT_FALSE(folder.Execute());
    // A cancelled folder dialog leaves FileName empty.
    EXPECT_EQ(folder.FileName, "");
    EXPECT_TRUE(folder.Execute());
    EXPECT_EQ(folder.FileName, "/t");
    EXPECT_EQ(dialogs.Requests.back().Kind, dkFolder);
    // The folder dialog's Title is recorded as the request's Caption.
    EXPECT_EQ(dialogs.Requests.back().Caption, "Select Parent Folder");
    EXPECT_EQ(dialogs.Requests.back().InitialDir, "/s");
}
