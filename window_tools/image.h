#pragma once

#include <functional>

#include <QImage>
#include <QWidget>

class QMouseEvent;

// A picture shown in a control: stretched over its whole area, smoothly
// scaled (Stretch), or centred at its own size. The main window's skin
// picture and the About window's pictures are such controls. The control
// draws nothing while a control over it draws the picture itself
// (SetDrawsPicture(false)), as the canvas does.
class TImage : public QWidget
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);
    const QImage &Picture() const { return picture_; }
    void SetPicture(const QImage &picture);
    bool Stretch = false;
    // Whether the control draws its picture; off when a control over it
    // draws the picture itself.
    void SetDrawsPicture(bool draws) { draws_ = draws; }
    // Called when the mouse button is released over the control.
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage picture_;
    bool draws_ = true;
};
