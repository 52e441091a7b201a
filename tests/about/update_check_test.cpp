// The update check against a small HTTP server of our own on 127.0.0.1,
// and its once-per-days rule in a settings file of a temporary folder.
#include <string>
#include <vector>

#include <QApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

#include "about/about.h"
#include "about/update_check.h"
#include "platform/dialogs.h"
#include "platform/ini_file.h"
#include "tests/about/url_recorder.h"

namespace {

// Every expected message text ends in these 61 blanks.
const std::string kBlanks(61, ' ');
const std::string kDownload = "https://www.pellix.example/download";

// Answers every GET with Status and Body and counts the requests. It runs
// on the test's thread, which must be in an event loop for it to answer.
class VersionServer : public QObject
{
public:
    VersionServer()
    {
        // Port 0 lets the system pick a free port; url() then reads the port that was chosen.
        server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        connect(&server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = server.nextPendingConnection()) {
                // Using the socket as the context drops this handler when the socket is deleted.
                // Data is gathered until the blank line that ends the headers, so a request split
                // across reads is answered only once.
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request += socket->readAll();
                    if (!request.contains("\r\n\r\n"))
                        return;
                    request.clear();
                    ++requests;
                    // Content-Length is taken from Body, and Connection: close goes with the
                    // disconnect below, so the client reads the whole body and sees the end.
                    socket->write("HTTP/1.1 " + Status + "\r\nContent-Type: text/plain\r\nContent-Length: " +
                                  QByteArray::number(Body.size()) + "\r\nConnection: close\r\n\r\n" + Body);
                    socket->disconnectFromHost();
                });
                // Each socket deletes itself once the client has gone, so the server keeps no
                // closed sockets.
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(server.serverPort()) + "/version.txt"; }

    QByteArray Status = "200 OK";
    QByteArray Body;
    int requests = 0;

private:
    QTcpServer server;
    QByteArray request;
};

// An address where nothing listens.
std::string unreachableUrl()
{
    // Listens on a port the system picks and closes it again, so a connection to that port is
    // normally refused.
    QTcpServer probe;
    probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return "http://127.0.0.1:" + std::to_string(port) + "/version.txt";
}

std::string question(const std::string &remote)
{
    // The remote text is inserted as it came, so a body of "4.0.2\n" puts its line break into the
    // message.
    return "\r\nA new version was found!\r\n\r\nCurrent Version: 4.0.2\r\nNew Version: " + remote +
           "\r\n\r\nDo you want to Update?\r\n" + kBlanks;
}
const std::string kLatest = "\r\nYou have the latest version.\r\n" + kBlanks;
const std::string kFailure = "\r\nCheck your internet connection and try again.\r\n" + kBlanks;

TEST(UpdateCheck, VersionsCompareByteByByteAndMustBeginWithADigit)
{
    const struct
    {
        const char *remote;
        bool newer;
    } cases[] = {
        {"4.0.3", true},   {"5", true},         {"4.0.2", false},         {"4.0.10", false},
        {"4.0.2\n", true}, {"", false},         {"<html>9</html>", false}, {"4.0.1", false},
        {"4.0", false},    {"4.0.\xC3", true},  {" 4.0.3", false},        {"40", true},
    };
    // The versions are compared byte by byte, not by number. "4.0.10" is not newer, because '1'
    // sorts below '2'. "40" is newer, because '0' sorts above '.'. "4.0.2\n" is newer, because it
    // extends an equal prefix, while "4.0" is a shorter prefix and is not newer. A leading blank
    // or tag fails the rule that a version must begin with a digit.
    for (const auto &c : cases)
        EXPECT_EQ(IsNewerVersion(c.remote, "4.0.2"), c.newer) << c.remote;
}

