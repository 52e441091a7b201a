#include "tools/thread_timer.h"

#include <chrono>

#include <QCoreApplication>
#include <QDeadlineTimer>

// One hand-over of Run to the GUI thread. It is shared with the call posted
// to the GUI thread's event queue, which may still be queued after the timer
// is gone: the timer is touched only while the state is Posted, that is while
// the worker waits, and the timer is not deleted before its worker has ended.
struct TThreadTimer::SyncCall
{
    enum State { Idle, Posted, Running, Done };

    explicit SyncCall(TThreadTimer *t) : timer(t) {}

    // Runs the waiting call, if any, on the calling thread.
    void service()
    {
        {
            std::lock_guard lock(mutex);
            if (state != Posted)
                return;
            state = Running;
        }
        std::exception_ptr failure;
        try {
            timer->Run();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(mutex);
            error = failure;
            state = Done;
        }
        done.notify_all();
    }

    TThreadTimer *timer;
    std::mutex mutex;
    std::condition_variable done;
    State state = Idle;
    std::exception_ptr error;
};

namespace {

QThread *guiThread()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app ? app->thread() : nullptr;
}

} // namespace

TThreadTimer::TThreadTimer() : sync_(std::make_shared<SyncCall>(this))
{
    setStackSize(0x400000);
}

TThreadTimer::~TThreadTimer()
{
    enabled_ = false;
    Terminate();
    const bool onGuiThread = QThread::currentThread() == guiThread();
    while (!wait(QDeadlineTimer(5))) {
        if (onGuiThread)
            sync_->service();
    }
}

void TThreadTimer::Terminate()
{
    {
        std::lock_guard lock(sleepMutex_);
        terminated_ = true;
    }
    sleepWake_.notify_all();
}

void TThreadTimer::SetEnabled(bool value)
{
    if (value == enabled_.load())
        return;
    enabled_ = value;
    if (value)
        startOnce();
}

void TThreadTimer::Run()
{
    if (OnTimer)
        OnTimer(this);
    if (OnTimer2)
        OnTimer2(this);
}

void TThreadTimer::Once()
{
    Interval = -1;
    enabled_ = false;
    startOnce();
}

void TThreadTimer::startOnce()
{
    if (started_)
        return;
    started_ = true;
    start();
}

void TThreadTimer::Execute()
{
    if (Interval > 0) {
        while (!Terminated() && Enabled()) {
            Synchronize();
            sleepInterval();
        }
    } else {
        Run();
    }
    Terminate();
}

void TThreadTimer::Synchronize()
{
    const std::shared_ptr<SyncCall> call = sync_;
    {
        std::lock_guard lock(call->mutex);
        call->state = SyncCall::Posted;
        call->error = nullptr;
    }
    QThread *gui = guiThread();
    if (!gui || gui == QThread::currentThread())
        call->service(); // no other thread to hand the run to
    else
        QMetaObject::invokeMethod(QCoreApplication::instance(), [call] { call->service(); },
                                  Qt::QueuedConnection);
    std::exception_ptr failure;
    {
        std::unique_lock lock(call->mutex);
        call->done.wait(lock, [&] { return call->state == SyncCall::Done; });
        call->state = SyncCall::Idle;
        failure = call->error;
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TThreadTimer::sleepInterval()
{
    std::unique_lock lock(sleepMutex_);
    sleepWake_.wait_for(lock, std::chrono::milliseconds(Interval.load()),
                        [this] { return terminated_.load(); });
}

void TThreadTimer::run()
{
    // An error escaping the body ends the thread, as the thread class does;
    // it is kept for the owner instead of ending the program.
    try {
        Execute();
    } catch (...) {
        fatalException_ = std::current_exception();
    }
}
