#include "window_tools/messages.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "platform/actions.h"
#include "platform/ini_file.h"
#include "tools/fields.h"
#include "tools/file_names.h"
#include "tools/qt_text.h"
#include "tools/strings.h"
#include "window_tools/controls.h"

namespace {

const char *const kMasterName = "english";
const char *const kTextSection = "Text";

// The open language file and whether it collects. Closing it at the end of
// the program writes a master file back; a failure then can only be told on
// standard error.
struct LanguageState
{
    std::unique_ptr<TMemIniFile> LangFile;
    bool LangCollect = false;

    void close()
    {
        if (LangFile && LangCollect)
            LangFile->UpdateFile();
        LangFile.reset();
        LangCollect = false;
    }

    ~LanguageState()
    {
        try {
            close();
        } catch (const std::exception &e) {
            std::fprintf(stderr, "The language file was not written: %s\n", e.what());
        }
    }
};

LanguageState &state()
{
    static LanguageState s;
    return s;
}

std::string str(const QString &s)
{
    return s.toStdString();
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The stored form of a text: carriage returns as "~", line feeds dropped.
std::string encode(const std::string &s)
{
    return StrSetDelete(StrSetReplace(s, TCharSet("\r"), "~"), TCharSet("\n"));
}

std::string decode(const std::string &s)
{
    return StrSetReplace(s, TCharSet("~"), "\r");
}

bool isMasterFile(const std::string &fileName)
{
    return toAsciiLower(ExtractFileNameExcludeExt(fileName)) == kMasterName;
}

bool fileExists(const std::string &fileName)
{
    return QFileInfo(qs(fileName)).isFile();
}

// FileName up to its last folder delimiter; empty when it has none.
std::string folderOf(const std::string &fileName)
{
    const size_t at = fileName.find_last_of("/\\");
    return at == std::string::npos ? std::string() : fileName.substr(0, at);
}

// Writes a new master file holding only its "Info" section.
void createMasterFile(const std::string &fileName)
{
    const std::string folder = folderOf(fileName);
    if (!folder.empty())
        std::filesystem::create_directories(std::filesystem::path(folder));
    TMemIniFile ini(fileName);
    ini.WriteString("Info", "Translator", "Quandrel");
    ini.UpdateFile();
}

// The section of a window: its name without the type prefix ("frmMain"
// gives "Main"), up to the first "_", trimmed.
std::string windowSection(const std::string &name)
{
    return StrWordExtract(name.size() > 3 ? name.substr(3) : std::string(), 1, TCharSet("_"), true);
}

// One walk of a control tree: the window section, whether texts are
// collected, and the controls left alone.
class Walk
{
public:
    Walk(TMemIniFile &ini, std::string section, bool collect, const std::vector<QWidget *> &exclude)
        : ini_(ini), section_(std::move(section)), collect_(collect), exclude_(exclude)
    {
    }

    void control(QWidget *w);

private:
    struct Resolved
    {
        std::string text;
        std::string hint;
    };

    Resolved language(const std::string &key, const std::string &text, const std::string &hint);
    void ownTexts(QWidget *w);
    void menuItem(QAction *item);
    bool excluded(const QWidget *w) const;

    TMemIniFile &ini_;
    std::string section_;
    bool collect_;
    const std::vector<QWidget *> &exclude_;
};

bool Walk::excluded(const QWidget *w) const
{
    for (const QWidget *e : exclude_)
        if (e == w)
            return true;
    return false;
}

// Looks up (and when collecting adds) the entry of one text with its hint,
// and splits the value at its first "|" into text and hint.
Walk::Resolved Walk::language(const std::string &key, const std::string &text, const std::string &hint)
{
    std::string value = text;
    const bool lookup = !trimBlanks(text).empty() && (text.size() > 1 || !hint.empty()) &&
                        text.substr(0, 4) != key.substr(0, 4) && (!collect_ || isAsciiLetter(text[0]));
    if (lookup) {
        if (!trimBlanks(hint).empty())
            value = text == hint ? text + "||" : text + "|" + hint;
        value = encode(value);
        if (ini_.ValueExists(section_, key))
            value = ini_.ReadString(section_, key, value);
        else if (collect_)
            ini_.WriteString(section_, key, value);
        value = decode(value);
    }
    Resolved r;
    r.text = StrWordExtract(value, 1, TCharSet("|"), false);
    r.hint = StrWordExtractToEnd(value, 2, TCharSet("|"), false);
    if (r.hint == "|")
        r.hint = r.text;
    else if (r.hint.empty())
        r.hint = hint;
    return r;
}

void Walk::control(QWidget *w)
{
    if (excluded(w))
        return;
    if (!LinkedAction(w) && w != MainForm())
        ownTexts(w);
    for (QObject *child : w->children()) {
        auto *cw = qobject_cast<QWidget *>(child);
        if (cw && !cw->isWindow() && !qobject_cast<TFrame *>(cw))
            control(cw);
    }
    for (QObject *component : w->children()) {
        if (auto *list = qobject_cast<TActionList *>(component)) {
            for (TAction *action : list->Actions()) {
                const Resolved r = language(str(action->objectName()), action->Caption(), action->Hint());
                action->SetCaption(r.text);
                action->SetHint(r.hint);
            }
        } else if (qobject_cast<QMenuBar *>(component) ||
                   (qobject_cast<QMenu *>(component) && !qobject_cast<QMenuBar *>(w))) {
            // The menus a menu bar owns are its sub-menus, walked from their items.
            for (QAction *item : static_cast<QWidget *>(component)->actions())
                menuItem(item);
        }
    }
}

// Translates the texts a control shows itself. Unnamed controls and Qt's own
// parts of a control (named "qt_...") have no entry of their own.
void Walk::ownTexts(QWidget *w)
{
    const std::string name = str(w->objectName());
    if (name.empty() || name.rfind("qt_", 0) == 0)
        return;
    auto itemKey = [&](int index) { return name + "." + std::to_string(index); };

    if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
        if (tree->editTriggers() != QAbstractItemView::NoEditTriggers)
            return;
        int index = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it, ++index)
            (*it)->setText(0, qs(language(itemKey(index), str((*it)->text(0)), {}).text));
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        if (combo->isEditable())
            return;
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, qs(language(itemKey(i), str(combo->itemText(i)), {}).text));
    } else if (auto *list = qobject_cast<QListWidget *>(w)) {
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setText(qs(language(itemKey(i), str(list->item(i)->text()), {}).text));
    } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            const Resolved r = language(itemKey(i), str(tabs->tabText(i)), str(tabs->tabToolTip(i)));
            tabs->setTabText(i, qs(r.text));
            tabs->setTabToolTip(i, qs(r.hint));
        }
    } else if (w->isWindow()) {
        const Resolved r = language(name, str(w->windowTitle()), str(w->toolTip()));
        w->setWindowTitle(qs(r.text));
        w->setToolTip(qs(r.hint));
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
        const Resolved r = language(name, str(group->title()), str(group->toolTip()));
        group->setTitle(qs(r.text));
        group->setToolTip(qs(r.hint));
    } else if ((qobject_cast<QLabel *>(w) && !qobject_cast<TStaticText *>(w)) || qobject_cast<QCheckBox *>(w) ||
               qobject_cast<QRadioButton *>(w)) {
        const Resolved r = language(name, str(w->property("text").toString()), str(w->toolTip()));
        w->setProperty("text", qs(r.text));
        w->setToolTip(qs(r.hint));
    }
    // A panel (a plain QFrame) shows no text of its own in Qt.
}

