/*
 * Passes painting and mouse events to whichever callbacks are set, each call wrapped in Guarded;
 * events with no callback set are ignored.
 */
#include "editor/widgets/paint_box.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/error_report.h"

TPaintBox::TPaintBox(QWidget *parent) : QWidget(parent)
{
    // Mouse tracking makes moves arrive with no button held, so OnMouseMove also sees hovering.
    setMouseTracking(true);
}

void TPaintBox::paintEvent(QPaintEvent *)
{
    if (!OnPaint)
        return;
    QPainter p(this);
    Guarded([&] { OnPaint(p); });
}

void TPaintBox::mousePressEvent(QMouseEvent *event)
{
    if (OnMouseDown)
        Guarded([&] { OnMouseDown(event); });
}

void TPaintBox::mouseMoveEvent(QMouseEvent *event)
{
    if (OnMouseMove)
        Guarded([&] { OnMouseMove(event); });
}

void TPaintBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (OnMouseUp)
        Guarded([&] { OnMouseUp(event); });
}

void TPaintBox::wheelEvent(QWheelEvent *event)
{
    // Accepted even with no handler, so the wheel event does not go on to the parent widget.
    event->accept();
    if (OnMouseWheel)
        Guarded([&] { OnMouseWheel(event); });
}
