#pragma once

#include <functional>
#include <string>

#include <QDialog>
#include <QImage>
#include <QRegion>

#include "platform/colors.h"
#include "window_tools/image.h"

class QLabel;
class QMouseEvent;
class QTimer;
class QUrl;
class TAction;
class TActionList;

// The About box: the borderless About window, the language in force, and
// the opening of web and mail addresses. Everything here runs on the GUI
// thread.

// Which of the maker's two web sites is in force.
enum TLanguage { langEnglish = 0, langPersian = 1 };

// The language in force: langEnglish from the start, never changed by the
// program. The About window shows its second web link, and the help command
// opens the second site's page, only for langPersian.
extern TLanguage Language;

// The addresses behind the About window's links.
extern const char *const kWebSite;
extern const char *const kWebSite2;
extern const char *const kSupportMail;

// Opens URL in the system's browser or mail program; True when that
// succeeded. Goes through the opener installed with SetUrlOpener when there
// is one.
bool OpenURL(const std::string &URL);
// Opens URL as OpenURL does; when that fails, tells the user in a message
// that shows the address as selectable text, so that it can be copied and
// opened by hand. Returns what OpenURL returned.
bool OpenURLOrTell(const std::string &URL);
// Installs OPENER in place of the system's programs (an empty one restores
// them) and returns the one installed before.
using TUrlOpener = std::function<bool(const QUrl &)>;
TUrlOpener SetUrlOpener(TUrlOpener opener);

// The visible part of a window of W x H pixels: a half circle as high as
// the window at the left, the right corners rounded with radius H / 8.
QRegion AboutWindowShape(int W, int H);
// Our own artwork: the 500 x 250 background and the 16 x 16 close mark.
QImage AboutBackground();
QImage AboutCloseMark();

// The About window: a borderless, slightly transparent window that stays on
// top and shows the program's title, version, copyright year and platform
// over its background, with links to the web site and the support mail. It
// is dragged with the mouse on the background or any of its texts, and
// closed with its close mark, Esc or (as a splash) its timer. The controls
// keep the names of the stored layout.
class TfrmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget *parent = nullptr);

    TImage *imgBackground;
    QLabel *lblLoading1;
    QLabel *lblLoading2;
    TImage *imgClose;
    QLabel *lblAppTitle;
    QLabel *lblVersion;
    TImage *imgAppIcon;
    QLabel *lblCopyright;
    QLabel *lbl2;
    QLabel *lblBrowse1;
    QLabel *lblBrowse2;
    QLabel *lblMail;
    QLabel *lblOS;
    QTimer *tmrClose;
    TActionList *ActionList1;
    TAction *actClose;

    void FormShow();
    void imgBackgroundMouseDown(QMouseEvent *event);
    void imgBackgroundMouseMove(QMouseEvent *event);
    void imgBackgroundMouseUp(QMouseEvent *event);
    void imgCloseClick();
    void actCloseExecute();
    // Closes the window and releases it once its pending events are handled.
    void tmrCloseTimer();
    void lblBrowse1Click();
    void lblBrowse2Click();
    void lblMailClick();
    // The hover look of the link label SENDER.
    void lblBrowse1MouseEnter(QLabel *Sender);
    void lblBrowse1MouseLeave(QLabel *Sender);

    bool Dragging() const { return dragging_; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *addLabel(const char *name, int left, int top, int width, int height, const char *text,
                     Qt::Alignment alignment, TColor color);

    bool dragging_ = false;
    int dragX_ = 0;
    int dragY_ = 0;
};

// The platform line of the About window: the system this build runs on
// ("for MacOS 64-bit" on macOS).
std::string PlatformCaptionText();

// Creates the About window, without owner and not yet shown, for Version
// (an empty one hides the version line) and Year (an empty one hides the
// copyright line).
TfrmAbout *CreateAbout(const std::string &Version, const std::string &Year);
// Shows the About window modally; it is released after it has closed.
void About(const std::string &Version, const std::string &Year);
// Shows the About window as a splash with the loading lines and without the
// close mark, and returns at once; the window closes and releases itself
// after 2500 ms.
void Intro(const std::string &Version, const std::string &Year);
