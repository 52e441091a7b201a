#pragma once

#include <cstdint>
#include <string>

class QObject;

// The update check: asks a web server for the newest version's text and
// offers to open a download page in the browser. What the server sends is
// only compared with the version in use, never run or stored.

// Whether Remote names a newer version than Current: it is not empty,
// begins with a digit and is greater byte by byte (a text that begins with
// the other is the greater).
bool IsNewerVersion(const std::string &Remote, const std::string &Current);

// Gets VersionURL and compares its whole body (only an answer with status
// 200 counts) with CurrentVersion; True when it names a newer version.
// Mode 0 tells the user nothing; 1 asks whether to update when a newer
// version exists, and opens DownloadURL in the browser on Yes; 2 and above
// also report that the version in use is the newest, and failures. No
// failure reaches the caller. Runs on any thread: the questions and the
// browser are handed to the GUI thread, the caller waiting for them. On the
// GUI thread it blocks user input until the server has answered.
bool UpdateCheck(const std::string &CurrentVersion, const std::string &VersionURL, const std::string &DownloadURL,
                 std::uint8_t Mode);

// UpdateCheck in Mode 1 with the texts that UpdateCheckAtStart stored; an
// event of a run-once thread timer.
void UpdateThreadProc(QObject *Sender);

// Stores the three texts for UpdateThreadProc and, when the day written in
// the settings file (section "System", key "LastUpdateCheck"; day 0 when
// missing or unreadable) lies more than Days days back, starts the check on
// a thread of its own and writes today's date there at once. The settings
// file is the program's path with the extension "ini". Runs on the GUI
// thread; errors of the settings file reach the caller.
void UpdateCheckAtStart(const std::string &CurrentVersion, const std::string &VersionURL,
                        const std::string &DownloadURL, std::int32_t Days);
// The same with another settings file.
void UpdateCheckAtStart(const std::string &CurrentVersion, const std::string &VersionURL,
                        const std::string &DownloadURL, std::int32_t Days, const std::string &SettingsFile);

// The number of background checks started and not yet ended; one that has
// ended counts until the GUI thread has seen its end.
int UpdateChecksRunning();
