#pragma once

#include <string>

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TSaveDialog;

// The package dialog: the path of the package to create, with a button that
// chooses it through a save dialog, and the copyright text that becomes the
// package's comment. Create closes it with QDialog::Accepted, Close and Esc
// with QDialog::Rejected.
class TfrmZuzez : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmZuzez(QWidget *parent = nullptr);
    ~TfrmZuzez() override;

    // Lets the user choose the package path, starting from the edited one;
    // a cancelled choice leaves the edit as it was.
    void btnBrowseClick();

    QLabel *Label1 = nullptr;
    QLineEdit *edtFileName = nullptr;
    QPushButton *btnBrowse = nullptr;
    QLabel *Label2 = nullptr;
    QPlainTextEdit *mmoCopyright = nullptr;
    QPushButton *btnClose = nullptr;
    QPushButton *btnCreate = nullptr;
    TSaveDialog *dlgZuzez = nullptr;
};

// Shows the package dialog modally with FileName as the package path and
// the copyright text remembered in the settings file SETTINGSFILE (section
// "Zuzez", key "Copyright"). However the dialog is closed, the copyright
// text is written back there and both texts are handed back in FileName
// and Copyright. Returns true when the dialog was closed with Create. A
// settings file that cannot be read or written is reported by the standard
// error report and does not stop the dialog.
bool Zuzez(std::string &FileName, std::string &Copyright, const std::string &settingsFile);
