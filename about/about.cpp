/*
 * Builds the borderless About window that also serves as the start-up splash, and opens web and
 * mail addresses through a replaceable opener. The background and close mark are painted in code.
 * The window shape comes from AboutWindowShape and is applied on every show. One event filter on
 * the background and the info labels sends presses, moves and releases to the drag handlers, and
 * sends releases on a link label to OpenURLOrTell. CreateAbout fills in the texts and shifts the
 * layout. About then runs the window modally, while Intro shows it with the loading lines and
 * starts the 2500 ms timer, whose handler closes the window and releases it.
 */
#include "about/about.h"

#include <cmath>

#include <QApplication>
#include <QDesktopServices>
#include <QIcon>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QScreen>
#include <QTimer>
#include <QUrl>

#include "platform/actions.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/shortcuts.h"
#include "tools/qt_text.h"
#include "window_tools/controls.h"

TLanguage Language = langEnglish;

const char *const kWebSite = "https://www.pellix.example/";
const char *const kWebSite2 = "https://www.brevatone.example/";
const char *const kSupportMail = "support@pellix.example";

namespace {


// A function-local static, so it is built on first use; it stays empty, leaving OpenURL to the
// desktop services, until SetUrlOpener installs one.
TUrlOpener &urlOpener()
{
    static TUrlOpener opener;
    return opener;
}

// The address a link label shows: the web address without its scheme and
// final "/".
QString shownAddress(const char *url)
{
    QString s = QString::fromUtf8(url);
    s.remove(QStringLiteral("https://"));
    if (s.endsWith(QLatin1Char('/')))
        s.chop(1);
    return s;
}

void setFontColor(QLabel *label, TColor color)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, ColorToQColor(color));
    label->setPalette(p);
}

// Widens LABEL to its text when the text would be cut, keeping the edge
// (or the middle) that its alignment holds; never narrows it.
void fitText(QLabel *label)
{
    // The size hint depends on the label's font and text, so call this only after both are set.
    const int missing = label->sizeHint().width() - label->width();
    if (missing <= 0)
        return;
    // A right-aligned label keeps its right edge. With x 315, width 125 and a hint of 145, missing
    // is 20, so the label becomes 295..440. A centred label moves left by 10 instead, and a
    // left-aligned one grows only to the right.
    int left = label->x();
    if (label->alignment() & Qt::AlignRight)
        left -= missing;
    else if (label->alignment() & Qt::AlignHCenter)
        left -= missing / 2;
    label->setGeometry(left, label->y(), label->width() + missing, label->height());
}

// Whether the pixel (x, y) lies in the ellipse inscribed in the rectangle
// from (left, top) to (right, bottom), right and bottom exclusive.
bool inEllipse(int x, int y, int left, int top, int right, int bottom)
{
    const double rx = (right - left) / 2.0;
    const double ry = (bottom - top) / 2.0;
    if (rx <= 0 || ry <= 0)
        return false;
    // The pixel's centre (x + 0.5) is tested. For the 250 x 250 box, rx is 125, and pixel (0, 125)
    // gives dx -0.996 and dy 0.004, so it lies inside.
    const double dx = (x + 0.5 - (left + rx)) / rx;
    const double dy = (y + 0.5 - (top + ry)) / ry;
    return dx * dx + dy * dy <= 1.0;
}

bool inRect(int x, int y, int left, int top, int right, int bottom)
{
    return x >= left && x < right && y >= top && y < bottom;
}

} // namespace

bool OpenURL(const std::string &URL)
{
    const QUrl url(qs(URL));
    if (urlOpener())
        return urlOpener()(url);
    return QDesktopServices::openUrl(url);
}

bool OpenURLOrTell(const std::string &URL)
{
    if (OpenURL(URL))
        return true;
    MessageBox("", "This address could not be opened:\n\n" + URL + "\n\nCopy it from here to open it yourself.",
               mtWarning, {mbOK});
    return false;
}

TUrlOpener SetUrlOpener(TUrlOpener opener)
{
    TUrlOpener previous = std::move(urlOpener());
    urlOpener() = std::move(opener);
    return previous;
}

