/*
 * Paints a filled sky-blue triangle pointing down under a hand cursor, and passes button releases
 * to an optional callback wrapped in Guarded.
 */
#include "editor/widgets/shape.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/colors.h"
#include "platform/error_report.h"

TShape::TShape(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void TShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor sky = ColorToQColor(clSkyBlue);
    p.setPen(sky);
    p.setBrush(sky);
    // Uses width-1 and height-1 so the edges stay inside the widget: an 11×7 widget gives corners
    // (0,0), (10,0) and (5,6).
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(width() - 1, 0), QPointF((width() - 1) / 2.0, height() - 1)}));
}

void TShape::mouseReleaseEvent(QMouseEvent *event)
{
    if (OnMouseUp)
        Guarded([&] { OnMouseUp(event); });
}
