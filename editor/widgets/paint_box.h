#pragma once

#include <functional>

#include <QWidget>

class QMouseEvent;
class QPainter;
class QWheelEvent;

// A control that is painted and handles the mouse through the window's
// handlers, which see it as the canvas.
class TPaintBox : public QWidget
{
    Q_OBJECT

public:
    explicit TPaintBox(QWidget *parent = nullptr);
    std::function<void(QPainter &)> OnPaint;
    std::function<void(QMouseEvent *)> OnMouseDown;
    std::function<void(QMouseEvent *)> OnMouseMove;
    std::function<void(QMouseEvent *)> OnMouseUp;
    std::function<void(QWheelEvent *)> OnMouseWheel;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
};
