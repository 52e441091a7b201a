#pragma once

#include <string>

#include <QRect>

// Where the main window stands, in global screen coordinates.
struct TFileListSurroundings
{
    QRect Screen;    // the available area of the main window's screen
    QRect Frame;     // the main window with its frame
    int Height = 0;  // the main window's height without its frame
    QRect ItemList;  // the item list pane
};

// What the file list window needs of the main window, and no more: the open
// file and its modified flag, the save question, opening a file, and where
// the main window stands. The main window implements it, so the file list
// window does not depend on the main window's class.
class TFileListHost
{
public:
    // The full path of the open skin or part file; empty for an unnamed
    // document.
    virtual const std::string &HostFileName() const = 0;
    virtual bool HostModified() const = 0;
    // Asks the save question. True when opening may go on: the answer was
    // No, or Yes and the document was saved.
    virtual bool HostAskSave() = 0;
    virtual void HostOpen(const std::string &path) = 0;
    virtual TFileListSurroundings HostSurroundings() const = 0;

protected:
    ~TFileListHost() = default;
};
