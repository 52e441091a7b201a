#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

class QWidget;

// Modal messages and their translation through an optional language file.
//
// A language file is an INI file: section "Info" (key "Translator"),
// section "Text" mapping message keys to messages, and one section per
// translated window mapping control names (list items: name "." index) to
// "text", "text|hint" or "text||" (hint equal to the text). In stored values
// a carriage return is written as "~" and line feeds are dropped; every "~"
// of a used entry comes back as a carriage return.
//
// One language file is open per process, none at start. A file named
// "english" (any letter case, any extension) is a master file: texts it
// lacks are collected into it in memory, and it is written back when another
// file replaces it and at the end of the program. Everything runs on the GUI
// thread.

// Translates Msg, shows the modal message box (untitled: the platform's
// title for the kind) and returns the result of the button pressed.
// DefaultButton is the button Enter presses (MessageBox); a question that
// replaces or discards something gives its No or Cancel.
TModalResult MessageDlg(const std::string &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                        std::optional<TMsgDlgBtn> DefaultButton = {});
// Translates Msg, then Caption, and shows the box titled Caption.
TModalResult MessageDlg(const std::string &Caption, const std::string &Msg, TMsgDlgType DlgType,
                        TMsgDlgButtons Buttons, int HelpCtx, std::optional<TMsgDlgBtn> DefaultButton = {});
// Shows the translated Msg as a plain message with OK and waits for it.
void MessageDlg(const std::string &Msg);
// As above; the text is shown untranslated when NoTranslate is True.
void MessageDlg(const std::string &Msg, bool NoTranslate);
// Two texts would otherwise pick the form above (a pointer passes as bool).
void MessageDlg(const std::string &Msg, const char *) = delete;
// Shows Msg untranslated as a plain message with OK and waits for it.
void M(const std::string &Msg);

// The translation of a message: Text itself while no language file is
// open; otherwise the entry of its message key in section "Text", or Text
// (collected into a master file when it has a key), in either case with
// every "~" turned into a carriage return.
std::string Translate(const std::string &Text);

// Opens the language file FileName and translates the controls under
// Control (null: only opens the file). A missing master file is created
// first with its folder; a missing file of another name changes nothing.
// The subtrees of the controls in Exclude are left alone; Save allows
// collecting into a master file. Errors of the file system reach the caller.
void Translate(QWidget *Control, const std::vector<QWidget *> &Exclude, bool Save, const std::string &FileName);
void Translate(QWidget *Control, bool Save, const std::string &FileName);
void Translate(QWidget *Control, const std::string &FileName);

// The message key of a text: its ASCII letters, at most the first 31.
std::string MessageKey(const std::string &Text);

// Closes the language file, writing a master file back first; nothing when
// none is open. Throws when the write fails, and the file then stays open.
// The end of the program calls it, reporting a failure on standard error.
void CloseLanguageFile();
// The name of the open language file, empty when none is open.
std::string LanguageFileName();

// Has no effect and returns False.
bool FCodeDecode(const std::string &Code, int32_t Key, const std::vector<uint8_t> &Data, int64_t Value);
