#pragma once

#include <string>

#include <QRect>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TfrmMain;

// Where the file list window goes beside a main window at MAIN (its left,
// top, width and height) whose item-list bar is LISTWIDTH pixels wide: 80
// pixels below its top, as high as it is minus 80, as wide as the bar minus
// 8, its right edge 4 pixels left of the main window, but never left of 0.
QRect FileListBounds(const QRect &Main, int ListWidth);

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
    explicit TfrmFileList(TfrmMain *Main, QWidget *parent = nullptr);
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
    // The name behind a line of lsbFile, as the bytes listed.
    std::string Line(int row) const;

    QFrame *Panel1;
    QLabel *Label1;
    QLineEdit *edtFolder;
    QPushButton *btnFolder;
    QListWidget *lsbFile;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TfrmMain *main_;
    std::string folder_;
};

// The file list window of the program, created after the main window;
// null while there is none.
extern TfrmFileList *frmFileList;
