#include "editor/widgets/caption_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace {

// A one-line caption that shows as much of its text as fits, ending in an
// ellipsis, with the whole text as its hint: the controls beside it keep
// their room however long the text gets.
class TElidedLabel : public QLabel
{
public:
    explicit TElidedLabel(QWidget *parent) : QLabel(parent)
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QRect area = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
        setToolTip(shown == text() ? QString() : text());
        QPainter p(this);
        p.setPen(palette().color(foregroundRole()));
        p.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
};

} // namespace

TCaptionPanel::TCaptionPanel(QWidget *parent)
    : QFrame(parent), caption_(new TElidedLabel(this)), tail_(new QWidget(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(caption_, 1);
    layout->addWidget(tail_);
    auto *tailLayout = new QHBoxLayout(tail_);
    tailLayout->setContentsMargins(0, 0, 0, 0);
    tailLayout->setSpacing(2);
}

QString TCaptionPanel::Caption() const { return caption_->text(); }
void TCaptionPanel::SetCaption(const QString &caption) { caption_->setText(caption); }
