/*
 * Checks the main window's layout on screen: fixed sizes of panels, rows and tool buttons, and,
 * for several window widths, that each bar keeps its visible controls inside itself, apart from
 * one another and wide enough for their text. controlsOf picks a bar's visible controls,
 * neededWidth measures each one's text with its font metrics, and expectBarFits combines the two
 * in bar coordinates, using describe to name the offending widget. The widths test runs once for
 * each value given to INSTANTIATE_TEST_SUITE_P at the end.
 */
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyleOptionComboBox>
#include <QToolBar>
#include <QToolButton>

#include "tests/editor/main_window_fixture.h"

using namespace main_window_test;

namespace {

// The controls of a bar a user sees: labels, buttons, editors and the colour
// panels, without the parts that Qt builds inside them.
std::vector<QWidget *> controlsOf(QWidget *bar)
{
    // Collects every descendant of the bar, not only its direct children, then filters them.
    std::vector<QWidget *> found;
    for (QWidget *w : bar->findChildren<QWidget *>()) {
        // Visibility is judged against the window, so widgets hidden by the window's own state are
        // left out.
        if (!w->isVisibleTo(bar->window()))
            continue;
        const bool control = qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w) ||
                             qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w) ||
                             w->objectName().startsWith(QStringLiteral("pnlLEDColor"));
        // The tool bar's extension button is itself a button, so it is excluded here.
        // expectBarFits checks it separately.
        if (!control || w->objectName() == QStringLiteral("qt_toolbar_ext_button"))
            continue;
        // A control inside a spin box, combo box or label is part of that widget, so only the
        // outer one is measured.
        bool inside = false;
        for (QWidget *p = w->parentWidget(); p && p != bar; p = p->parentWidget())
            if (qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p) || qobject_cast<QLabel *>(p))
                inside = true;
        if (!inside)
            found.push_back(w);
    }
    return found;
}

// Gives "name \"text\" x,y wxh", falling back to the class name when the widget has no name.
// Position is relative to the widget's own parent.
QString describe(const QWidget *w)
{
    QString text;
    if (auto *l = qobject_cast<const QLabel *>(w))
        text = l->text();
    else if (auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    return QStringLiteral("%1 \"%2\" %3,%4 %5x%6")
        .arg(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName(), text)
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height());
}

// The width a control needs to show its text whole, by its font's metrics.
int neededWidth(const QWidget *w)
{
    // For a label, the width needed is the text's advance plus whatever the label spends outside
    // its contents rect. For example, a label 80 px wide with a 76 px contents rect and 70 px of
    // text needs 74.
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        // Empty and word-wrapped labels return 0, so they always pass the width check.
        if (l->text().isEmpty() || l->wordWrap())
            return 0;
        const int frame = l->width() - l->contentsRect().width();
        return l->fontMetrics().horizontalAdvance(l->text()) + frame;
    }
    if (qobject_cast<const QCheckBox *>(w) || qobject_cast<const QRadioButton *>(w))
        return w->sizeHint().width();
    // Width minus the edit field leaves the arrow and frame. Adding the widest item gives the
    // smallest width that shows every item whole.
    if (auto *c = qobject_cast<const QComboBox *>(w)) {
        // The longest entry beside the arrow.
        int longest = 0;
        for (int i = 0; i < c->count(); ++i)
            longest = std::max(longest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
        QStyleOptionComboBox option;
        option.initFrom(c);
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
        return c->width() - field.width() + longest;
    }
    // Same idea as for the combo box. A QSpinBox is measured by its maximum written out, since
    // that is its widest value; other spin boxes are measured by their current text. The extra 2
    // px is margin.
    if (auto *s = qobject_cast<const QAbstractSpinBox *>(w)) {
        QStyleOptionSpinBox option;
        option.initFrom(s);
        option.subControls = QStyle::SC_SpinBoxEditField;
        const QRect field = s->style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, s);
        const auto *spin = qobject_cast<const QSpinBox *>(s);
        const QString widest = spin ? QString::number(spin->maximum()) : s->text();
        return s->width() - field.width() + s->fontMetrics().horizontalAdvance(widest) + 2;
    }
    // Controls without a rule here, such as plain buttons and colour panels, always pass the width
    // check.
    return 0;
}

void expectBarFits(QWidget *bar, int windowWidth)
{
    SCOPED_TRACE(QStringLiteral("%1 at %2 px").arg(bar->objectName()).arg(windowWidth).toStdString());
    const std::vector<QWidget *> controls = controlsOf(bar);
    // A bar where no control is found fails here, which also ends this call before the pair
    // checks.
    ASSERT_FALSE(controls.empty());
    // Maps each control into the bar's coordinates, so controls with different parents can be
    // compared.
    auto rectOf = [bar](QWidget *w) { return QRect(w->mapTo(bar, QPoint(0, 0)), w->size()); };
    for (size_t i = 0; i < controls.size(); ++i) {
        const QRect r = rectOf(controls[i]);
        EXPECT_TRUE(bar->rect().contains(r)) << describe(controls[i]).toStdString() << " leaves the bar";
        EXPECT_LE(neededWidth(controls[i]), controls[i]->width()) << describe(controls[i]).toStdString();
        // Starts at i + 1, so each pair of controls is checked once.
        for (size_t j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(r.intersects(rectOf(controls[j])))
                << describe(controls[i]).toStdString() << " overlaps " << describe(controls[j]).toStdString();
    }
    for (auto *toolBar : bar->findChildren<QToolBar *>()) {
        auto *more = toolBar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        // A visible extension button means the tool bar has moved some of its items into the
        // overflow menu.
        EXPECT_TRUE(!more || !more->isVisibleTo(toolBar)) << toolBar->objectName().toStdString() << " overflows";
    }
}

} // namespace

