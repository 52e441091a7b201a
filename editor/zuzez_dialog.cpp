#include "editor/zuzez_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QVBoxLayout>

#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/ini_file.h"
#include "tools/qt_text.h"

namespace {


// The memo's text as typed, each line break a line feed. toPlainText()
// would also turn no-break spaces into blanks.
QString memoText(const QPlainTextEdit *memo)
{
    // Raw text ends blocks with Unicode separators, which the next line turns into line feeds.
    QString text = memo->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
    return text;
}

} // namespace

TfrmZuzez::TfrmZuzez(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZuzez"));
    setWindowTitle(QStringLiteral("Create Zuzez file"));
    // Only a title and a close button, on a frame that cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(385, 311);
    // Centres the dialog on the primary screen's available area; with no primary screen, it stays
    // where Qt places it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(4);
    Label1 = new QLabel(QStringLiteral("Zuzez File"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    column->addWidget(Label1);
    auto *fileRow = new QHBoxLayout();
    edtFileName = new QLineEdit(this);
    edtFileName->setObjectName(QStringLiteral("edtFileName"));
    fileRow->addWidget(edtFileName, 1);
    btnBrowse = new QPushButton(QStringLiteral("..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    // Browse and Close are not auto-default, so Enter still triggers Create, the one default
    // button, even when they have focus.
    btnBrowse->setAutoDefault(false);
    btnBrowse->setFixedWidth(30);
    fileRow->addWidget(btnBrowse);
    column->addLayout(fileRow);
    column->addSpacing(6);
    Label2 = new QLabel(QStringLiteral("Copyright"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    column->addWidget(Label2);
    mmoCopyright = new QPlainTextEdit(this);
    mmoCopyright->setObjectName(QStringLiteral("mmoCopyright"));
    column->addWidget(mmoCopyright, 1);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAutoDefault(false);
    buttons->addWidget(btnClose);
    btnCreate = new QPushButton(QStringLiteral("Create"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    btnCreate->setDefault(true);
    buttons->addWidget(btnCreate);
    column->addLayout(buttons);

    // Made without a parent, so the destructor deletes it.
    dlgZuzez = new TSaveDialog();
    dlgZuzez->DefaultExt = ".Zuzez";
    dlgZuzez->Filter = "Zuzez Files (*.Zuzez)|*.Zuzez";
    dlgZuzez->Options = {ofOverwritePrompt, ofHideReadOnly, ofEnableSizing};

    // Browse runs wrapped in Guarded; Close and Create only end exec() with Rejected or Accepted.
    connect(btnBrowse, &QPushButton::clicked, this, [this] { Guarded([this] { btnBrowseClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCreate, &QPushButton::clicked, this, &QDialog::accept);
}

TfrmZuzez::~TfrmZuzez() { delete dlgZuzez; }

void TfrmZuzez::btnBrowseClick()
{
    // Opens the save dialog at the path typed so far.
    dlgZuzez->FileName = edtFileName->text().toStdString();
    if (dlgZuzez->Execute())
        edtFileName->setText(qs(dlgZuzez->FileName));
}

bool Zuzez(std::string &FileName, std::string &Copyright, const std::string &settingsFile)
{
    TfrmZuzez dialog;
    dialog.edtFileName->setText(qs(FileName));
    // If the settings cannot be read, Guarded catches the error, the memo stays empty and the
    // dialog still opens.
    Guarded([&] {
        const TIniFile ini(settingsFile);
        dialog.mmoCopyright->setPlainText(qs(ini.ReadString("Zuzez", "Copyright", "")));
    });
    const bool create = dialog.exec() == QDialog::Accepted;
    // Both texts are read back even after Close, so the caller always gets what was typed.
    FileName = dialog.edtFileName->text().toStdString();
    Copyright = memoText(dialog.mmoCopyright).toStdString();
    // Written back whether or not the dialog was accepted.
    Guarded([&] {
        TIniFile ini(settingsFile);
        ini.WriteString("Zuzez", "Copyright", Copyright);
    });
    return create;
}
