/*
 * Paints the stored picture on each repaint, stretched over the control or centred, and turns a
 * mouse release inside the control into OnClick.
 */
#include "window_tools/image.h"

#include <QMouseEvent>
#include <QPainter>

TImage::TImage(QWidget *parent) : QWidget(parent) {}

void TImage::SetPicture(const QImage &picture)
{
    picture_ = picture;
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (picture_.isNull() || !draws_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (Stretch)
        p.drawImage(rect(), picture_);
    else
        p.drawImage((width() - picture_.width()) / 2, (height() - picture_.height()) / 2, picture_);
}

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (OnClick && rect().contains(event->position().toPoint())) {
        OnClick();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}