// Mode 2 on the GUI thread: every outcome is told, the server's text is
// taken whole, and only status 200 counts.
TEST(UpdateCheck, ModeTwoTellsEveryOutcome)
{
    // One server serves every case; its Status and Body are set again before each call.
    VersionServer server;
    const struct
    {
        QByteArray status, body;
        bool result;
        std::string message;
        TMsgDlgType type;
    } cases[] = {
        {"200 OK", "4.0.3", true, question("4.0.3"), mtInformation},
        {"200 OK", "5", true, question("5"), mtInformation},
        {"200 OK", "4.0.2\n", true, question("4.0.2\n"), mtInformation},
        {"200 OK", "4.0.2", false, kLatest, mtInformation},
        {"200 OK", "4.0.10", false, kLatest, mtInformation},
        {"200 OK", "", false, kLatest, mtInformation},
        {"200 OK", "<html><body>Not here</body></html>", false, kLatest, mtInformation},
        {"404 Not Found", "9.9.9", false, kFailure, mtError},
        {"500 Internal Server Error", "9.9.9", false, kFailure, mtError},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.toStdString() + " " + c.body.toStdString());
        server.Status = c.status;
        server.Body = c.body;
        TScriptedDialogs dialogs;
        UrlRecorder opened;
        // A question is answered No, so no page opens; a plain message is answered Ok.
        dialogs.Reply(c.result ? mrNo : mrOk);
        EXPECT_EQ(UpdateCheck("4.0.2", server.url(), kDownload, 2), c.result);
        ASSERT_EQ(dialogs.Requests.size(), 1u);
        EXPECT_EQ(dialogs.Requests[0].Text, c.message);
        EXPECT_EQ(dialogs.Requests[0].DlgType, c.type);
        EXPECT_EQ(dialogs.Requests[0].Buttons,
                  c.result ? TMsgDlgButtons({mbYes, mbNo}) : TMsgDlgButtons({mbOK}));
        EXPECT_TRUE(opened.urls.empty());
    }

    TScriptedDialogs dialogs;
    dialogs.Reply(mrOk);
    // In mode 2, a refused connection is reported with the same error text as a bad status.
    EXPECT_FALSE(UpdateCheck("4.0.2", unreachableUrl(), kDownload, 2));
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Text, kFailure);
    EXPECT_EQ(dialogs.Requests[0].DlgType, mtError);
}

TEST(UpdateCheck, LowerModesTellLessAndYesOpensTheDownloadPage)
{
    VersionServer server;
    server.Body = "4.0.3";
    {
        // Mode 0 never asks, but still finds the newer version.
        TScriptedDialogs dialogs;
        // In mode 0 the result still reports the newer version, though nothing is shown.
        EXPECT_TRUE(UpdateCheck("4.0.2", server.url(), kDownload, 0));
        EXPECT_TRUE(dialogs.Requests.empty());
    }
    {
        TScriptedDialogs dialogs;
        UrlRecorder opened;
        dialogs.Reply(mrYes);
        EXPECT_TRUE(UpdateCheck("4.0.2", server.url(), kDownload, 1));
        ASSERT_EQ(dialogs.Requests.size(), 1u);
        EXPECT_EQ(dialogs.Requests[0].Text, question("4.0.3"));
        EXPECT_EQ(opened.urls, std::vector<std::string>{kDownload});
    }
    {
        TScriptedDialogs dialogs;
        UrlRecorder opened;
        dialogs.Reply(mrNo);
        EXPECT_TRUE(UpdateCheck("4.0.2", server.url(), kDownload, 1));
        EXPECT_TRUE(opened.urls.empty());
    }
    {
        // Mode 1 keeps quiet about the latest version and about failures.
        TScriptedDialogs dialogs;
        server.Body = "4.0.2";
        EXPECT_FALSE(UpdateCheck("4.0.2", server.url(), kDownload, 1));
        EXPECT_FALSE(UpdateCheck("4.0.2", unreachableUrl(), kDownload, 1));
        // An empty address fails just as quietly in mode 1.
        EXPECT_FALSE(UpdateCheck("4.0.2", "", kDownload, 1));
        EXPECT_TRUE(dialogs.Requests.empty());
    }
    // Four calls reached the server: three asking about 4.0.3 and the first of mode 1's quiet
    // pair. The unreachable address and the empty address never reach it.
    EXPECT_EQ(server.requests, 4);
}

