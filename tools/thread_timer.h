#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

#include <QThread>

// A timer that runs on a worker thread of its own. With Interval above 0 it
// ticks periodically and hands every tick to the GUI thread, waiting there
// until the events have run; with Interval 0 or below it runs the events once,
// directly on the worker thread, where they must not touch any widget.
//
// The thread is created suspended; the first SetEnabled(true) or Once()
// starts it, and it is started at most once. Deleting the timer (its
// destructor is the thread's Destroy) tells the thread to end and waits for
// it; it must not be deleted from inside one of its own events. The timer is
// not deleted when its thread ends: its owner deletes it.
class TThreadTimer : public QThread
{
public:
    // Called first at each run, with the timer as Sender.
    using TThreadTimerEvent = std::function<void(QObject *Sender)>;
    // Called second at each run, with the timer as Sender.
    using TThreadTimerEvent2 = void (*)(QObject *Sender);

    // Create: suspended, disabled, no events, Interval 0, a 4 MiB stack.
    TThreadTimer();
    // Destroy: clears Enabled, tells the thread to end and waits until it has
    // returned. A tick waiting for the GUI thread is run here while waiting
    // when this is the GUI thread, so that neither side blocks the other.
    ~TThreadTimer() override;

    TThreadTimerEvent OnTimer;
    TThreadTimerEvent2 OnTimer2 = nullptr;
    // Milliseconds between periodic runs; read anew for every sleep.
    std::atomic<int> Interval{0};

    bool Enabled() const { return enabled_.load(); }
    // Does nothing when the value is unchanged; True starts the thread when it
    // has never been started (an ended thread is not started again).
    void SetEnabled(bool value);
    // Calls OnTimer, then OnTimer2, each when assigned.
    void Run();
    // Makes the timer run-once (Interval -1, Enabled False without starting)
    // and starts the thread when it has never been started.
    void Once();

    // Tells the thread to end: the periodic loop stops at its next test, and a
    // sleep in progress ends at once.
    void Terminate();
    // Whether the thread has been told to end.
    bool Terminated() const { return terminated_.load(); }
    // The error that ended the thread body, if any.
    std::exception_ptr FatalException() const { return fatalException_; }

protected:
    // The thread body.
    virtual void Execute();
    // Runs Run on the GUI thread and waits until it has finished there; an
    // error raised by the events is raised again on the worker.
    void Synchronize();

private:
    void run() override;
    void startOnce();
    // Sleeps Interval milliseconds or until the thread is told to end.
    void sleepInterval();

    struct SyncCall;
    std::atomic<bool> enabled_{false};
    std::atomic<bool> terminated_{false};
    bool started_ = false;
    std::exception_ptr fatalException_;
    std::shared_ptr<SyncCall> sync_;
    std::mutex sleepMutex_;
    std::condition_variable sleepWake_;
};
