/*
 * Shows message boxes and open, save, colour and folder dialogs through Qt, and lets a global hook
 * answer any of them instead. Each Execute, and MessageBox, first packs its settings into a
 * TDialogRequest and gives it to the hook when one is set, using the hook's answer in place of a
 * dialog. TScriptedDialogs installs itself as that hook for its lifetime and answers from a queue
 * filled by its Reply, Choose, ChooseFiles, ChooseColor and Cancel methods, recording every
 * request. File results from the hook and from Qt go through the same steps afterwards.
 */
#include "platform/dialogs.h"
#include "tools/qt_text.h"

#include <array>
#include <utility>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

namespace {

// Null means real Qt dialogs are shown.
TDialogHook *gHook = nullptr;

std::string toUtf8(const QString &s)
{
    return s.toStdString();
}

QWidget *dialogParent()
{
    // A modal dialog that is already open comes first, so a box raised from inside it stays above
    // it; the result can be null when no window is active.
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

// Line breaks as the platform's box shows them: CR LF and lone CR become LF.
QString displayText(const std::string &text)
{
    QString s = qs(text);
    // CR LF is replaced first, so "a\r\nb" gives one LF and not two.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

std::string defaultCaption(TMsgDlgType type)
{
    switch (type) {
    case mtWarning:
        return "Warning";
    case mtError:
        return "Error";
    case mtInformation:
        return "Information";
    case mtConfirmation:
        return "Confirmation";
    case mtCustom:
        break;
    }
    // mtCustom takes the application's display name as its caption.
    return QGuiApplication::applicationDisplayName().toStdString();
}

// The result of closing a box without pressing a button.
TModalResult closeResult(TMsgDlgButtons buttons)
{
    // Cancel wins over No, and No over OK: Yes plus No gives mrNo, and Yes alone gives mrCancel.
    if (buttons.Contains(mbCancel))
        return mrCancel;
    if (buttons.Contains(mbNo))
        return mrNo;
    if (buttons.Contains(mbOK))
        return mrOk;
    return mrCancel;
}

// A mask of letters that matches them in either case ("*.Skin" becomes
// "*.[Ss][Kk][Ii][Nn]"), so that the dialog lists files as a user of a
// case-blind file system would expect.
QString caseBlindMask(const QString &mask)
{
    QString out;
    for (QChar c : mask) {
        // Non-letters such as '*' and '.', and letters without case, are copied unchanged.
        if (c.isLetter() && c.toUpper() != c.toLower())
            out += QLatin1Char('[') + c.toUpper() + c.toLower() + QLatin1Char(']');
        else
            out += c;
    }
    return out;
}

// "Text|*.a;*.b|Text2|*.c" as Qt's name filters "Text (*.a *.b)", and the
// shown texts alone (what Qt reports as the chosen filter when the masks
// are hidden).
struct NameFilters
{
    QStringList filters;
    QStringList labels;
};

NameFilters nameFilters(const std::string &filter)
{
    NameFilters out;
    const QStringList parts = qs(filter).split(QLatin1Char('|'));
    // Texts sit at even positions and masks at odd ones; a last text with no masks after it is
    // dropped. "All|*" gives "All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks;
        // Empty masks are skipped, and each mask is trimmed before its letters are doubled.
        for (const QString &m : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
            masks << caseBlindMask(m.trimmed());
        out.filters << parts[i] + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) + QLatin1Char(')');
        out.labels << parts[i];
    }
    return out;
}

std::string withDefaultExt(const std::string &file, const std::string &defaultExt)
{
    // A name that already has any suffix stays as it is: "a" with "skin" or ".skin" gives
    // "a.skin", while "a.txt" is kept.
    if (file.empty() || defaultExt.empty() || !QFileInfo(qs(file)).suffix().isEmpty())
        return file;
    return defaultExt.front() == '.' ? file + defaultExt : file + "." + defaultExt;
}

// Qt's own file dialog opens at a size that cuts its columns: open it wide
// enough for name, size, type and date side by side, within the screen, and
// let the columns after the name take the width of what they show.
void sizeFileDialog(QFileDialog &dlg)
{
    const QFontMetrics metrics = dlg.fontMetrics();
    // At least about 130 average characters wide and 36 lines high, and never below the dialog's
    // own size hint.
    QSize size = dlg.sizeHint().expandedTo(QSize(metrics.averageCharWidth() * 130, metrics.height() * 36));
    if (const QScreen *screen = dlg.screen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    dlg.resize(size);
    // When there is no tree view, the columns are left alone.
    if (auto *details = dlg.findChild<QTreeView *>()) {
        QHeaderView *header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
}

} // namespace

TModalResult ModalResultOf(TMsgDlgBtn button)
{
    // Indexed by the TMsgDlgBtn value, so this order must follow that enum, as qtButtons below
    // must.
    static constexpr std::array<TModalResult, 12> results{mrYes, mrNo,  mrOk,      mrCancel,   mrAbort, mrRetry,
                                                           mrIgnore, mrAll, mrNoToAll, mrYesToAll, mrNone,  mrClose};
    return results[button];
}

TModalResult MessageBox(const std::string &caption, const std::string &text, TMsgDlgType dlgType,
                        TMsgDlgButtons buttons, int helpCtx, std::optional<TMsgDlgBtn> defaultButton)
{
    if (gHook) {
        TDialogRequest r;
        r.Kind = dkMessage;
        r.Caption = caption;
        r.Text = text;
        r.DlgType = dlgType;
        r.Buttons = buttons;
        r.DefaultButton = defaultButton;
        r.HelpCtx = helpCtx;
        return gHook->Answer(r).Result;
    }

    // A null label means Qt's standard button. "All" has no standard button, so it is added as a
    // text button with the accept role.
    static constexpr std::array<std::pair<QMessageBox::StandardButton, const char *>, 12> qtButtons{{
        {QMessageBox::Yes, nullptr},
        {QMessageBox::No, nullptr},
        {QMessageBox::Ok, nullptr},
        {QMessageBox::Cancel, nullptr},
        {QMessageBox::Abort, nullptr},
        {QMessageBox::Retry, nullptr},
        {QMessageBox::Ignore, nullptr},
        {QMessageBox::NoButton, "All"},
        {QMessageBox::NoToAll, nullptr},
        {QMessageBox::YesToAll, nullptr},
        {QMessageBox::Help, nullptr},
        {QMessageBox::Close, nullptr},
    }};
    // Indexed by TMsgDlgType in the order warning, error, information, confirmation, custom.
    static constexpr std::array<QMessageBox::Icon, 5> icons{QMessageBox::Warning, QMessageBox::Critical,
                                                             QMessageBox::Information, QMessageBox::Question,
                                                             QMessageBox::NoIcon};

    QMessageBox box(dialogParent());
    box.setWindowTitle(qs(caption.empty() ? defaultCaption(dlgType) : caption));
    // Plain text, so any markup in the message is shown as it is written.
    box.setTextFormat(Qt::PlainText);
    box.setText(displayText(text));
    // What a box says (a path, an address, an error) can be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.setIcon(icons[dlgType]);
    std::vector<std::pair<QAbstractButton *, TMsgDlgBtn>> shown;
    // Buttons are added in enum order, whatever order the set suggests.
    for (int b = mbYes; b <= mbClose; ++b) {
        const auto btn = TMsgDlgBtn(b);
        if (!buttons.Contains(btn))
            continue;
        const auto &[standard, label] = qtButtons[b];
        QAbstractButton *w = label ? box.addButton(QString::fromLatin1(label), QMessageBox::AcceptRole)
                                   : box.addButton(standard);
        shown.emplace_back(w, btn);
        // Comparing with an empty optional is false, so no default is set when none is given; only
        // a push button can be the default.
        if (btn == defaultButton)
            if (auto *push = qobject_cast<QPushButton *>(w))
                box.setDefaultButton(push);
    }
    // An empty button set still gets OK, so the box can be closed with a result.
    if (shown.empty())
        shown.emplace_back(box.addButton(QMessageBox::Ok), mbOK);
    box.exec();
    // When clickedButton matches none of the shown buttons, closeResult decides.
    for (const auto &[w, btn] : shown)
        if (box.clickedButton() == w)
            return ModalResultOf(btn);
    return closeResult(buttons);
}

// ---------------------------------------------------------------------------
// File dialogs

bool TOpenDialog::Execute()
{
    return run(false);
}

bool TSaveDialog::Execute()
{
    return run(true);
}

// Shared by open and save; SAVE chooses the save mode and the default-extension step.
bool TOpenDialog::run(bool save)
{
    std::vector<std::string> chosen;
    int chosenFilter = 0;
    if (gHook) {
        TDialogRequest r;
        r.Kind = save ? dkSave : dkOpen;
        r.Caption = Title;
        r.FileName = FileName;
        r.InitialDir = InitialDir;
        r.Filter = Filter;
        r.FilterIndex = FilterIndex;
        r.DefaultExt = DefaultExt;
        r.Options = Options;
        const TDialogAnswer a = gHook->Answer(r);
        // A cancel or an empty file list leaves FileName, Files and FilterIndex unchanged.
        if (a.Result != mrOk || a.Files.empty())
            return false;
        chosen = a.Files;
        chosenFilter = a.FilterIndex;
    } else {
        QFileDialog dlg(dialogParent());
        if (!Title.empty())
            dlg.setWindowTitle(qs(Title));
        dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // Save takes any name; an open with multi-select asks for existing files; otherwise
        // ofFileMustExist decides.
        if (save)
            dlg.setFileMode(QFileDialog::AnyFile);
        else if (Options.Contains(ofAllowMultiSelect))
            dlg.setFileMode(QFileDialog::ExistingFiles);
        else
            dlg.setFileMode(Options.Contains(ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        dlg.setOption(QFileDialog::DontConfirmOverwrite, !Options.Contains(ofOverwritePrompt));
        // With the masks hidden, Qt may report a filter by its label alone, which the lookup
        // further down handles.
        dlg.setOption(QFileDialog::HideNameFilterDetails, true);
        const NameFilters filters = nameFilters(Filter);
        if (!filters.filters.isEmpty()) {
            dlg.setNameFilters(filters.filters);
            // FilterIndex counts from 1; a value out of range leaves Qt's own choice.
            if (FilterIndex >= 1 && FilterIndex <= filters.filters.size())
                dlg.selectNameFilter(filters.filters[FilterIndex - 1]);
        }
        if (!DefaultExt.empty())
            dlg.setDefaultSuffix(qs(DefaultExt.front() == '.' ? DefaultExt.substr(1) : DefaultExt));
        const QFileInfo preset(qs(FileName));
        // A name that contains a path separator sets the folder and wins over InitialDir; only the
        // file part is preselected.
        if (!FileName.empty() && FileName.find_first_of("/\\") != std::string::npos)
            dlg.setDirectory(preset.absolutePath());
        else if (!InitialDir.empty())
            dlg.setDirectory(qs(InitialDir));
        if (!FileName.empty())
            dlg.selectFile(preset.fileName());
        sizeFileDialog(dlg);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        for (const QString &f : dlg.selectedFiles())
            chosen.push_back(toUtf8(f));
        if (chosen.empty())
            return false;
        const QString selected = dlg.selectedNameFilter();
        // The filter is looked up as a full filter first, then as a label; if both fail, -1
        // becomes chosenFilter 0, which keeps FilterIndex.
        qsizetype index = filters.filters.indexOf(selected);
        if (index < 0)
            index = filters.labels.indexOf(selected);
        chosenFilter = static_cast<int>(index) + 1;
    }
    // Only a multi-select open keeps more than one file; both paths have already made sure chosen
    // is not empty.
    if (save || !Options.Contains(ofAllowMultiSelect))
        chosen.resize(1);
    if (save)
        chosen.front() = withDefaultExt(chosen.front(), DefaultExt);
    Files = chosen;
    FileName = chosen.front();
    if (chosenFilter > 0)
        FilterIndex = chosenFilter;
    return true;
}

// ---------------------------------------------------------------------------
// Colour and folder dialogs

bool TColorDialog::Execute()
{
    // The hook sees only Title and Color, not the custom colours.
    if (gHook) {
        TDialogRequest r;
        r.Kind = dkColor;
        r.Caption = Title;
        r.Color = Color;
        const TDialogAnswer a = gHook->Answer(r);
        if (a.Result != mrOk)
            return false;
        Color = a.Color;
        return true;
    }
    const int room = QColorDialog::customCount();
    // As many custom colours as both sides have room for go into Qt's shared slots; they are never
    // read back.
    for (int i = 0; i < room && i < static_cast<int>(CustomColors.size()); ++i)
        QColorDialog::setCustomColor(i, ColorToQColor(CustomColors[static_cast<std::size_t>(i)]));
    QColorDialog dlg(ColorToQColor(Color), dialogParent());
    if (!Title.empty())
        dlg.setWindowTitle(qs(Title));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    Color = QColorToColor(dlg.selectedColor());
    return true;
}

bool TSelectDirectoryDialog::Execute()
{
    // FileName wins over InitialDir; only the Qt dialog uses this.
    const std::string start = FileName.empty() ? InitialDir : FileName;
    if (gHook) {
        TDialogRequest r;
        r.Kind = dkFolder;
        r.Caption = Title;
        r.FileName = FileName;
        r.InitialDir = InitialDir;
        const TDialogAnswer a = gHook->Answer(r);
        if (a.Result != mrOk || a.Files.empty())
            return false;
        FileName = a.Files.front();
        return true;
    }
    QFileDialog dlg(dialogParent(), qs(Title), qs(start));
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly, true);
    sizeFileDialog(dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return false;
    FileName = toUtf8(dlg.selectedFiles().front());
    return true;
}

// ---------------------------------------------------------------------------
// The hook

TDialogHook *SetDialogHook(TDialogHook *hook)
{
    // Returns the previous hook so that the caller can put it back.
    return std::exchange(gHook, hook);
}

TDialogHook *DialogHook()
{
    return gHook;
}

TScriptedDialogs::TScriptedDialogs() : previous_(SetDialogHook(this)) {}

TScriptedDialogs::~TScriptedDialogs()
{
    // Nested scripts unwind correctly only when they are destroyed in reverse order.
    SetDialogHook(previous_);
}

TScriptedDialogs &TScriptedDialogs::Reply(TModalResult result)
{
    TDialogAnswer a;
    a.Result = result;
    // The flag marks an answer meant for a message box.
    queue_.push_back({true, a});
    return *this;
}

TScriptedDialogs &TScriptedDialogs::Choose(const std::string &file, int filterIndex)
{
    TDialogAnswer a;
    a.Result = mrOk;
    a.Files = {file};
    a.FilterIndex = filterIndex;
    queue_.push_back({false, a});
    return *this;
}

TScriptedDialogs &TScriptedDialogs::ChooseFiles(const std::vector<std::string> &files)
{
    TDialogAnswer a;
    a.Result = mrOk;
    a.Files = files;
    queue_.push_back({false, a});
    return *this;
}

TScriptedDialogs &TScriptedDialogs::ChooseColor(TColor color)
{
    TDialogAnswer a;
    a.Result = mrOk;
    a.Color = color;
    queue_.push_back({false, a});
    return *this;
}

TScriptedDialogs &TScriptedDialogs::Cancel()
{
    queue_.push_back({false, TDialogAnswer{}});
    return *this;
}

TDialogAnswer TScriptedDialogs::Answer(const TDialogRequest &request)
{
    Requests.push_back(request);
    const bool message = request.Kind == dkMessage;
    // Only the front entry is examined. An answer of the other kind stays queued and blocks the
    // later answers until a request of its own kind arrives.
    if (!queue_.empty() && queue_.front().message == message) {
        TDialogAnswer a = queue_.front().answer;
        queue_.pop_front();
        return a;
    }
    // With no matching answer, the request counts as unanswered and is answered as if closed: a
    // message gets closeResult, any other dialog gets mrCancel.
    ++Unanswered;
    TDialogAnswer a;
    a.Result = message ? closeResult(request.Buttons) : mrCancel;
    return a;
}