// A menu item's texts unless it is an action of an action list, which the
// list's own walk translates; its sub-items in any case.
void Walk::menuItem(QAction *item)
{
    if (!qobject_cast<TAction *>(item) && !item->isSeparator()) {
        QString name = item->objectName();
        if (name.isEmpty() && item->menu())
            name = item->menu()->objectName();
        const Resolved r = language(str(name), str(item->text()), str(item->statusTip()));
        item->setText(qs(r.text));
        item->setStatusTip(qs(r.hint));
    }
    if (QMenu *sub = item->menu())
        for (QAction *subItem : sub->actions())
            menuItem(subItem);
}

} // namespace

std::string MessageKey(const std::string &Text)
{
    std::string key;
    for (char c : Text)
        if (isAsciiLetter(c) && key.size() < 31)
            key += c;
    return key;
}

std::string Translate(const std::string &Text)
{
    LanguageState &s = state();
    std::string result = Text;
    if (!s.LangFile)
        return result;
    const std::string key = MessageKey(Text);
    const std::string encoded = encode(Text);
    // A message without letters has no entry: an empty key is never stored.
    if (!key.empty()) {
        if (s.LangFile->ValueExists(kTextSection, key))
            result = s.LangFile->ReadString(kTextSection, key, result);
        else if (s.LangCollect)
            s.LangFile->WriteString(kTextSection, key, encoded);
    }
    return decode(result);
}

void Translate(QWidget *Control, const std::vector<QWidget *> &Exclude, bool Save, const std::string &FileName)
{
    LanguageState &s = state();
    const bool master = isMasterFile(FileName);
    if (!fileExists(FileName) && master)
        createMasterFile(FileName);
    if (fileExists(FileName)) {
        // Closed first: when the same master file is opened again, it must
        // be read back with what was collected into it.
        s.close();
        s.LangFile = std::make_unique<TMemIniFile>(FileName);
        s.LangCollect = master;
    }
    if (!s.LangFile || !Control)
        return;
    Walk(*s.LangFile, windowSection(str(Control->objectName())), Save && s.LangCollect, Exclude).control(Control);
}

void Translate(QWidget *Control, bool Save, const std::string &FileName)
{
    Translate(Control, {}, Save, FileName);
}

void Translate(QWidget *Control, const std::string &FileName)
{
    Translate(Control, {}, true, FileName);
}

void CloseLanguageFile()
{
    state().close();
}

std::string LanguageFileName()
{
    const LanguageState &s = state();
    return s.LangFile ? s.LangFile->FileName() : std::string();
}

TModalResult MessageDlg(const std::string &Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int HelpCtx,
                        std::optional<TMsgDlgBtn> DefaultButton)
{
    return MessageBox(std::string(), Translate(Msg), DlgType, Buttons, HelpCtx, DefaultButton);
}

TModalResult MessageDlg(const std::string &Caption, const std::string &Msg, TMsgDlgType DlgType,
                        TMsgDlgButtons Buttons, int HelpCtx, std::optional<TMsgDlgBtn> DefaultButton)
{
    const std::string text = Translate(Msg);
    return MessageBox(Translate(Caption), text, DlgType, Buttons, HelpCtx, DefaultButton);
}

void MessageDlg(const std::string &Msg)
{
    MessageDlg(Msg, false);
}

void MessageDlg(const std::string &Msg, bool NoTranslate)
{
    MessageBox(std::string(), NoTranslate ? Msg : Translate(Msg), mtCustom, {mbOK}, 0);
}

void M(const std::string &Msg)
{
    MessageDlg(Msg, true);
}

bool FCodeDecode(const std::string &, int32_t, const std::vector<uint8_t> &, int64_t)
{
    return false;
}