// Background checks at start, in a settings file of their own.
class UpdateCheckAtStartTest : public ::testing::Test
{
protected:
    // The settings live in the temporary folder, so the checks never touch real settings and the
    // file goes away with the folder.
    std::string settings() const { return dir.filePath(QStringLiteral("program.ini")).toStdString(); }
    std::string lastCheck() const { return TIniFile(settings()).ReadString("System", "LastUpdateCheck", ""); }
    void setLastCheck(const std::string &value) { TIniFile(settings()).WriteString("System", "LastUpdateCheck", value); }
    // Dates are stored as ISO text (yyyy-MM-dd) and compared as written.
    static std::string day(int fromToday) { return QDate::currentDate().addDays(fromToday).toString(Qt::ISODate).toStdString(); }

    // Starts a check and tells whether one was started; waits for its end.
    bool start(int days) { return start(days, server.url()); }
    bool start(int days, const std::string &versionUrl)
    {
        // UpdateCheckAtStart returns at once. A count of one running check right after the call
        // means that this call started one.
        UpdateCheckAtStart("4.0.2", versionUrl, kDownload, days, settings());
        const bool started = UpdateChecksRunning() == 1;
        // Events are run for up to 10 s, so the server, which lives on this thread, can answer and
        // the question queued to the GUI thread can be shown.
        const QDeadlineTimer deadline(10000);
        while (UpdateChecksRunning() > 0 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Runs any pending deferred deletions, so nothing from this check carries into the next
        // call.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(UpdateChecksRunning(), 0);
        return started;
    }

    QTemporaryDir dir;
    VersionServer server;
    TScriptedDialogs dialogs;
};

TEST_F(UpdateCheckAtStartTest, ChecksOnceADayAndHandsTheQuestionToTheGuiThread)
{
    server.Body = "4.0.3";
    UrlRecorder opened;
    dialogs.Reply(mrYes);
    // An unrelated key in another section must survive the write of the check date.
    TIniFile(settings()).WriteString("Main", "FileName", "/s/Panel.Skin");

    // No entry yet: the check runs on its own thread, the date is written
    // at once.
    EXPECT_TRUE(start(1));
    EXPECT_EQ(lastCheck(), day(0));
    EXPECT_EQ(server.requests, 1);
    ASSERT_EQ(dialogs.Requests.size(), 1u);
    EXPECT_EQ(dialogs.Requests[0].Text, question("4.0.3"));
    EXPECT_EQ(opened.urls, std::vector<std::string>{kDownload});
    // The check runs on its own thread, but the download page must be opened from the GUI thread.
    EXPECT_TRUE(opened.onGuiThread);
    EXPECT_EQ(TIniFile(settings()).ReadString("Main", "FileName", ""), "/s/Panel.Skin");

    // The same day with Days 1: nothing.
    EXPECT_FALSE(start(1));
    EXPECT_EQ(server.requests, 1);

    // Days 0 checks on every call.
    dialogs.Reply(mrNo).Reply(mrNo);
    EXPECT_TRUE(start(0));
    EXPECT_TRUE(start(0));
    EXPECT_EQ(server.requests, 3);
    EXPECT_EQ(dialogs.Unanswered, 0);
}

TEST_F(UpdateCheckAtStartTest, DaysCountFromTheStoredMidnight)
{
    server.Body = "4.0.2";  // the latest: a background check asks nothing
    const struct
    {
        std::string stored;
        int days;
        bool checks;
    } cases[] = {
        {day(-7), 7, true}, {day(-6), 7, false}, {day(-1), 1, true}, {day(0), 1, false},
        {"not a date", 30, true}, {"", 3650, true}, {day(1), 0, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored + " / " + std::to_string(c.days));
        setLastCheck(c.stored);
        const int before = server.requests;
        EXPECT_EQ(start(c.days), c.checks);
        EXPECT_EQ(server.requests - before, c.checks ? 1 : 0);
        EXPECT_EQ(lastCheck(), c.checks ? day(0) : c.stored);
    }
    EXPECT_TRUE(dialogs.Requests.empty());
}

TEST_F(UpdateCheckAtStartTest, AnUnreachableServerIsNeverReportedInTheBackground)
{
    // Even when the server cannot be reached, the date is written, and nothing is reported in the
    // background.
    EXPECT_TRUE(start(0, unreachableUrl()));
    EXPECT_TRUE(dialogs.Requests.empty());
    EXPECT_EQ(lastCheck(), day(0));
}

} // namespace
