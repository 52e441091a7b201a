#pragma once

#include <QCursor>
#include <QGuiApplication>

// Shows the wait cursor over the whole application while it lives, for work
// that may take longer than half a second; the destructor restores the
// cursor shown before, also when an exception leaves the scope. Without a
// GUI application it does nothing.
class TBusyCursor
{
public:
    TBusyCursor() : active_(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (active_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~TBusyCursor()
    {
        if (active_)
            QGuiApplication::restoreOverrideCursor();
    }
    TBusyCursor(const TBusyCursor &) = delete;
    TBusyCursor &operator=(const TBusyCursor &) = delete;

private:
    bool active_;
};
