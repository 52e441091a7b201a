/*
 * Checks that a TBusyCursor shows the wait cursor as Qt's override cursor while it lives, that
 * nested instances keep it until the outer one ends, and that leaving by an exception still
 * removes it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include <QCursor>
#include <QGuiApplication>

#include "platform/busy_cursor.h"

namespace {

Qt::CursorShape currentOverride()
{
    const QCursor *cursor = QGuiApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::ArrowCursor;
}

} // namespace

TEST(BusyCursor, ShownWhileAliveAndRestoredOnException)
{
    // No override cursor may be in place before the test, or the checks of null after each scope
    // would mean nothing.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        TBusyCursor busy;
        EXPECT_EQ(currentOverride(), Qt::WaitCursor);
        {
            TBusyCursor nested;
            EXPECT_EQ(currentOverride(), Qt::WaitCursor);
        }
        // The outer one still holds it.
        EXPECT_EQ(currentOverride(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    EXPECT_THROW(
        {
            TBusyCursor busy;
            throw std::runtime_error("failed");
        },
        std::runtime_error);
    // Destruction during stack unwinding must remove the override as a normal exit does.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
