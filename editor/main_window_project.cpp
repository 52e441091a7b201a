#include "editor/main_window.h"

#include <QFileInfo>
#include <QListWidget>

#include "editor/model/project_file.h"
#include "editor/model/skin_file.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "tools/file_names.h"

namespace {

const QString kAddMainSkin = QStringLiteral("Add the Main Skin...");

std::vector<std::string> entriesOf(const TStrings &list)
{
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i)
        entries.push_back(list.Get(i));
    return entries;
}

// What a project row shows for PATH: its file name without folder.
QString shownName(const std::string &path)
{
    return QFileInfo(QString::fromUtf8(path.data(), qsizetype(path.size()))).fileName();
}

bool isMainSkin(const std::string &path) { return FIsInType(path, "skin", TCharSet(",")); }

// Puts PATH into the project as Add skin does, without looking for it
// first: a .Skin file replaces the main skin in entry and row 0, any other
// file is appended.
void putEntry(TStrings &entries, QListWidget *rows, const std::string &path)
{
    if (isMainSkin(path)) {
        entries.Put(0, path);
        rows->item(0)->setText(shownName(path));
    } else {
        entries.Add(path);
        rows->addItem(shownName(path));
    }
}

void swapRows(QListWidget *list, int a, int b)
{
    const QString text = list->item(a)->text();
    list->item(a)->setText(list->item(b)->text());
    list->item(b)->setText(text);
}

} // namespace

void TfrmMain::setupProject()
{
    actProjectOpen->OnExecute = [this] { actProjectOpenExecute(); };
    actProjectSave->OnExecute = [this] { actProjectSaveExecute(); };
    actProjectAdd->OnExecute = [this] { actProjectAddExecute(); };
    actProjectRemove->OnExecute = [this] { actProjectRemoveExecute(); };
    actProjectClear->OnExecute = [this] { actProjectClearExecute(); };
    actProjectUp->OnExecute = [this] { actProjectUpExecute(); };
    actProjectDown->OnExecute = [this] { actProjectDownExecute(); };
    actProjectEdit->OnExecute = [this] { actProjectEditExecute(); };
    connect(lsbProject, &QListWidget::itemDoubleClicked, this,
            [this] { Guarded([this] { lsbProjectDblClick(); }); });
}

void TfrmMain::actProjectOpenExecute()
{
    if (!AskSaveProject() || !dlgProjectOpen->Execute())
        return;
    // Read first: a file that cannot be read leaves the project as it was.
    const TStringList lines = ReadProjectFile(dlgProjectOpen->FileName);
    actProjectClearExecute();
    // Every .Skin line becomes the main skin and every other line the next
    // entry, so that row i always shows entry i, also for files that this
    // editor did not write.
    for (int i = 0; i < lines.Count(); ++i)
        putEntry(ProjectList, lsbProject, lines[i]);
    MarkProjectSaved();
}

void TfrmMain::actProjectSaveExecute()
{
    if (ProjectList.Count() > 0)
        dlgProjectSave->FileName = ProjectList[0] + "Project";
    if (!dlgProjectSave->Execute())
        return;
    WriteProjectFile(ProjectList, dlgProjectSave->FileName);
    MarkProjectSaved();
}

// Compared with the entries last opened or saved rather than raised by each
// command: a change that is undone (moved up and down again) leaves nothing
// to ask about.
bool TfrmMain::ProjectModified() const { return entriesOf(ProjectList) != SavedProject; }

void TfrmMain::MarkProjectSaved() { SavedProject = entriesOf(ProjectList); }

void TfrmMain::actProjectAddExecute()
{
    dlgOpen->Options.Include(ofAllowMultiSelect);
    if (!dlgOpen->Execute())
        return;
    for (const std::string &path : dlgOpen->Files)
        ProjectAddFile(path);
}

void TfrmMain::actProjectRemoveExecute()
{
    const int r = lsbProject->currentRow();
    if (r < 0 || r >= ProjectList.Count())
        return;
    if (r == 0) {
        ProjectList.Put(0, kProjectNoMainSkin);
        lsbProject->item(0)->setText(kAddMainSkin);
    } else {
        ProjectList.Delete(r);
        delete lsbProject->takeItem(r);
    }
}

void TfrmMain::actProjectClearExecute()
{
    ProjectList.Clear();
    ProjectList.Add(kProjectNoMainSkin);
    lsbProject->clear();
    lsbProject->addItem(kAddMainSkin);
}

void TfrmMain::actProjectUpExecute()
{
    const int r = lsbProject->currentRow();
    if (r <= 1 || r >= ProjectList.Count())
        return;
    const std::string entry = ProjectList[r];
    ProjectList.Put(r, ProjectList[r - 1]);
    ProjectList.Put(r - 1, entry);
    swapRows(lsbProject, r - 1, r);
    lsbProject->setCurrentRow(r - 1);
}

void TfrmMain::actProjectDownExecute()
{
    const int r = lsbProject->currentRow();
    if (r < 1 || r >= lsbProject->count() - 1 || r + 1 >= ProjectList.Count())
        return;
    const std::string entry = ProjectList[r];
    ProjectList.Put(r, ProjectList[r + 1]);
    ProjectList.Put(r + 1, entry);
    swapRows(lsbProject, r, r + 1);
    lsbProject->setCurrentRow(r + 1);
}

void TfrmMain::actProjectEditExecute()
{
    const int r = lsbProject->currentRow();
    // An entry that is not a skin or part file is refused before the save
    // question, so that nothing is asked for a file that is not opened.
    if (r < 0 || r >= ProjectList.Count() || !CanOpenSkinFile(ProjectList[r]))
        return;
    if (!AskSaveChanges())
        return;
    Open(ProjectList[r]);
}

void TfrmMain::lsbProjectDblClick() { actProjectEditExecute(); }

void TfrmMain::ProjectAddFile(const std::string &path)
{
    if (ProjectList.IndexOf(path) < 0)
        putEntry(ProjectList, lsbProject, path);
}