QRegion AboutWindowShape(int W, int H)
{
    // For the 500 x 250 window, R is 31. The left circle covers x 0..249, the band runs from x 125
    // to 469, and a strip x 469..498, y 31..218 joins the two corner ellipses of diameter 62.
    const int R = H / 8;
    const auto visible = [&](int x, int y) {
        return inEllipse(x, y, 0, 0, H, H) || inRect(x, y, H / 2, 0, W - R, H - 1) ||
               inRect(x, y, W - R, R, W - 1, H - R) || inEllipse(x, y, W - 2 * R, 0, W, 2 * R) ||
               inEllipse(x, y, W - 2 * R, H - 2 * R, W, H);
    };
    QRegion region;
    // Each row is split into runs of visible pixels, and each run becomes one rectangle one pixel
    // high. That makes W x H tests, 125,000 for the default size, on every show.
    for (int y = 0; y < H; ++y) {
        int x = 0;
        while (x < W) {
            while (x < W && !visible(x, y))
                ++x;
            const int start = x;
            while (x < W && visible(x, y))
                ++x;
            // A row that ends on hidden pixels leaves an empty run, which is skipped.
            if (x > start)
                region += QRect(start, y, x - start, 1);
        }
    }
    return region;
}

QImage AboutBackground()
{
    QImage image(500, 250, QImage::Format_ARGB32_Premultiplied);
    // The image is never filled first; the gradient below paints over every pixel.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Light on the right, where the black texts stand; deep blue at the
    // left, under the white loading lines.
    QLinearGradient ground(0, 0, 500, 0);
    ground.setColorAt(0.0, QColor(0x14, 0x2b, 0x4f));
    ground.setColorAt(0.38, QColor(0x2f, 0x5d, 0x9a));
    ground.setColorAt(0.52, QColor(0xdf, 0xe8, 0xf3));
    ground.setColorAt(1.0, QColor(0xf7, 0xf9, 0xfc));
    p.fillRect(image.rect(), ground);

    // A small control panel: a knob, a row of pads and their LEDs.
    QRadialGradient knob(QPointF(92, 92), 46, QPointF(78, 76));
    knob.setColorAt(0.0, QColor(0xf0, 0xf0, 0xf0));
    knob.setColorAt(1.0, QColor(0x55, 0x5f, 0x6d));
    p.setPen(QPen(QColor(0x0b, 0x18, 0x2d), 2));
    p.setBrush(knob);
    p.drawEllipse(QPointF(92, 92), 44, 44);
    p.setPen(QPen(QColor(0x0b, 0x18, 0x2d), 4, Qt::SolidLine, Qt::RoundCap));
    // A pointer of length 30 at -0.9 radians. Screen y grows downward, so it points up and to the
    // right and ends near (110.6, 68.5).
    p.drawLine(QPointF(92, 92), QPointF(92 + 30 * std::cos(-0.9), 92 + 30 * std::sin(-0.9)));

    const QColor leds[] = {QColor(0xff, 0x3b, 0x30), QColor(0x34, 0xc7, 0x59), QColor(0xff, 0xcc, 0x00),
                           QColor(0x34, 0xc7, 0x59)};
    for (int i = 0; i < 4; ++i) {
        // Four pads 18 wide with gaps of 4, at x 150, 172, 194 and 216, each with its LED dot of
        // radius 3 at its centre.
        const QRectF pad(150 + i * 22, 60, 18, 18);
        p.setPen(QPen(QColor(0x0b, 0x18, 0x2d), 1));
        p.setBrush(QColor(0x3d, 0x4a, 0x5c));
        p.drawRoundedRect(pad, 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(leds[i]);
        p.drawEllipse(pad.center(), 3, 3);
    }

    // A soft wave that joins the two halves.
    QPainterPath wave;
    wave.moveTo(180, 250);
    wave.cubicTo(240, 170, 300, 230, 500, 150);
    wave.lineTo(500, 250);
    wave.closeSubpath();
    p.setPen(Qt::NoPen);
    // Alpha 40 of 255, so the wave only tints whatever lies under it.
    p.setBrush(QColor(0x2f, 0x5d, 0x9a, 40));
    p.drawPath(wave);
    return image;
}

QImage AboutCloseMark()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new ARGB image holds undefined bytes, so the corners outside the disc must be cleared to
    // transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x55, 0x5f, 0x6d));
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(5, 5), QPointF(11, 11));
    p.drawLine(QPointF(11, 5), QPointF(5, 11));
    return image;
}

