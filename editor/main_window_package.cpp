#include "editor/main_window.h"

#include "editor/model/package.h"
#include "editor/zuzez_dialog.h"
#include "platform/actions.h"
#include "platform/busy_cursor.h"
#include "platform/dialogs.h"
#include "platform/zip_writer.h"
#include "window_tools/messages.h"

void TfrmMain::setupPackage()
{
    actProjectZuzez->OnExecute = [this] { actProjectZuzezExecute(); };
}

void TfrmMain::actProjectZuzezExecute()
{
    std::string packagePath = ZuzezFileName(ProjectList[0]);
    std::string copyright;
    if (!Zuzez(packagePath, copyright, SettingsFileName()))
        return;
    BuildZuzez(packagePath, copyright);
}

void TfrmMain::BuildZuzez(const std::string &PackagePath, const std::string &Copyright)
{
    const TPackageFiles files = PackageFiles(ProjectList);
    if (!files.Missing.empty()) {
        MessageDlg(kPackageFilesMissing + files.Missing, mtError, {mbOK}, 0);
        return;
    }
    // The package is written through a new temporary file beside it, so
    // only the package path itself can meet a source.
    if (const std::string source = PackageSourceAt(files, PackagePath); !source.empty()) {
        MessageDlg(PackageOverSourceMessage(source), mtError, {mbOK}, 0);
        return;
    }
    TZipWriter zip;
    zip.Comment = Copyright;
    // Every project file and picture must get an entry of its own: an entry
    // lost to a name already taken would shift the numbered names.
    bool allAdded = true;
    {
        // Reading and packing large pictures takes seconds; no message is
        // shown under the wait cursor.
        const TBusyCursor busy;
        for (const std::string &path : files.Project)
            allAdded = zip.AddFile(path) && allAdded;
    }
    if (!allAdded) {
        MessageDlg(kPackageBadNames, mtError, {mbOK}, 0);
        return;
    }
    for (const std::string &path : files.Controls)
        zip.AddFile(path);
    // A name that another entry has already is refused: that entry keeps
    // its file's name.
    for (int i = 0; i < zip.Count(); ++i)
        zip.Rename(i, PackageEntryName(ProjectList, i, zip.EntryName(i)));
    // A package is replaced silently, as the package dialog's own browsing
    // does; any other file only when the user says so, Enter keeping it.
    if (const std::string replaced = ReplacedNonPackage(PackagePath);
        !replaced.empty()
        && MessageDlg(PackageReplaceQuestion(replaced), mtWarning, {mbYes, mbNo}, 0, mbNo) != mrYes)
        return;
    const TBusyCursor busy;
    zip.Save(PackagePath);
}
