#pragma once

#include <vector>

#include <QFrame>

class QHBoxLayout;
class QLayout;

// A bar of groups of controls side by side in one band; where the bar is
// too narrow for all of them, the groups after the first move to a second
// band below, so that no control is squeezed over its neighbour.
class TBandBar : public QFrame
{
public:
    TBandBar(int bandHeight, QWidget *parent);
    void addGroup(QLayout *layout);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int bandHeight_;
    QHBoxLayout *first_;
    QHBoxLayout *second_;
    std::vector<QWidget *> groups_;
    bool split_ = false;
};