// ---------------------------------------------------------------------------

TfrmAbout::TfrmAbout(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // About 0.88 opacity.
    setWindowOpacity(225 / 255.0);
    setFixedSize(500, 250);

    imgBackground = new TImage(this);
    imgBackground->setObjectName(QStringLiteral("imgBackground"));
    imgBackground->Stretch = true;
    imgBackground->setGeometry(0, 0, 500, 250);
    imgBackground->SetPicture(AboutBackground());

    QFont loading1 = font();
    loading1.setPixelSize(29);
    lblLoading1 = addLabel("lblLoading1", 84, 166, 129, 40, "Loading ...", Qt::AlignHCenter | Qt::AlignTop, clWhite);
    lblLoading1->setFont(loading1);
    // fitText comes after setFont because the width it needs is measured with the larger font.
    fitText(lblLoading1);
    QFont loading2 = font();
    loading2.setPixelSize(19);
    lblLoading2 = addLabel("lblLoading2", 85, 201, 94, 25, "please wait", Qt::AlignHCenter | Qt::AlignTop, clWhite);
    lblLoading2->setFont(loading2);
    fitText(lblLoading2);

    imgClose = new TImage(this);
    imgClose->setObjectName(QStringLiteral("imgClose"));
    imgClose->SetPicture(AboutCloseMark());
    imgClose->setGeometry(466, 18, 16, 16);
    imgClose->setCursor(Qt::PointingHandCursor);
    imgClose->OnClick = [this] { imgCloseClick(); };

    lblAppTitle = addLabel("lblAppTitle", 232, 29, 208, 27, "App Title", Qt::AlignRight | Qt::AlignBottom, clBlack);
    QFont title = font();
    title.setPixelSize(24);
    lblAppTitle->setFont(title);

    lblVersion = addLabel("lblVersion", 240, 60, 200, 16, "Version", Qt::AlignRight | Qt::AlignTop, clBlack);
    QFont bold = font();
    bold.setBold(true);
    lblVersion->setFont(bold);
    SetControlTag(lblVersion, 1);

    imgAppIcon = new TImage(this);
    imgAppIcon->setObjectName(QStringLiteral("imgAppIcon"));
    imgAppIcon->Stretch = true;
    imgAppIcon->setGeometry(445, 64, 48, 48);

    lblCopyright = addLabel("lblCopyright", 242, 100, 200, 16, "Copyright", Qt::AlignRight | Qt::AlignTop, clBlack);
    SetControlTag(lblCopyright, 1);
    lbl2 = addLabel("lbl2", 315, 210, 125, 16, "Made by Quandrel", Qt::AlignRight | Qt::AlignTop, clNavy);
    SetControlTag(lbl2, 1);
    fitText(lbl2);

    // addLabel takes a C string, so the QString address is set afterwards, before fitText measures
    // it.
    const auto link = [this](const char *name, int top, const QString &text) {
        QLabel *label = addLabel(name, 315, top, 125, 16, "", Qt::AlignRight | Qt::AlignTop, clNavy);
        label->setText(text);
        fitText(label);
        label->setCursor(Qt::PointingHandCursor);
        SetControlTag(label, 1);
        return label;
    };
    lblBrowse1 = link("lblBrowse1", 170, shownAddress(kWebSite));
    // Sits above lblBrowse1 and is shown only while Language is langPersian; FormShow decides this
    // on every show.
    lblBrowse2 = link("lblBrowse2", 150, shownAddress(kWebSite2));
    lblMail = link("lblMail", 190, QString::fromUtf8(kSupportMail));

    lblOS = addLabel("lblOS", 240, 80, 200, 16, "Platform", Qt::AlignRight | Qt::AlignTop, clBlack);
    SetControlTag(lblOS, 1);

    tmrClose = new QTimer(this);
    tmrClose->setObjectName(QStringLiteral("tmrClose"));
    // Only Intro starts this timer; About stops it after exec.
    tmrClose->setInterval(2500);
    connect(tmrClose, &QTimer::timeout, this, [this] { Guarded([this] { tmrCloseTimer(); }); });

    ActionList1 = new TActionList(this, QStringLiteral("ActionList1"));
    actClose = new TAction(ActionList1, QStringLiteral("actClose"));
    actClose->SetCaption("X");
    actClose->SetHint("Close");
    actClose->SetShortCut(VK_ESCAPE);
    // Esc reaches this action, and so does the close mark through imgCloseClick.
    actClose->OnExecute = [this] { actCloseExecute(); };

    // The close mark and the loading lines are not watched, so pressing them never starts a drag.
    for (QWidget *w : std::initializer_list<QWidget *>{imgBackground, lblAppTitle, lblVersion, imgAppIcon, lblCopyright,
                                                       lbl2, lblBrowse1, lblBrowse2, lblMail, lblOS})
        w->installEventFilter(this);

    // Placed in the middle of the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
}

