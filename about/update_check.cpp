/*
 * Checks a server's version text against the running version and, depending on the mode, tells the
 * user or offers a download address. UpdateCheck runs on any thread. httpGet spins its own event
 * loop on the calling thread, while the dialogs and the browser go through onGuiThread, which
 * queues them onto the application's thread and waits. UpdateCheckAtStart stores the three texts
 * under a mutex and reads the last check day from the settings file. When a check is due, it
 * starts a run-once TThreadTimer whose event, UpdateThreadProc, copies the texts and runs
 * UpdateCheck in mode 1. checksRunning counts these threads until the GUI thread sees each one
 * finish.
 */
#include "about/update_check.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QUrl>

#include "about/about.h"
#include "platform/ini_file.h"
#include "tools/file_names.h"
#include "tools/thread_timer.h"
#include "window_tools/messages.h"

namespace {

// Appended after the last line break of every message, 61 spaces long.
const std::string kBlanks(61, ' ');

// The texts of the background check, set on the GUI thread and read on
// the worker.
struct TStoredCheck
{
    std::mutex mutex;
    std::string currentVersion;
    std::string versionUrl;
    std::string downloadUrl;
};

TStoredCheck &storedCheck()
{
    static TStoredCheck stored;
    return stored;
}

// Changed only on the GUI thread, but atomic so that UpdateChecksRunning can read it from any
// thread.
std::atomic<int> checksRunning{0};

// Runs FN on the GUI thread and returns its result, the calling thread
// waiting for it. When the program ends before the GUI thread has run it,
// the wait ends with std::future_error.
template <class F>
int onGuiThread(F fn)
{
    QCoreApplication *app = QCoreApplication::instance();
    // With no application object, or on its own thread, FN runs directly; queueing to the own
    // thread and then waiting would never return.
    if (!app || QThread::currentThread() == app->thread())
        return fn();
    // Shared so that the promise outlives this frame. An exception thrown by FN is carried across
    // and rethrown by get.
    auto promise = std::make_shared<std::promise<int>>();
    std::future<int> result = promise->get_future();
    QMetaObject::invokeMethod(
        app,
        [promise, fn] {
            try {
                promise->set_value(fn());
            } catch (...) {
                promise->set_exception(std::current_exception());
            }
        },
        Qt::QueuedConnection);
    return result.get();
}

TModalResult ask(const std::string &text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    return onGuiThread([&text, type, buttons] { return MessageDlg(text, type, buttons, 0); });
}

// Gets URL; True with the whole body when the server answered with status
// 200.
bool httpGet(const std::string &url, QByteArray &body)
{
    QNetworkAccessManager manager;
    // Takes data and size together, so the text is not required to end with a null byte.
    QNetworkRequest request(QUrl(QString::fromUtf8(url.data(), qsizetype(url.size()))));
    // Uses Qt's default transfer timeout, so a stalled server ends the wait with an error instead
    // of blocking forever.
    request.setTransferTimeout();
    // Declared after the manager, so the reply is destroyed before the manager that created it.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Only network and timer events run here, not clicks or keys, while the thread waits for
        // the reply.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // An answer without HTTP status, such as a failed connection, reads as 0 and is rejected.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        return false;
    body = reply->readAll();
    return true;
}

std::string settingsFileName()
{
    return ChangeFileExt(SelfExecutable(), "ini");
}

} // namespace

bool IsNewerVersion(const std::string &Remote, const std::string &Current)
{
    // std::string compares its bytes as unsigned values, the longer text
    // winning a tie.
    return !Remote.empty() && Remote[0] >= '0' && Remote[0] <= '9' && Remote.compare(Current) > 0;
}

bool UpdateCheck(const std::string &CurrentVersion, const std::string &VersionURL, const std::string &DownloadURL,
                 std::uint8_t Mode)
{
    QByteArray body;
    // Any failure counts as no newer version; only modes 2 and up tell the user.
    if (!httpGet(VersionURL, body)) {
        if (Mode >= 2)
            ask("\r\nCheck your internet connection and try again.\r\n" + kBlanks, mtError, {mbOK});
        return false;
    }
    // The whole body counts, including any trailing line break the server sends.
    const std::string remote = body.toStdString();
    if (!IsNewerVersion(remote, CurrentVersion)) {
        if (Mode >= 2)
            ask("\r\nYou have the latest version.\r\n" + kBlanks, mtInformation, {mbOK});
        return false;
    }
    if (Mode >= 1) {
        const std::string question = "\r\nA new version was found!\r\n\r\nCurrent Version: " + CurrentVersion +
                                     "\r\n" + "New Version: " + remote + "\r\n" + "\r\n" +
                                     "Do you want to Update?" + "\r\n" + kBlanks;
        // The browser is opened on the GUI thread, like the question before it.
        if (ask(question, mtInformation, {mbYes, mbNo}) == mrYes)
            onGuiThread([&DownloadURL] { return int(OpenURL(DownloadURL)); });
    }
    return true;
}

void UpdateThreadProc(QObject *)
{
    std::string current, versionUrl, downloadUrl;
    {
        // Copied under the lock so that a later UpdateCheckAtStart cannot change the texts while
        // this thread reads them.
        TStoredCheck &s = storedCheck();
        std::lock_guard lock(s.mutex);
        current = s.currentVersion;
        versionUrl = s.versionUrl;
        downloadUrl = s.downloadUrl;
    }
    UpdateCheck(current, versionUrl, downloadUrl, 1);
}

void UpdateCheckAtStart(const std::string &CurrentVersion, const std::string &VersionURL,
                        const std::string &DownloadURL, std::int32_t Days)
{
    UpdateCheckAtStart(CurrentVersion, VersionURL, DownloadURL, Days, settingsFileName());
}

void UpdateCheckAtStart(const std::string &CurrentVersion, const std::string &VersionURL,
                        const std::string &DownloadURL, std::int32_t Days, const std::string &SettingsFile)
{
    {
        TStoredCheck &s = storedCheck();
        std::lock_guard lock(s.mutex);
        s.currentVersion = CurrentVersion;
        s.versionUrl = VersionURL;
        s.downloadUrl = DownloadURL;
    }

    TIniFile ini(SettingsFile);
    QDate last = QDate::fromString(QString::fromStdString(ini.ReadString("System", "LastUpdateCheck", "")),
                                   Qt::ISODate);
    // A missing or unreadable day becomes one far in the past, so a check is due.
    if (!last.isValid())
        last = QDate(1899, 12, 30);
    // Due only after midnight at the start of the day lying Days after the last check: with Days 7
    // and a check on day D, nothing runs until just after 00:00 of day D + 7.
    if (QDateTime::currentDateTime() <= QDateTime(last.addDays(Days), QTime(0, 0)))
        return;

    // Nobody keeps the timer: it is released on the GUI thread once its
    // run has ended.
    auto *timer = new TThreadTimer;
    timer->OnTimer2 = UpdateThreadProc;
    // Counted before the thread starts, so the count is never lower than the threads actually
    // running.
    ++checksRunning;
    // The application object is the context, so this runs on the GUI thread even though finished
    // is emitted by the worker.
    QObject::connect(timer, &QThread::finished, QCoreApplication::instance(), [timer] {
        timer->deleteLater();
        --checksRunning;
    });
    timer->Once();
    // Written as soon as the check starts, whatever its result.
    ini.WriteString("System", "LastUpdateCheck", QDate::currentDate().toString(Qt::ISODate).toStdString());
}

int UpdateChecksRunning()
{
    return checksRunning.load();
}