TEST_F(MainWindowTest, TheOutlineSizesHoldOnScreen)
{
    auto w = create();
    w->show();
    // Lets the window lay itself out after show(), before any size is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->size(), QSize(1200, 600));
    EXPECT_EQ(w->Panel1->width(), 267);
    EXPECT_EQ(w->splMain->handleWidth(), 5);
    EXPECT_EQ(w->lsbProject->height(), 140);
    EXPECT_EQ(w->Panel4->height(), 52);
    EXPECT_EQ(w->pnlInfo->height(), 25);
    EXPECT_EQ(w->chlMain->sizeHintForRow(0), 20);
    EXPECT_EQ(w->lsbProject->sizeHintForRow(0), 15);
    ASSERT_GT(w->cmbItems->count(), 0);
    EXPECT_EQ(w->cmbItems->view()->sizeHintForRow(0), 19);
    // Every button fits its tool bar: none is moved into an extension menu.
    for (QToolBar *bar : {w->ToolBar1, w->ToolBar2, w->ToolBar3, w->ToolBar4})
        for (QAction *a : bar->actions())
            if (!a->isSeparator()) {
                EXPECT_TRUE(bar->widgetForAction(a)->isVisible()) << bar->objectName().toStdString();
            }
    for (QToolBar *bar : {w->ToolBar1, w->ToolBar2, w->ToolBar4})
        for (QToolButton *button : bar->findChildren<QToolButton *>()) {
            // Skips buttons not visible within the bar, such as its extension button.
            if (!button->isVisibleTo(bar))
                continue;  // the tool bar's own extension button
            // Buttons on ToolBar4 are 25 px; those on ToolBar1 and ToolBar2 are 27 px. ToolBar3
            // buttons are not size-checked.
            const int size = bar == w->ToolBar4 ? 25 : 27;
            SCOPED_TRACE(button->objectName().toStdString());
            EXPECT_EQ(button->height(), size);
            // A button with a menu must be wider than it is tall, to leave room for its arrow.
            if (button->menu()) {
                EXPECT_GT(button->width(), size);
            } else {
                EXPECT_EQ(button->width(), size);
            }
        }
    w->close();
}

// Runs the same test once for each window width listed at the end.
class BarLayoutTest : public MainWindowTest, public ::testing::WithParamInterface<int>
{};

// At every width from the minimum on, each bar shows all of its controls
// side by side and every text whole; the triangle of the screen caption
// stays clear of its neighbours.
TEST_P(BarLayoutTest, EveryBarFitsItsWindowWidth)
{
    auto w = create({makeSkin("Wide.Skin", "; Pellix Skin file\n30 14 2 2 50 50 10 10 255 65280\n12 16 4 4 16 2 12 10 16 1\n")});
    w->show();
    // The height stays fixed at 700, and only the width varies.
    w->resize(GetParam(), 700);
    QApplication::processEvents();
    // A status line of a large picture and grid.
    w->pnlInfo->SetCaption(
        QStringLiteral(" Image: 2400 x1200 pixels,  Screen: 48 x24 blocks,  Block: 50 x50 pixels"));
    QApplication::processEvents();
    // Fails if the window would not take the requested width, so every width listed must be
    // allowed by the window's minimum.
    EXPECT_EQ(w->width(), GetParam());

    for (QWidget *bar : {static_cast<QWidget *>(w->Panel4), static_cast<QWidget *>(w->pnlInfo),
                         static_cast<QWidget *>(w->ToolBar1), static_cast<QWidget *>(w->pnlList),
                         static_cast<QWidget *>(w->ToolBar3)})
        expectBarFits(bar, GetParam());

    // The triangle's rectangle in Panel4 coordinates, so it can be compared with the controls
    // found by controlsOf.
    const QRect triangle(w->shpScreen->mapTo(w->Panel4, QPoint(0, 0)), w->shpScreen->size());
    const int word = w->lblScreen->fontMetrics().horizontalAdvance(QStringLiteral("Screen:"));
    // Both checks read shpScreen's own geometry against lblScreen's local rectangle. The triangle
    // must start after the word "Screen:" and stay within the label.
    EXPECT_GE(w->shpScreen->x(), word);
    EXPECT_TRUE(w->lblScreen->rect().contains(w->shpScreen->geometry()));
    // lblScreen is skipped because the triangle lies inside it by design.
    for (QWidget *control : controlsOf(w->Panel4)) {
        if (control == w->lblScreen)
            continue;
        EXPECT_FALSE(triangle.intersects(QRect(control->mapTo(w->Panel4, QPoint(0, 0)), control->size())))
            << describe(control).toStdString();
    }

    // A longer one is cut short before the tools, which keep their place.
    w->pnlInfo->SetCaption(QStringLiteral(" Image: 9999 x9999 pixels,  Screen: 999 x999 blocks,  Block: 9999 "
                                          "x9999 pixels   and a long message after it"));
    QApplication::processEvents();
    // The tool button must stay shown and keep its whole rectangle inside pnlInfo, even when the
    // caption is longer than the bar.
    EXPECT_TRUE(w->ToolButton40->isVisible());
    EXPECT_TRUE(w->pnlInfo->rect().contains(
        QRect(w->ToolButton40->mapTo(w->pnlInfo, QPoint(0, 0)), w->ToolButton40->size())));

    // Opens pnlBlock, which only then becomes visible and can be measured like the other bars.
    w->lblScreenClick();
    QApplication::processEvents();
    ASSERT_TRUE(w->pnlBlock->isVisible());
    expectBarFits(w->pnlBlock, GetParam());
}

// One run per width. 1100 is the smallest width tested.
INSTANTIATE_TEST_SUITE_P(Widths, BarLayoutTest, ::testing::Values(1100, 1150, 1280, 1920));

