#include "editor/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>

#include "editor/file_list_window.h"
#include "editor/model/skin_file.h"
#include "platform/actions.h"
#include "platform/busy_cursor.h"
#include "platform/dialogs.h"
#include "platform/image_list.h"
#include "tools/file_io.h"
#include "tools/file_names.h"
#include "tools/qt_text.h"
#include "window_tools/messages.h"

namespace {


// Something, of whatever kind, is at PATH. What is there is looked at only
// by the reader or the check that takes it, which refuse anything but a
// regular file with a message.
bool exists(const std::string &path) { return FKind(path) != TFileKind::None; }

// The value shown by a spin edit, set without running its change handler.
void setQuietly(QSpinBox *edit, int value)
{
    const QSignalBlocker blocker(edit);
    edit->setValue(value);
}

} // namespace

void TfrmMain::setupFileCommands()
{
    actNew->OnExecute = [this] { actNewExecute(); };
    actOpen->OnExecute = [this] { actOpenExecute(); };
    actImport->OnExecute = [this] { actImportExecute(); };
    actSave->OnExecute = [this] { actSaveExecute(); };
    actSaveAs->OnExecute = [this] { actSaveAsExecute(); };
    actFileList->OnExecute = [this] { actFileListExecute(); };
    actHelp->OnExecute = [this] { actHelpExecute(); };
    actAbout->OnExecute = [this] { actAboutExecute(); };
}

void TfrmMain::SetSavePreset(const std::string &path)
{
    dlgSave->FileName = path;
}

TSkinGrid TfrmMain::EditorGrid() const
{
    return {speWidth->value(), speHeight->value(), speTABHeight->value(), cmbTABCount->currentText().toInt(),
            speLEDX->value(), speLEDY->value(), speLEDWidth->value(), speLEDHeight->value()};
}

void TfrmMain::TakeEditorValues()
{
    Grid = EditorGrid();
    if (!chbTAB->isChecked())
        Grid.TabH = 0;
}

void TfrmMain::Open(const std::string &path)
{
    if (!CanOpenSkinFile(path))
        return;
    // Read and check the file and its picture before anything of the
    // document changes: a skin that cannot be read, or a picture that cannot
    // be decoded, leaves the document whole (name, items, globals, picture,
    // Modified, the current row), and the error names the file and why.
    TSkinAndPicture loaded = [&] {
        const TBusyCursor busy;  // a large picture takes a while to decode
        return LoadSkinAndPicture(path, Catalogue);
    }();
    TSkin &skin = loaded.Skin;

    setWindowTitle(CaptionFor(path));
    Modified = false;
    FileName = path;
    SetSavePreset(path);

    const TSkinGlobals &g = skin.Globals;
    Grid = g;  // the grid part; the colours live in their panels
    SetControlColor(pnlLEDColor1, g.Color1);
    SetControlColor(pnlLEDColor2, g.Color2);

    RemoveAll();
    AppendItemRows(std::move(skin.Items));

    setQuietly(speLEDX, GlobalLedX);
    setQuietly(speLEDY, GlobalLedY);
    setQuietly(speLEDWidth, GlobalLedW);
    setQuietly(speLEDHeight, GlobalLedH);
    setQuietly(speWidth, ScreenW);
    setQuietly(speHeight, ScreenH);
    // The tab-row combo offers 1 to 4 rows; a count outside them is shown
    // as the nearest, so that the painting always has a count to read.
    {
        const QSignalBlocker blocker(cmbTABCount);
        cmbTABCount->setCurrentIndex(std::clamp(TabCount, 1, 4) - 1);
    }
    setQuietly(speTABHeight, TabH);
    chbTAB->setChecked(TabH != 0);

    if (loaded.Picture) {
        imgMain->SetPicture(std::move(*loaded.Picture));
        scbMainResize();
    }

    if (chlMain->count() > 0) {
        chlMain->setCurrentRow(0);
        chlMainClick();
        NeedRepaint = true;
    }
    // Told once the skin is open: a Save now writes the file without the
    // lines that were left out.
    if (const std::string dropped = DroppedLinesMessage(skin, Catalogue, path); !dropped.empty())
        MessageDlg(dropped, mtWarning, {mbOK}, 0);
}