QLabel *TfrmAbout::addLabel(const char *name, int left, int top, int width, int height, const char *text,
                            Qt::Alignment alignment, TColor color)
{
    // Parented to the dialog, which deletes the label with itself.
    auto *label = new QLabel(QString::fromUtf8(text), this);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(left, top, width, height);
    label->setAlignment(alignment);
    setFontColor(label, color);
    return label;
}

void TfrmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base class so the window is already shown when FormShow sets the mask.
    Guarded([this] { FormShow(); });
}

void TfrmAbout::FormShow()
{
    lblBrowse2->setVisible(Language == langPersian);
    // Clears any drag left over from a press whose release never arrived while the window was
    // hidden.
    dragging_ = false;
    dragX_ = 0;
    dragY_ = 0;

    const QIcon icon = QApplication::windowIcon();
    const QList<QSize> sizes = icon.availableSizes();
    // Takes the last size the icon lists; an icon without sizes gives an empty picture.
    imgAppIcon->SetPicture(sizes.isEmpty() ? QImage() : icon.pixmap(sizes.last()).toImage());
    lblAppTitle->setText(QApplication::applicationDisplayName());
    // The window has no frame, but task bars and window lists show its title.
    setWindowTitle(QApplication::applicationDisplayName());
    // Rebuilt from the current size, so the shape follows any resize made before showing.
    setMask(AboutWindowShape(width(), height()));
}

bool TfrmAbout::eventFilter(QObject *watched, QEvent *event)
{
    auto *label = qobject_cast<QLabel *>(watched);
    // Only these three labels react to clicks and hover; the other watched widgets only drag the
    // window.
    const bool isLink = watched == lblBrowse1 || watched == lblBrowse2 || watched == lblMail;
    switch (event->type()) {
    // The second press of a double click comes as a double click alone.
    case QEvent::MouseButtonPress:
    // A double click arrives as this event alone, so it must also start a drag; without it the
    // second press would go unhandled.
    case QEvent::MouseButtonDblClick:
        Guarded([&] { imgBackgroundMouseDown(static_cast<QMouseEvent *>(event)); });
        break;
    case QEvent::MouseMove:
        Guarded([&] { imgBackgroundMouseMove(static_cast<QMouseEvent *>(event)); });
        break;
    case QEvent::MouseButtonRelease: {
        Guarded([&] { imgBackgroundMouseUp(static_cast<QMouseEvent *>(event)); });
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The release is delivered to the widget that got the press, so the link opens only when
        // pressed and released on the same label, with the cursor still inside it.
        if (isLink && label->rect().contains(mouse->position().toPoint())) {
            Guarded([&] {
                if (watched == lblBrowse1)
                    lblBrowse1Click();
                else if (watched == lblBrowse2)
                    lblBrowse2Click();
                else
                    lblMailClick();
            });
        }
        break;
    }
    case QEvent::Enter:
        if (isLink)
            Guarded([&] { lblBrowse1MouseEnter(label); });
        break;
    case QEvent::Leave:
        if (isLink)
            Guarded([&] { lblBrowse1MouseLeave(label); });
        break;
    default:
        break;
    }
    // Every event goes on to the watched widget as well.
    return false;
}

void TfrmAbout::imgBackgroundMouseDown(QMouseEvent *event)
{
    // The position is local to the widget that was pressed; only offsets within that widget are
    // used later.
    dragging_ = true;
    const QPoint at = event->position().toPoint();
    dragX_ = at.x();
    dragY_ = at.y();
}

