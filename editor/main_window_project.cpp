#include "editor/main_window.h"

#include <QFileInfo>
#include <QListWidget>

#include "platform/actions.h"
#include "platform/error_report.h"
#include "platform/image_list.h"
#include "tools/file_names.h"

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

void TfrmMain::actProjectOpenExecute() {}
void TfrmMain::actProjectSaveExecute() {}
void TfrmMain::actProjectAddExecute() {}
void TfrmMain::actProjectRemoveExecute() {}
void TfrmMain::actProjectClearExecute() {}
void TfrmMain::actProjectUpExecute() {}
void TfrmMain::actProjectDownExecute() {}
void TfrmMain::actProjectEditExecute() {}
void TfrmMain::lsbProjectDblClick() {}

void TfrmMain::ProjectAddFile(const std::string &path)
{
    if (ProjectList.IndexOf(path) >= 0)
        return;
    const QString shown = QFileInfo(QString::fromStdString(path)).fileName();
    if (FIsInType(path, "skin", TCharSet(","))) {
        ProjectList.Put(0, path);
        lsbProject->item(0)->setText(shown);
    } else {
        ProjectList.Add(path);
        lsbProject->addItem(shown);
    }
}
