#pragma once

#include <string>

#include <QRect>
#include <QWidget>

#include "editor/file_list_host.h"

class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class TFileLines;

// Where a file list window of SIZE goes, 80 pixels below the top of the main
// window's FRAME: left of the main window with 4 pixels between them when
// the SCREEN has room there, else right of it; with no room on either side,
// over the main window beside its ITEMLIST (right of it, else left of it),
// so that the item list stays in sight. The window stays within the screen
// horizontally as far as it fits.
QRect FileListBounds(const QRect &Screen, const QRect &Frame, const QRect &ItemList, const QSize &Size);
// The size of the file list window beside a main window: as wide as its
// item list less 8 pixels, as high as the main window less 80.
QSize FileListSize(const TFileListSurroundings &Around);

// The folder part of a path: the text before its last "/" or "\", without
// that delimiter unless it is the path's first byte; empty when there is
// none.
std::string FileListFolder(const std::string &path);

// The small tool window that lists the skin and part files of one folder
// beside the main window; clicking a name opens that file in the main
// window. It keeps no state beyond its controls: the folder shown in
// edtFolder and the names in lsbFile, which change only when the window is
// shown again or another folder is chosen.
class TfrmFileList : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmFileList(TFileListHost *Host, QWidget *parent = nullptr);
    ~TfrmFileList() override;

    // Hides the window when it is visible; otherwise places it beside the
    // main window, lists the folder of the open file (the program's folder
    // for an unnamed document), selects that file's line and shows it.
    void ShowOrHide();
    // Refills lsbFile from the folder shown, names sorted with letter case
    // ignored. A folder that cannot be read lists nothing.
    void Reload();
    void btnFolderClick();
    // Opens the file of the selected line in the main window, asking the
    // save question first for a modified document. Nothing happens for a
    // line whose file has gone or that names a folder.
    void lsbFileClick();

    // The folder shown, as the bytes it was given.
    const std::string &Folder() const { return folder_; }
    void SetFolder(const std::string &folder);
    int LineCount() const;
    // The name behind a line of lsbFile, as the bytes listed; empty for a
    // row that is not there.
    std::string Line(int row) const;
    // The current line when it is selected, else -1.
    int SelectedLine() const;
    // Makes ROW the current and only selected line; -1 selects none.
    void SelectLine(int row);

    QFrame *Panel1;
    QLabel *Label1;
    QLineEdit *edtFolder;
    QPushButton *btnFolder;
    QListView *lsbFile;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFileListHost *host_;
    std::string folder_;
    TFileLines *lines_;
};

// The file list window of the program, created after the main window;
// null while there is none.
extern TfrmFileList *frmFileList;