void TfrmAbout::imgBackgroundMouseMove(QMouseEvent *event)
{
    if (!dragging_)
        return;
    const QPoint at = event->position().toPoint();
    // Moving the window carries the pressed widget along with it, so the cursor returns to the
    // stored local point. Each move therefore adds only the new offset. A press at (10, 10) and a
    // move to (15, 12) shift the window by (5, 2).
    move(x() + (at.x() - dragX_), y() + (at.y() - dragY_));
}

void TfrmAbout::imgBackgroundMouseUp(QMouseEvent *)
{
    dragging_ = false;
}

void TfrmAbout::imgCloseClick()
{
    actClose->Execute();
}

void TfrmAbout::actCloseExecute()
{
    close();
}

void TfrmAbout::tmrCloseTimer()
{
    // Stopped first so no second timeout can arrive before the window is deleted.
    tmrClose->stop();
    close();
    // Deferred to the event loop, since this runs inside the timer's own signal.
    deleteLater();
}

void TfrmAbout::lblBrowse1Click()
{
    OpenURLOrTell(kWebSite);
}

void TfrmAbout::lblBrowse2Click()
{
    OpenURLOrTell(kWebSite2);
}

void TfrmAbout::lblMailClick()
{
    // The mailto: prefix makes the system hand the address to its mail program.
    OpenURLOrTell(std::string("mailto:") + kSupportMail);
}

void TfrmAbout::lblBrowse1MouseEnter(QLabel *Sender)
{
    setFontColor(Sender, clBlue);
    QFont f = Sender->font();
    f.setUnderline(true);
    Sender->setFont(f);
}

void TfrmAbout::lblBrowse1MouseLeave(QLabel *Sender)
{
    // Every style that the hover could have added is cleared, giving the plain link look again.
    setFontColor(Sender, clNavy);
    QFont f = Sender->font();
    f.setBold(false);
    f.setItalic(false);
    f.setUnderline(false);
    f.setStrikeOut(false);
    Sender->setFont(f);
}

// ---------------------------------------------------------------------------

std::string PlatformCaptionText()
{
#if defined(Q_OS_MACOS)
    return "for MacOS 64-bit";
#elif defined(Q_OS_WIN)
    return "for Windows 64-bit";
#else
    return "for Linux 64-bit";
#endif
}

TfrmAbout *CreateAbout(const std::string &Version, const std::string &Year)
{
    auto *form = new TfrmAbout;
    // The texts are set even when the lines are hidden.
    form->lblVersion->setVisible(!Version.empty());
    form->lblVersion->setText(QStringLiteral("version ") + qs(Version));
    form->lblCopyright->setVisible(!Year.empty());
    form->lblCopyright->setText(QStringLiteral("Copyright \u00A9 ") + qs(Year) + QStringLiteral(" Quandrel"));
    // From (466, 18) to (476, 8), still 16 x 16, ending at x 492.
    form->imgClose->move(form->imgClose->x() + 10, form->imgClose->y() - 10);
    form->imgAppIcon->hide();
    // With the icon hidden, these lines move 35 right into its space; lblAppTitle, for example,
    // becomes 267..475.
    for (QLabel *label : {form->lblAppTitle, form->lblOS, form->lblVersion, form->lblCopyright})
        label->move(label->x() + 35, label->y());
    form->lblOS->setText(QString::fromStdString(PlatformCaptionText()));
    // Every line but the title grows with its text.
    for (QLabel *label : {form->lblVersion, form->lblCopyright, form->lblOS})
        fitText(label);
    return form;
}

void About(const std::string &Version, const std::string &Year)
{
    TfrmAbout *form = CreateAbout(Version, Year);
    form->imgClose->show();
    form->lblLoading1->hide();
    form->lblLoading2->hide();
    // Blocks until the window closes through Esc or the close mark.
    form->exec();
    form->tmrClose->stop();
    // The window has no parent, so it is released here once control is back in the event loop.
    form->deleteLater();
}

void Intro(const std::string &Version, const std::string &Year)
{
    TfrmAbout *form = CreateAbout(Version, Year);
    form->imgClose->hide();
    form->lblLoading1->show();
    form->lblLoading2->show();
    form->show();
    // Paints at once, so the splash appears before the caller starts its slow loading.
    form->repaint();
    // After 2500 ms, tmrCloseTimer closes the window and releases it; nothing else holds it.
    form->tmrClose->start();
}
