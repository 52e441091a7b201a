// The About window: its texts and places, the modal and splash modes, the
// links (answered by an opener of ours, never a browser), hover, dragging
// and the window shape.
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include "about/about.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "tests/about/url_recorder.h"
#include "window_tools/controls.h"

namespace {

// Runs ACT on the modal About window as soon as it is shown.
void whenShown(std::function<void(TfrmAbout *)> act)
{
    // A timer polls because About() blocks in its own modal loop, and only events run inside that
    // loop can reach the form. It checks every 5 ms until the active modal widget is a TfrmAbout.
    // It stops and schedules its own deletion before running ACT, so a closer that ends the loop
    // cannot make it fire again.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *form = qobject_cast<TfrmAbout *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(form);
        }
    });
    timer->start(5);
}

void sendMouse(QWidget *w, QEvent::Type type, QPoint at)
{
    // A move carries no button of its own, while a press or release names the left one. The held
    // buttons describe the state after the event, so nothing is held after a release.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    // The global position comes from mapToGlobal, so code that drags by global positions sees the
    // same offsets as the local ones.
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void click(QWidget *w)
{
    // Both events fall at (2, 2), inside any of the small widgets clicked here, so the pair counts
    // as a click on W.
    sendMouse(w, QEvent::MouseButtonPress, QPoint(2, 2));
    sendMouse(w, QEvent::MouseButtonRelease, QPoint(2, 2));
}

void releaseDeferred()
{
    // Deletes objects queued with deleteLater without entering an event loop, so a QPointer to a
    // released form turns null at once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Shows FORM without blocking.
TfrmAbout *openAbout(TfrmAbout *form)
{
    // show() returns at once, unlike About(), which blocks until the window closes; the test can
    // then send events to the form itself.
    form->show();
    return form;
}

TEST(AboutWindow, CreateAboutFillsAndPlacesTheLines)
{
    const struct
    {
        std::string version, year;
        bool versionShown, copyrightShown;
    } cases[] = {
        {"4.0.2", "2022", true, true},
        {"", "2022", false, true},
        {"4.0.2", "", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version + "/" + c.year);
        TfrmAbout *form = CreateAbout(c.version, c.year);
        EXPECT_EQ(form->size(), QSize(500, 250));
        EXPECT_EQ(!form->lblVersion->isHidden(), c.versionShown);
        EXPECT_EQ(!form->lblCopyright->isHidden(), c.copyrightShown);
        if (c.versionShown) {
            EXPECT_EQ(form->lblVersion->text().toStdString(), "version " + c.version);
        }
        if (c.copyrightShown) {
            EXPECT_EQ(form->lblCopyright->text().toStdString(), "Copyright \xC2\xA9 " + c.year + " Quandrel");
        }
#if defined(Q_OS_MACOS)
        EXPECT_EQ(form->lblOS->text().toStdString(), "for MacOS 64-bit");
#elif defined(Q_OS_LINUX)
        EXPECT_EQ(form->lblOS->text().toStdString(), "for Linux 64-bit");
#endif
        // Hidden lines keep their places; the others stay where they are.
        EXPECT_EQ(form->lblAppTitle->pos(), QPoint(267, 29));
        // Every line keeps the same position in all three cases, hidden or not, so hiding one
        // never shifts the others.
        EXPECT_EQ(form->lblVersion->pos(), QPoint(275, 60));
        EXPECT_EQ(form->lblOS->pos(), QPoint(275, 80));
        EXPECT_EQ(form->lblCopyright->pos(), QPoint(277, 100));
        EXPECT_EQ(form->lblBrowse1->pos(), QPoint(315, 170));
        EXPECT_EQ(form->imgClose->pos(), QPoint(476, 8));
        EXPECT_TRUE(form->imgAppIcon->isHidden());
        EXPECT_EQ(ControlTag(form->lblVersion), 1);
        EXPECT_EQ(ControlTag(form->lblAppTitle), 0);
        EXPECT_EQ(form->actClose->ShortCut(), 27);
        EXPECT_EQ(form->actClose->Hint(), "Close");
        // A window from CreateAbout does not start the close timer; only Intro starts it, as the
        // last test shows.
        EXPECT_FALSE(form->tmrClose->isActive());
        delete form;
    }
}

// The editor's About: modal, with the close mark, without loading lines or
// icon, with the application's title, and closed by Esc or the close mark.
TEST(AboutWindow, AboutIsModalAndClosedByEscOrTheCloseMark)
{
    // Each closer gets its own pass of the loop below, with a fresh About window.
    const std::vector<std::function<void(TfrmAbout *)>> closers = {
        [](TfrmAbout *form) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(form, &esc);
        },
        [](TfrmAbout *form) { click(form->imgClose); },
    };
    for (size_t i = 0; i < closers.size(); ++i) {
        SCOPED_TRACE(i);
        // A QPointer turns null when the form is deleted, which shows whether About releases its
        // window after it closes.
        QPointer<TfrmAbout> seen;
        bool loadingHidden = false, closeShown = false, iconHidden = false, secondLinkHidden = false;
        std::string title, windowTitle;
        // The state is read inside the modal loop, before the closer runs, because after About
        // returns the form may already be queued for deletion.
        whenShown([&](TfrmAbout *form) {
            seen = form;
            loadingHidden = form->lblLoading1->isHidden() && form->lblLoading2->isHidden();
            closeShown = form->imgClose->isVisible();
            iconHidden = form->imgAppIcon->isHidden();
            secondLinkHidden = form->lblBrowse2->isHidden();
            title = form->lblAppTitle->text().toStdString();
            windowTitle = form->windowTitle().toStdString();
            closers[i](form);
        });
        // Blocks until the closer ends the modal loop.
        About("4.0.2", "2022");
        // If the form was never seen, the checks below would only report defaults, so the test
        // stops here.
        ASSERT_FALSE(seen.isNull());
        EXPECT_TRUE(loadingHidden);
        EXPECT_TRUE(closeShown);
        EXPECT_TRUE(iconHidden);
        EXPECT_TRUE(secondLinkHidden);
        EXPECT_EQ(title, QApplication::applicationDisplayName().toStdString());
        // Window lists show the program's title, not the window's name.
        EXPECT_EQ(windowTitle, title);
        EXPECT_FALSE(windowTitle.empty());
        // The form is released with deleteLater; flushing the deferred deletions must leave the
        // pointer null.
        releaseDeferred();
        EXPECT_TRUE(seen.isNull());
    }
}

TEST(AboutWindow, SecondWebLinkOnlyForTheSecondLanguage)
{
    // Language is global state. EXPECT, not ASSERT, is used after the change, so a failure still
    // reaches the line that restores English for the tests that follow.
    ASSERT_EQ(Language, langEnglish);
    TfrmAbout *form = CreateAbout("4.0.2", "2022");
    // The second link is shown or hidden when the window is shown, so the window is hidden and
    // shown again after Language changes.
    form->show();
    EXPECT_TRUE(form->lblBrowse2->isHidden());
    form->hide();
    Language = langPersian;
    form->show();
    EXPECT_FALSE(form->lblBrowse2->isHidden());
    Language = langEnglish;
    delete form;
}

TEST(AboutWindow, LinksOpenTheirAddressesAndFailuresShowTheAddress)
{
    TfrmAbout *form = openAbout(CreateAbout("4.0.2", "2022"));
    // Listed in click order, and in the order the recorder is expected to hold them.
    const std::vector<std::string> addresses{kWebSite, kWebSite2, std::string("mailto:") + kSupportMail};
    {
        // The dialog script and the recorder cover only this block. The default recorder reports
        // success, so no dialog appears.
        TScriptedDialogs dialogs;
        UrlRecorder recorder;
        click(form->lblBrowse1);
        click(form->lblBrowse2);
        click(form->lblMail);
        EXPECT_EQ(recorder.urls, addresses);
        EXPECT_TRUE(dialogs.Requests.empty());
    }
    {
        // No browser or mail program: the user learns the address to copy.
        TScriptedDialogs dialogs;
        // false makes every open fail, so each click must still record its address and then raise
        // one warning.
        UrlRecorder recorder(false);
        click(form->lblBrowse1);
        click(form->lblBrowse2);
        click(form->lblMail);
        EXPECT_EQ(recorder.urls, addresses);
        ASSERT_EQ(dialogs.Requests.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(dialogs.Requests[i].DlgType, mtWarning);
            // The address must stand on a line of its own, between two line breaks, so the user
            // can copy it.
            EXPECT_NE(dialogs.Requests[i].Text.find("\n" + addresses[i] + "\n"), std::string::npos)
                << dialogs.Requests[i].Text;
        }
    }
    // A failed open leaves the window open.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->lblMail->text().toStdString(), kSupportMail);
    EXPECT_EQ(form->lblBrowse1->text().toStdString(), "www.pellix.example");
    delete form;
}

TEST(AboutWindow, HoverMarksTheLinkUnderTheMouse)
{
    TfrmAbout *form = CreateAbout("4.0.2", "2022");
    // On enter, each link turns to (0, 0, 255) and is underlined. On leave, it returns to (0, 0,
    // 128) without the underline.
    for (QLabel *link : {form->lblBrowse1, form->lblBrowse2, form->lblMail}) {
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(link, &enter);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_TRUE(link->font().underline());
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 128));
        EXPECT_FALSE(link->font().underline());
    }
    delete form;
}

