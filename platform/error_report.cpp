#include "platform/error_report.h"

#include <cstdio>
#include <cstdlib>

#include "platform/dialogs.h"

namespace {

TAbortHook abortHook;

// Whether the abort hook lets the program end.
bool abortConfirmed()
{
    // A copy: the hook may install another while it runs.
    const TAbortHook hook = abortHook;
    if (!hook)
        return true;
    bool confirmed = false;
    Guarded([&] { confirmed = hook(); });
    return confirmed;
}

} // namespace

TAbortHook SetAbortHook(TAbortHook hook)
{
    std::swap(hook, abortHook);
    return hook;
}

void ShowErrorReport(const std::string &message) noexcept
{
    try {
        std::string text = message;
        if (text.empty() || text.back() != '.')
            text += '.';
        const std::string title = QGuiApplication::applicationDisplayName().toStdString();
        // Enter goes on; only a deliberate Abort ends the program.
        if (MessageBox(title, text, mtError, {mbOK, mbAbort}, 0, mbOK) == mrAbort && abortConfirmed())
            HaltProgram(EXIT_FAILURE);
    } catch (...) {
        // The report itself failed: the text still reaches the user's terminal.
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

void HaltProgram(int exitCode)
{
    if (TDialogHook *hook = DialogHook()) {
        hook->Halt();
        return;
    }
    std::fflush(nullptr);
    std::_Exit(exitCode);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    bool result = false;
    if (!Guarded([&] { result = QApplication::notify(receiver, event); }))
        return false;
    return result;
}
