#pragma once

#include <QImage>
#include <QWidget>

// The skin picture and its place in the window. It draws the picture
// stretched over its whole area, smoothly scaled, unless a control over it
// draws the picture itself (SetDrawsPicture(false)), as the canvas does.
class TImage : public QWidget
{
    Q_OBJECT

public:
    explicit TImage(QWidget *parent = nullptr);
    const QImage &Picture() const { return picture_; }
    void SetPicture(const QImage &picture);
    // Whether the control draws its picture; off when a control over it
    // draws the picture itself.
    void SetDrawsPicture(bool draws) { draws_ = draws; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage picture_;
    bool draws_ = true;
};