TEST(AboutWindow, DraggingOnALabelMovesTheWindowAsOnTheBackground)
{
    TfrmAbout *form = openAbout(CreateAbout("4.0.2", "2022"));
    // A press at (10, 5) followed by a move to (30, 20) is a shift of (20, 15), so the window goes
    // from (100, 100) to (120, 115). After the release, a move must not shift it.
    for (QWidget *handle : std::initializer_list<QWidget *>{form->imgBackground, form->lblCopyright, form->lblMail}) {
        SCOPED_TRACE(handle->objectName().toStdString());
        form->move(100, 100);
        sendMouse(handle, QEvent::MouseButtonPress, QPoint(10, 5));
        EXPECT_TRUE(form->Dragging());
        sendMouse(handle, QEvent::MouseMove, QPoint(30, 20));
        EXPECT_EQ(form->pos(), QPoint(120, 115));
        sendMouse(handle, QEvent::MouseButtonRelease, QPoint(30, 20));
        EXPECT_FALSE(form->Dragging());
        sendMouse(handle, QEvent::MouseMove, QPoint(50, 50));
        EXPECT_EQ(form->pos(), QPoint(120, 115));
        EXPECT_EQ(form->size(), QSize(500, 250));
    }
    // The second press of a double click begins a drag as well.
    form->move(100, 100);
    sendMouse(form->lblAppTitle, QEvent::MouseButtonPress, QPoint(10, 5));
    sendMouse(form->lblAppTitle, QEvent::MouseButtonRelease, QPoint(10, 5));
    // The double-click event stands for the second press. The move to (4, 25) is a shift of (-6,
    // 20) from (10, 5), so the window goes to (94, 120).
    sendMouse(form->lblAppTitle, QEvent::MouseButtonDblClick, QPoint(10, 5));
    EXPECT_TRUE(form->Dragging());
    sendMouse(form->lblAppTitle, QEvent::MouseMove, QPoint(4, 25));
    EXPECT_EQ(form->pos(), QPoint(94, 120));
    sendMouse(form->lblAppTitle, QEvent::MouseButtonRelease, QPoint(4, 25));

    // A new showing forgets a drag that was never ended.
    sendMouse(form->imgBackground, QEvent::MouseButtonPress, QPoint(10, 5));
    // The press is never released; hiding and showing the window must end that drag.
    form->hide();
    form->show();
    EXPECT_FALSE(form->Dragging());
    delete form;
}

