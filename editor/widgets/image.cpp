/*
 * Holds the skin picture and paints it stretched over the widget, unless it is empty or drawing is
 * off.
 */
#include "editor/widgets/image.h"

#include <QPainter>

TImage::TImage(QWidget *parent) : QWidget(parent) {}

void TImage::SetPicture(const QImage &picture)
{
    picture_ = picture;
    // Schedules a repaint so the new picture shows.
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (picture_.isNull() || !draws_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(rect(), picture_);
}
