#include "editor/main_window.h"

#include <filesystem>
#include <functional>
#include <memory>

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QUrl>

#include "about/about.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/ini_file.h"
#include "tools/file_names.h"
#include "tools/qt_text.h"
#include "window_tools/messages.h"
#include "window_tools/window_setup.h"

const char *const TfrmMain::kHelpPage = "https://www.pellix.example/help/skin-editor";
const char *const TfrmMain::kHelpPageSecond = "https://www.brevatone.example/help/skin-editor";
const char *const TfrmMain::kCaption = "Skin Editor v" PELLIX_VERSION " for Brevatone and Pellix - Quandrel\xC2\xAE";
const char *const TfrmMain::kSaveQuestion = "The skin has been changed.\nDo you want to Save it?";
const char *const TfrmMain::kProjectSaveQuestion = "Save changes to the project?";

// ---------------------------------------------------------------------------
// Start-up values

TfrmMain::TStartup TfrmMain::TStartup::FromCommandLine(int argc, char *const argv[])
{
    TStartup s;
    s.ProgramPath = SelfExecutable();
    for (int i = 1; i < argc; ++i)
        s.Arguments.emplace_back(argv[i]);
    return s;
}

std::string TfrmMain::SettingsFileName() const { return ChangeFileExt(startup_.ProgramPath, "ini"); }

std::string TfrmMain::CatalogueFileName() const { return FileBeside(startup_.ProgramPath, "tarvik.lst"); }

std::string TfrmMain::CatalogueFileName2() const { return FileBeside(startup_.ProgramPath, "tarvik.lst2"); }

QString TfrmMain::CaptionFor(const std::string &path)
{
    if (path.empty())
        return qs(kCaption);
    return qs(kCaption) + QStringLiteral(" [") + QFileInfo(qs(path)).fileName() + QStringLiteral("]");
}

// ---------------------------------------------------------------------------
// Creation

TfrmMain::TfrmMain(const TStartup &startup, QWidget *parent) : QMainWindow(parent), startup_(startup)
{
    setObjectName(QStringLiteral("frmMain"));
    resize(1200, 600);
    setMinimumSize(1100, 400);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    setAcceptDrops(true);
    // The window sees every key before the focused control.
    qApp->installEventFilter(this);

    createControls();
    setupFileCommands();
    setupCatalogue();
    setupPaint();
    setupLayout();
    setupItemList();
    setupEditors();
    setupLed();
    setupMouse();
    setupItemCommands();
    setupProject();
    setupPackage();
    // Abort in the error report ends the program: unsaved changes get the
    // questions of closing first, and Cancel goes back to the program.
    SetAbortHook([this] {
        bool canClose = true;
        FormCloseQuery(canClose);
        return canClose;
    });

    Guarded([this] { FormCreate(); });
    tmrTimer->start();
}

TfrmMain::~TfrmMain()
{
    // The settings are written when the window is hidden, also when the
    // program ends with the window still shown.
    if (isVisible())
        hide();
    qApp->removeEventFilter(this);
    SetAbortHook(nullptr);
    Guarded([this] { FormDestroy(); });
    delete dlgOpen;
    delete dlgSave;
    delete dlgOpenPicture;
    delete dlgProjectOpen;
    delete dlgProjectSave;
    delete dlgColor;
}

void TfrmMain::FormCreate()
{
    OSInit(this);
    setWindowTitle(qs(kCaption));
    Modified = false;
    ProjectList.Clear();
    ProjectList.Add("*.Skin");
    MarkProjectSaved();
    ReadCatalogueFile();
    scbMainResize();
    if (chlMain->count() > 0) {
        chlMain->setCurrentRow(0);
        chlMainClick();
    }
    Drawing = false;
    Panning = false;
    KeyState = 0;
}

// ---------------------------------------------------------------------------
// Showing, hiding, closing, destruction

void TfrmMain::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TfrmMain::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (!event->spontaneous())
        FormHide();
}

void TfrmMain::closeEvent(QCloseEvent *event)
{
    bool canClose = true;
    if (!Guarded([&] { FormCloseQuery(canClose); }))
        canClose = false;
    if (canClose)
        event->accept();
    else
        event->ignore();
}

