#pragma once

#include <exception>
#include <functional>
#include <new>
#include <string>
#include <utility>

#include <QApplication>

// The standard report of an error that escaped an event: a modal error box
// titled with the application title, showing MESSAGE with a period added
// when it does not end with one, and the buttons OK (go on with the event
// loop) and Abort (end the program, with exit code 1, once the abort hook
// agrees). Goes through the dialog hook when one is installed.
void ShowErrorReport(const std::string &message) noexcept;

// Asked when Abort is chosen in the error report, before the program ends:
// true lets it end, false goes back to the program. An error escaping it is
// reported and keeps the program. The editor's main window installs one
// that asks its save question, so that Abort does not discard changes.
using TAbortHook = std::function<bool()>;

// Installs HOOK (empty removes it) and returns the one installed before.
TAbortHook SetAbortHook(TAbortHook hook);

// Ends the program at once with EXIT_CODE; while a dialog hook is
// installed the hook is told instead and the call returns.
void HaltProgram(int exitCode);

// Runs FN; an exception escaping it is shown by the standard error report
// instead of reaching the caller. Returns true when FN ran to its end.
// Every entry point from the event loop (actions, mouse, keys, paint,
// timer, drops) runs its handler through this.
template <class F>
bool Guarded(F &&fn) noexcept
{
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::bad_alloc &) {
        // The library's own text ("std::bad_alloc") tells a user nothing.
        ShowErrorReport("Not enough memory to complete the command");
    } catch (const std::exception &e) {
        ShowErrorReport(e.what());
    } catch (...) {
        ShowErrorReport("Unknown error");
    }
    return false;
}

// The application object: an exception that escapes an event handler
// anyway (one that is not guarded) is shown by the standard error report
// rather than ending the program.
class TApplication : public QApplication
{
public:
    TApplication(int &argc, char **argv) : QApplication(argc, argv) {}
    bool notify(QObject *receiver, QEvent *event) override;
};
