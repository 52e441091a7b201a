#pragma once

#include <QFrame>
#include <QString>

class QLabel;

// A panel with a caption shown at its left, as the status line under the
// picture is.
class TCaptionPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TCaptionPanel(QWidget *parent = nullptr);
    QString Caption() const;
    void SetCaption(const QString &caption);
    // Where further controls of the panel go, right of the caption.
    QWidget *Tail() const { return tail_; }

private:
    QLabel *caption_;
    QWidget *tail_;
};