void TfrmMain::FormShow()
{
    std::unique_ptr<TIniFile> ini;
    Guarded([&] { ini = std::make_unique<TIniFile>(SettingsFileName()); });
    if (ini) {
        // A last skin that cannot be opened is reported, and the rest of the
        // settings are still read, so that they are not lost at the end.
        const std::string last = ini->ReadString("Main", "FileName", "");
        if (!last.empty())
            Guarded([&] { Open(last); });
        const int dot = ini->ReadInteger("Main", "Dot", cmbDot->currentIndex());
        if (dot >= 0 && dot < cmbDot->count())
            cmbDot->setCurrentIndex(dot);
        StoredGlobalLed = {ini->ReadInteger("Store", "LEDGX", 50), ini->ReadInteger("Store", "LEDGY", 50),
                           ini->ReadInteger("Store", "LEDGW", 10), ini->ReadInteger("Store", "LEDGH", 10)};
        StoredItemLed = {ini->ReadInteger("Store", "LEDIX", 50), ini->ReadInteger("Store", "LEDIY", 50),
                         ini->ReadInteger("Store", "LEDIW", 10), ini->ReadInteger("Store", "LEDIH", 10)};
        StoredColor1 = ini->ReadInteger("Store", "LEDC1", ControlColor(pnlLEDColor1));
        StoredColor2 = ini->ReadInteger("Store", "LEDC2", ControlColor(pnlLEDColor2));
        actPreviewText->SetChecked(ini->ReadBool("Main", "PreviewText", true));
    }
    // A name relative to the folder the program was started in is made
    // full, so that the settings remember a path that the next start finds.
    // On POSIX systems std::filesystem keeps the name's bytes as they are.
    if (!startup_.Arguments.empty())
        OpenByType(std::filesystem::absolute(startup_.Arguments.front()).lexically_normal().string());
}

void TfrmMain::FormHide()
{
    // Written once, as a whole: a failure (a full disk, a read-only folder)
    // leaves the previous settings as they were and is reported.
    Guarded([this] {
        TMemIniFile ini(SettingsFileName());
        ini.WriteString("Main", "FileName", FileName);
        ini.WriteInteger("Main", "Dot", cmbDot->currentIndex());
        ini.WriteInteger("Store", "LEDGX", StoredGlobalLed.X);
        ini.WriteInteger("Store", "LEDGY", StoredGlobalLed.Y);
        ini.WriteInteger("Store", "LEDGW", StoredGlobalLed.W);
        ini.WriteInteger("Store", "LEDGH", StoredGlobalLed.H);
        ini.WriteInteger("Store", "LEDIX", StoredItemLed.X);
        ini.WriteInteger("Store", "LEDIY", StoredItemLed.Y);
        ini.WriteInteger("Store", "LEDIW", StoredItemLed.W);
        ini.WriteInteger("Store", "LEDIH", StoredItemLed.H);
        ini.WriteInteger("Store", "LEDC1", StoredColor1);
        ini.WriteInteger("Store", "LEDC2", StoredColor2);
        ini.WriteBool("Main", "PreviewText", actPreviewText->Checked());
        ini.UpdateFile();
    });
}

void TfrmMain::FormCloseQuery(bool &CanClose)
{
    // The skin first, then the project: Cancel in either keeps the window.
    CanClose = AskSaveChanges() && AskSaveProject();
}

void TfrmMain::FormDestroy()
{
    RemoveAll();
    ProjectList.Clear();
}

void TfrmMain::FormActivate() {}

namespace {

// Asks QUESTION while CHANGED says there are changes; Yes runs SAVE. True
// when the asking command may go on.
bool askToSave(const char *question, const std::function<void()> &save, const std::function<bool()> &changed)
{
    if (!changed())
        return true;
    switch (MessageDlg(question, mtConfirmation, {mbYes, mbNo, mbCancel}, 0)) {
    case mrYes:
        // A save that was cancelled or failed keeps the changes: the asking
        // command must not discard them.
        save();
        return !changed();
    case mrNo:
        return true;
    default:
        return false;
    }
}

} // namespace

bool TfrmMain::AskSaveChanges()
{
    return askToSave(kSaveQuestion, [this] { actSaveExecute(); }, [this] { return Modified; });
}

