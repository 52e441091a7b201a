#pragma once

#include <functional>

#include <QWidget>

class QMouseEvent;

// A small downward triangle that reacts to a released mouse button.
class TShape : public QWidget
{
    Q_OBJECT

public:
    explicit TShape(QWidget *parent = nullptr);
    std::function<void(QMouseEvent *)> OnMouseUp;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
