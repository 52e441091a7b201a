/*
 * Sets the application-wide wait cursor while the object lives, and does so only when a GUI
 * application exists.
 */
#include "platform/busy_cursor.h"

#include <QCursor>
#include <QGuiApplication>

TBusyCursor::TBusyCursor()
    : active_(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
{
    if (active_)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

TBusyCursor::~TBusyCursor()
{
    if (active_)
        QGuiApplication::restoreOverrideCursor();
}