bool TfrmMain::AskSaveProject()
{
    return askToSave(kProjectSaveQuestion, [this] { actProjectSaveExecute(); }, [this] { return ProjectModified(); });
}

// ---------------------------------------------------------------------------
// Timer, keys and drops

void TfrmMain::tmrTimerTimer()
{
    const int x = scbMain->horizontalScrollBar()->value();
    const int y = scbMain->verticalScrollBar()->value();
    if (x != lastScrollX_ || y != lastScrollY_) {
        lastScrollX_ = x;
        lastScrollY_ = y;
        // Setting other bounds first makes the canvas lay out and repaint
        // even when the picture's bounds did not change.
        pnbMain->setGeometry(geometry());
        pnbMain->setGeometry(imgMain->geometry());
    }

    if (NeedRepaint) {
        NeedRepaint = false;
        // The canvas draws the picture under its overlay, and the picture
        // control under it draws nothing: one repaint of the area they share
        // paints the picture and the overlay once.
        imgMain->parentWidget()->repaint(imgMain->geometry() | pnbMain->geometry());
    }

    const int i = lsbProject->currentRow();
    const bool mainSkin = ProjectList.Count() >= 1 && ProjectList[0] != "*.Skin";
    actProjectSave->SetEnabled(mainSkin);
    actProjectRemove->SetEnabled(i > 0 || (i == 0 && mainSkin));
    actProjectClear->SetEnabled(actProjectSave->Enabled() || ProjectList.Count() > 1);
    actProjectUp->SetEnabled(i > 1);
    actProjectDown->SetEnabled(i > 0 && i < lsbProject->count() - 1);
    actProjectZuzez->SetEnabled(actProjectSave->Enabled());
    actProjectEdit->SetEnabled(i > 0 || (i == 0 && mainSkin));
}

bool TfrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Events of controls that have no signal for them.
    switch (event->type()) {
    case QEvent::Resize:
        // The scroll box lays out its view only after this event has passed
        // the filter: the picture is laid out for the new size just after.
        if (watched == scbMain && !layoutPending_) {
            layoutPending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    layoutPending_ = false;
                    Guarded([this] { scbMainResize(); });
                },
                Qt::QueuedConnection);
        }
        return false;
    case QEvent::MouseButtonRelease: {
        // A click: the left button released over the control.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *control = qobject_cast<QWidget *>(watched);
        if (!control || mouse->button() != Qt::LeftButton || !control->rect().contains(mouse->position().toPoint()))
            return false;
        if (watched == pnlLEDColor1 || watched == pnlLEDColor2)
            Guarded([&] { pnlLEDColor1Click(static_cast<QWidget *>(watched)); });
        else if (watched == lblScreen)
            Guarded([this] { lblScreenClick(); });
        return false;
    }
    case QEvent::Enter:
        if (watched == lblScreen)
            Guarded([this] { lblScreenMouseEnter(); });
        return false;
    case QEvent::Leave:
        if (watched == lblScreen)
            Guarded([this] { lblScreenMouseLeave(); });
        return false;
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        break;
    default:
        return false;
    }
    // Each key is seen once: at the control that has the focus, or at the
    // window itself when none has.
    auto *widget = qobject_cast<QWidget *>(watched);
    QWidget *focus = QApplication::focusWidget();
    if (!widget || widget->window() != this || (focus ? widget != focus : widget != this))
        return false;
    return PreviewKey(static_cast<QKeyEvent *>(event));
}

void TfrmMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfrmMain::dropEvent(QDropEvent *event)
{
    std::vector<std::string> files;
    // The path's bytes come from its percent-encoded form: decoding to a
    // QString would replace bytes that are not UTF-8.
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            files.push_back(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString());
    if (files.empty())
        return;
    event->acceptProposedAction();
    Guarded([&] { FormDropFiles(files); });
}

// ---------------------------------------------------------------------------
// Help and About

void TfrmMain::actHelpExecute()
{
    OpenURLOrTell(Language == langPersian ? kHelpPageSecond : kHelpPage);
}

void TfrmMain::actAboutExecute()
{
    About(PELLIX_VERSION, "2022");
}
