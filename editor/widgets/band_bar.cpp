/*
 * Lays out groups of controls in a two-band frame. Each group is added to the first band. On a
 * resize the bar checks whether one band can hold every group; if not, every group but the first
 * moves to the second band, and the height doubles.
 */
#include "editor/widgets/band_bar.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QVBoxLayout>

TBandBar::TBandBar(int bandHeight, QWidget *parent)
    : QFrame(parent), bandHeight_(bandHeight), first_(new QHBoxLayout()), second_(new QHBoxLayout())
{
    auto *bands = new QVBoxLayout(this);
    bands->setContentsMargins(4, 1, 4, 1);
    bands->setSpacing(2);
    for (QHBoxLayout *band : {first_, second_}) {
        band->setContentsMargins(0, 0, 0, 0);
        band->setSpacing(6);
        band->addStretch(1);
        bands->addLayout(band);
    }
    setFixedHeight(bandHeight_);
}

void TBandBar::addGroup(QLayout *layout)
{
    auto *group = new QWidget(this);
    layout->setContentsMargins(0, 0, 0, 0);
    group->setLayout(layout);
    group->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    // Inserted before the trailing stretch, so groups stay left-aligned.
    first_->insertWidget(first_->count() - 1, group);
    groups_.push_back(group);
    // Narrower than its widest group the bar cannot show it whole.
    int widest = 0;
    for (QWidget *g : groups_)
        widest = std::max(widest, g->sizeHint().width());
    setMinimumWidth(widest + 8);
}

void TBandBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // This is the outer margins (4 + 4) plus the spacing between groups plus their widths. For
    // example, three groups of 100, 120 and 80 pixels need 8 + 12 + 300 = 320.
    int oneBand = 8 + first_->spacing() * (static_cast<int>(groups_.size()) - 1);
    for (QWidget *g : groups_)
        oneBand += g->sizeHint().width();
    const bool split = width() < oneBand;
    // The groups are moved only when the split state changes.
    if (split == split_)
        return;
    split_ = split;
    QHBoxLayout *to = split ? second_ : first_;
    // The loop starts at 1: the first group never leaves the first band.
    for (size_t i = 1; i < groups_.size(); ++i)
        to->insertWidget(to->count() - 1, groups_[i]);
    setFixedHeight(split ? 2 * bandHeight_ : bandHeight_);
}
