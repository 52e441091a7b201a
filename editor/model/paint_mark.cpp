/*
 * Paints the warning mark on the first call into an image kept for the program's life, so later
 * calls return that same image.
 */
#include "editor/model/paint_mark.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

const QImage &warningMark()
{
    static const QImage mark = [] {
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        // A new QImage's pixels are uninitialised: clearing them keeps the corners outside the
        // triangle transparent.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath triangle;
        triangle.moveTo(24, 3);
        triangle.lineTo(45.5, 43);
        triangle.lineTo(2.5, 43);
        triangle.closeSubpath();
        p.setPen(QPen(QColor(40, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(QColor(255, 214, 0));
        p.drawPath(triangle);
        // The exclamation bar and dot are filled without an outline.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        QPolygonF bar;
        bar << QPointF(21, 15) << QPointF(27, 15) << QPointF(25.6, 32) << QPointF(22.4, 32);
        p.drawPolygon(bar);
        p.drawEllipse(QPointF(24, 37.5), 3, 3);
        return image;
    }();
    return mark;
}