TEST(AboutWindow, ShapeHidesTheCornersOutsideTheHalfCircleAndTheRoundedRight)
{
    // The points fit a left half circle of radius 125 about (125, 125). For example, (40, 20) lies
    // about 135 px from that centre and is hidden, while (1, 125) lies 124 px from it and is
    // shown. Points near the right corners, such as (499, 0), fall outside the rounded right side.
    const QRegion shape = AboutWindowShape(500, 250);
    const struct
    {
        QPoint at;
        bool shown;
    } cases[] = {
        {{0, 0}, false},     {{0, 249}, false},   {{40, 20}, false},  {{125, 125}, true},
        {{1, 125}, true},    {{250, 0}, true},    {{250, 200}, true}, {{499, 0}, false},
        {{498, 248}, false}, {{480, 10}, true},   {{485, 125}, true}, {{470, 240}, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shape.contains(c.at), c.shown) << c.at.x() << "," << c.at.y();

    TfrmAbout *form = openAbout(CreateAbout("4.0.2", "2022"));
    // A shown window uses the same region as its mask.
    EXPECT_EQ(form->mask(), shape);
    delete form;
}

TEST(AboutWindow, IntroShowsTheLoadingLinesAndReleasesItselfByItsTimer)
{
    // Intro does not block. The splash is found as the visible TfrmAbout among the top-level
    // widgets.
    Intro("4.0.2", "2022");
    QPointer<TfrmAbout> splash;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *form = qobject_cast<TfrmAbout *>(w); form && form->isVisible())
            splash = form;
    ASSERT_FALSE(splash.isNull());
    EXPECT_FALSE(splash->isModal());
    EXPECT_TRUE(splash->lblLoading1->isVisible());
    EXPECT_EQ(splash->lblLoading1->text().toStdString(), "Loading ...");
    EXPECT_EQ(splash->lblLoading2->text().toStdString(), "please wait");
    EXPECT_FALSE(splash->imgClose->isVisible());
    EXPECT_TRUE(splash->tmrClose->isActive());
    EXPECT_EQ(splash->tmrClose->interval(), 2500);

    // Calls the timer's handler directly instead of waiting 2500 ms. The handler must hide the
    // window and release it by a deferred deletion.
    splash->tmrCloseTimer();
    EXPECT_FALSE(splash->isVisible());
    releaseDeferred();
    EXPECT_TRUE(splash.isNull());
}

} // namespace
