#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/colors.h"
#include "tools/set.h"

// The result of a modal dialog: which button closed it.
using TModalResult = int;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrAll = 8;
constexpr TModalResult mrNoToAll = 9;
constexpr TModalResult mrYesToAll = 10;
constexpr TModalResult mrClose = 11;

// The kind of a message box; mtCustom is the plain kind without an icon.
enum TMsgDlgType : std::uint8_t { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn : std::uint8_t {
    mbYes,
    mbNo,
    mbOK,
    mbCancel,
    mbAbort,
    mbRetry,
    mbIgnore,
    mbAll,
    mbNoToAll,
    mbYesToAll,
    mbHelp,
    mbClose
};
using TMsgDlgButtons = TSet<TMsgDlgBtn>;

// The result a button gives (mbHelp gives mrNone).
TModalResult ModalResultOf(TMsgDlgBtn button);

// Shows a modal message box and returns the result of the button pressed.
// CAPTION empty gives the application title for mtCustom and the kind's
// name ("Warning", "Error", "Information", "Confirmation") otherwise. Text
// is UTF-8; carriage returns and CR LF show as line breaks. Closing the box
// without a button gives the result of Cancel, No or OK, the first of them
// that the box offers. DEFAULTBUTTON, when it is one of BUTTONS, is the
// button that Enter presses; a question that replaces or discards something
// names its No or Cancel here. Without it the platform chooses. Goes through
// the dialog hook when one is installed.
TModalResult MessageBox(const std::string &caption, const std::string &text, TMsgDlgType dlgType,
                        TMsgDlgButtons buttons, int helpCtx = 0, std::optional<TMsgDlgBtn> defaultButton = {});

// Options of the file dialogs.
enum TOpenOption : std::uint8_t {
    ofOverwritePrompt, // save: ask before choosing an existing file
    ofHideReadOnly,
    ofAllowMultiSelect, // open: several files may be chosen (Files)
    ofPathMustExist,
    ofFileMustExist, // open: only existing files
    ofEnableSizing,
    ofNoChangeDir,
};
using TOpenOptions = TSet<TOpenOption>;

// The open dialog. Filter is "Text|*.a;*.b|Text2|*.c" (pairs of a shown
// text and a mask list); FilterIndex counts its pairs from 1 and is updated
// to the user's choice. FileName presets the name (and, with a folder, the
// folder), InitialDir the folder otherwise. Execute() shows the dialog
// modally and returns true when the user chose, leaving the choice in
// FileName (the first chosen) and Files (all, in the dialog's order);
// cancelling changes nothing.
class TOpenDialog
{
public:
    virtual ~TOpenDialog() = default;
    virtual bool Execute();

    std::string Title; // empty: the platform's own title
    std::string FileName;
    std::vector<std::string> Files;
    std::string Filter;
    int FilterIndex = 1;
    std::string InitialDir;
    std::string DefaultExt; // with or without its leading dot
    TOpenOptions Options{ofHideReadOnly, ofEnableSizing};

protected:
    bool run(bool save);
};

// The save dialog: as the open dialog, for one file name; a chosen name
// without extension gets DefaultExt; with ofOverwritePrompt the user is
// asked before an existing file is chosen.
class TSaveDialog : public TOpenDialog
{
public:
    bool Execute() override;
};

// The colour dialog. Color is the colour shown at first and, after a
// confirmed Execute(), the chosen one. CustomColors are offered as the
// dialog's custom colours as far as the platform has room for them.
class TColorDialog
{
public:
    bool Execute();

    std::string Title;
    TColor Color = clBlack;
    std::vector<TColor> CustomColors;
};

// The folder-selection dialog: starts in InitialDir (or FileName when that
// is given); after a confirmed Execute() FileName holds the chosen folder.
class TSelectDirectoryDialog
{
public:
    bool Execute();

    std::string Title;
    std::string InitialDir;
    std::string FileName;
};

// ---------------------------------------------------------------------------
// The test seam. While a hook is installed, every message box and dialog of
// this layer asks the hook instead of showing a window, and the program's
// abort from the error report goes to the hook too.

enum TDialogKind : std::uint8_t { dkMessage, dkOpen, dkSave, dkColor, dkFolder };

// What a dialog asks, as the hook sees it.
struct TDialogRequest
{
    TDialogKind Kind = dkMessage;
    std::string Caption; // message box caption as given, or the dialog's title
    std::string Text;    // message box text
    TMsgDlgType DlgType = mtCustom;
    TMsgDlgButtons Buttons;
    std::optional<TMsgDlgBtn> DefaultButton; // the button Enter presses, when the caller named one
    int HelpCtx = 0;
    std::string FileName; // file dialogs: preset; folder dialog: start folder
    std::string InitialDir;
    std::string Filter;
    int FilterIndex = 1;
    std::string DefaultExt;
    TOpenOptions Options;
    TColor Color = clBlack; // colour dialog: the colour shown at first
};

// The hook's answer: for a message box the result of the button pressed;
// for the other dialogs mrOk with the chosen files (or folder) or colour,
// anything else for cancel.
struct TDialogAnswer
{
    TModalResult Result = mrCancel;
    std::vector<std::string> Files;
    TColor Color = clBlack;
    int FilterIndex = 0; // 0 leaves FilterIndex unchanged
};

class TDialogHook
{
public:
    virtual ~TDialogHook() = default;
    virtual TDialogAnswer Answer(const TDialogRequest &request) = 0;
    // The program is to end at once (Abort in the error report).
    virtual void Halt() = 0;
};

// Installs HOOK (null removes it) and returns the one installed before.
TDialogHook *SetDialogHook(TDialogHook *hook);
TDialogHook *DialogHook();

// A hook for tests: answers from a queue in order, records every request,
// and counts aborts instead of ending the program. Installs itself while it
// lives. A request that finds no queued answer of its kind is answered as
// the user closing the window would (the box's Cancel, No or OK; a dialog
// cancelled) and counted in Unanswered.
class TScriptedDialogs : public TDialogHook
{
public:
    TScriptedDialogs();
    ~TScriptedDialogs() override;
    TScriptedDialogs(const TScriptedDialogs &) = delete;
    TScriptedDialogs &operator=(const TScriptedDialogs &) = delete;

    // Queue answers; each returns *this to chain.
    TScriptedDialogs &Reply(TModalResult result); // a message box
    TScriptedDialogs &Choose(const std::string &file, int filterIndex = 0); // a file or folder dialog
    TScriptedDialogs &ChooseFiles(const std::vector<std::string> &files);
    TScriptedDialogs &ChooseColor(TColor color);
    TScriptedDialogs &Cancel(); // a file, folder or colour dialog

    std::vector<TDialogRequest> Requests;
    int Unanswered = 0;
    int Halts = 0;
    int Pending() const { return static_cast<int>(queue_.size()); }

    TDialogAnswer Answer(const TDialogRequest &request) override;
    void Halt() override { ++Halts; }

private:
    struct Queued
    {
        bool message;
        TDialogAnswer answer;
    };
    std::deque<Queued> queue_;
    TDialogHook *previous_;
};