void TfrmMain::Save(const std::string &path)
{
    // The editors hold the last word on the grid and LED values, even when
    // no paint has copied them yet.
    TakeEditorValues();
    const TSkinGlobals g{Grid, ControlColor(pnlLEDColor1), ControlColor(pnlLEDColor2)};
    std::vector<TSkinRow> rows;
    for (int row = 0; row < ItemCount(); ++row)
        rows.push_back({Item(row), ItemChecked(row)});
    {
        const TBusyCursor busy;  // a large new picture takes a while to encode
        SaveSkinFiles(path, WriteSkin(g, rows), imgMain->Picture());
    }
    // Named after the file only once the skin and its picture are on disk:
    // a save that failed in any part leaves the document where it was (its
    // name, caption, the remembered file and the changes marked), and the
    // next Save goes there.
    FileName = path;
    SetSavePreset(path);
    setWindowTitle(CaptionFor(path));
    Modified = false;
}

void TfrmMain::OpenImage(const std::string &path)
{
    if (!exists(path))
        return;
    {
        const TBusyCursor busy;
        imgMain->SetPicture(LoadSkinPicture(path));
    }
    scbMainResize();
    dlgOpen->FileName = ChangeFileExt(path, "Skin");
    dlgSave->FileName = ChangeFileExt(path, "Skin");
    FileName.clear();
    setWindowTitle(CaptionFor(""));
}

void TfrmMain::OpenByType(const std::string &path)
{
    switch (FTypeIndex(path, {"Skin, Part", "jpg, jpeg"})) {
    case 0:
        Open(path);
        break;
    case 1: {
        const std::string skin = ChangeFileExt(path, "Skin");
        const std::string part = ChangeFileExt(path, "Part");
        if (exists(skin))
            Open(skin);
        else if (exists(part))
            Open(part);
        else
            OpenImage(path);
        break;
    }
    default:
        // Says what is there and why it is not opened.
        CanOpenSkinFile(path);
        break;
    }
}

void TfrmMain::actNewExecute()
{
    if (!AskSaveChanges())
        return;
    if (!dlgOpenPicture->Execute())
        return;
    OpenImage(dlgOpenPicture->FileName);
    RemoveAll();
    actItemAddAll->Execute();
    if (chlMain->count() > 0)
        chlMain->setCurrentRow(0);
    Modified = false;
}

void TfrmMain::actImportExecute()
{
    if (dlgOpenPicture->Execute())
        OpenImage(dlgOpenPicture->FileName);
}

void TfrmMain::actOpenExecute()
{
    if (!AskSaveChanges())
        return;
    dlgOpen->Options.Exclude(ofAllowMultiSelect);
    if (dlgOpen->Execute())
        Open(dlgOpen->FileName);
}

void TfrmMain::actSaveExecute()
{
    if (!FileName.empty())
        Save(FileName);
    else
        actSaveAsExecute();
}

void TfrmMain::actSaveAsExecute()
{
    // The dialog leaves the chosen name as its preset; the preset follows
    // the document only once Save has written the file.
    const std::string preset = dlgSave->FileName;
    if (!dlgSave->Execute())
        return;
    const std::string chosen = dlgSave->FileName;
    dlgSave->FileName = preset;
    Save(chosen);
}

void TfrmMain::actFileListExecute()
{
    if (frmFileList)
        frmFileList->ShowOrHide();
}

TFileListSurroundings TfrmMain::HostSurroundings() const
{
    TFileListSurroundings around;
    if (const QScreen *where = screen())
        around.Screen = where->availableGeometry();
    around.Frame = frameGeometry();
    around.Height = height();
    // The whole left pane: the item list with its bars and the project list.
    around.ItemList = QRect(Panel1->mapToGlobal(QPoint(0, 0)), Panel1->size());
    return around;
}

void TfrmMain::FormDropFiles(const std::vector<std::string> &FileNames)
{
    if (FileNames.empty() || !AskSaveChanges())
        return;
    if (FileNames.size() >= 2) {
        for (const std::string &path : FileNames) {
            switch (FTypeIndex(path, {"Skin, Part", "jpg, jpeg"})) {
            case 0:
                ProjectAddFile(path);
                break;
            case 1:
                if (exists(ChangeFileExt(path, "Skin")))
                    ProjectAddFile(ChangeFileExt(path, "Skin"));
                else if (exists(ChangeFileExt(path, "Part")))
                    ProjectAddFile(ChangeFileExt(path, "Part"));
                break;
            default:
                break;
            }
        }
    }
    // A folder, or anything else that is not a skin or a picture, is named
    // in a message and not opened.
    OpenByType(FileNames.front());
}
