/*
 * Builds the property bar as a TBandBar placed in Panel3 and kept in Panel4. It fills the bar with
 * three grid groups, added in this order: screen and item sizes, LED placement, and the two LED
 * colour swatches. Every editor is created with Panel4 as its parent and kept in a member so that
 * other handlers can read it later; pnbMainPaint, for one, reads the tab checkbox and reads the
 * swatch colours through ControlColor. The font is made smaller before any child is created, so
 * every child is created under that compact font.
 */
#include "editor/main_window.h"

#include <algorithm>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

#include "editor/widgets/band_bar.h"
#include "editor/widgets/control_makers.h"
#include "tools/qt_text.h"

void TfrmMain::createPropertyBar()
{
    auto *bar = new TBandBar(52, Panel3);
    Panel4 = bar;
    Panel4->setObjectName(QStringLiteral("Panel4"));
    // A compact font, so that the two rows of editors fit beside each other.
    QFont compact = Panel4->font();
    // std::min can only lower the size, so a default font already at or below 8 points is left as
    // it is.
    compact.setPointSizeF(std::min(compact.pointSizeF(), 8.0));
    Panel4->setFont(compact);

    auto *grid = new QGridLayout();
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(2);
    lblScreen = label(Panel4, "Screen:    ", "lblScreen", true);
    lblScreen->setCursor(Qt::PointingHandCursor);
    // The triangle sits in the blank tail of the caption, after the word.
    const int word = lblScreen->fontMetrics().horizontalAdvance(QStringLiteral("Screen:"));
    // The width is the word plus 18 pixels, never less than 63. A word 40 pixels wide gives a
    // 63-pixel label with the shape at 45 to 55. A word 50 pixels wide gives a 68-pixel label with
    // the shape at 55 to 65, three pixels short of the edge.
    lblScreen->setFixedSize(std::max(63, word + 18), 16);
    // The shape is a child of the label, so the geometry below is in the label's own coordinates
    // and it moves with the label.
    shpScreen = new TShape(lblScreen);
    shpScreen->setObjectName(QStringLiteral("shpScreen"));
    shpScreen->setGeometry(word + 5, 4, 10, 9);
    speWidth = spinEdit(Panel4, "speWidth", 1, 999, 15);
    speHeight = spinEdit(Panel4, "speHeight", 1, 999, 6);
    chbTAB = new QCheckBox(QStringLiteral("Tab:"), Panel4);
    chbTAB->setObjectName(QStringLiteral("chbTAB"));
    // The tab part starts switched on; pnbMainPaint passes this state on as TabOn.
    chbTAB->setChecked(true);
    lblTABHeight = label(Panel4, "Height", "lblTABHeight");
    speTABHeight = spinEdit(Panel4, "speTABHeight", 1, 499, 2);
    lblTABCount = label(Panel4, "x Count", "lblTABCount");
    cmbTABCount = dropDownList(Panel4, "cmbTABCount", 40);
    cmbTABCount->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    cmbTABCount->setCurrentIndex(0);
    grid->addWidget(lblScreen, 0, 0);
    grid->addWidget(label(Panel4, "Width"), 0, 1);
    grid->addWidget(speWidth, 0, 2);
    grid->addWidget(label(Panel4, "x Height"), 0, 3);
    grid->addWidget(speHeight, 0, 4);
    grid->addWidget(label(Panel4, "+"), 0, 5);
    grid->addWidget(chbTAB, 0, 6);
    grid->addWidget(lblTABHeight, 0, 7);
    grid->addWidget(speTABHeight, 0, 8);
    grid->addWidget(lblTABCount, 0, 9);
    grid->addWidget(cmbTABCount, 0, 10);

    // These are the values 1 to 24, shared by the item width and height lists; the index and count
    // lists get no entries here.
    QStringList subItems;
    for (int i = 1; i <= 24; ++i)
        subItems << QString::number(i);
    cmbItemWidth = dropDownList(Panel4, "cmbItemWidth", 44);
    cmbItemWidth->addItems(subItems);
    cmbItemHeight = dropDownList(Panel4, "cmbItemHeight", 44);
    cmbItemHeight->addItems(subItems);
    cmbItemIndex = dropDownList(Panel4, "cmbItemIndex", 44);
    cmbItemCount = dropDownList(Panel4, "cmbItemCount", 40);
    grid->addWidget(label(Panel4, "Item:", nullptr, true), 1, 0);
    grid->addWidget(label(Panel4, "Width"), 1, 1);
    grid->addWidget(cmbItemWidth, 1, 2);
    grid->addWidget(label(Panel4, "x Height"), 1, 3);
    grid->addWidget(cmbItemHeight, 1, 4);
    // This label spans columns 5 to 7, so the index list lands in column 8 under the tab height
    // editor and the count list in column 10 under the tab count, as in row 0.
    grid->addWidget(label(Panel4, "From sub item"), 1, 5, 1, 3);
    grid->addWidget(cmbItemIndex, 1, 8);
    grid->addWidget(label(Panel4, "x Count"), 1, 9);
    grid->addWidget(cmbItemCount, 1, 10);
    bar->addGroup(grid);

    auto *led = new QGridLayout();
    led->setHorizontalSpacing(2);
    led->setVerticalSpacing(2);
    // Both radio buttons have Panel4 as their parent, so Qt's auto-exclusive buttons act as one
    // group: checking Item unchecks Global.
    rdbLED = new QRadioButton(QStringLiteral("Global"), Panel4);
    rdbLED->setObjectName(QStringLiteral("rdbLED"));
    rdbLED->setChecked(true);
    rdbItemLED = new QRadioButton(QStringLiteral("Item"), Panel4);
    rdbItemLED->setObjectName(QStringLiteral("rdbItemLED"));
    speLEDX = spinEdit(Panel4, "speLEDX", 0, 100, 80);
    speLEDY = spinEdit(Panel4, "speLEDY", 0, 100, 76);
    speLEDWidth = spinEdit(Panel4, "speLEDWidth", 0, 100, 10);
    speLEDHeight = spinEdit(Panel4, "speLEDHeight", 0, 100, 10);
    speItemLEDX = spinEdit(Panel4, "speItemLEDX", 0, 100, 80);
    speItemLEDY = spinEdit(Panel4, "speItemLEDY", 0, 100, 76);
    speItemLEDWidth = spinEdit(Panel4, "speItemLEDWidth", 0, 100, 10);
    speItemLEDHeight = spinEdit(Panel4, "speItemLEDHeight", 0, 100, 10);
    lblLED1 = label(Panel4, "X", "lblLED1");
    lblLED2 = label(Panel4, "Y", "lblLED2");
    lblLED3 = label(Panel4, "W", "lblLED3");
    lblLED4 = label(Panel4, "H", "lblLED4");
    lblLED5 = label(Panel4, "%", "lblLED5");
    lblItemLED1 = label(Panel4, "X", "lblItemLED1");
    lblItemLED2 = label(Panel4, "Y", "lblItemLED2");
    lblItemLED3 = label(Panel4, "W", "lblItemLED3");
    lblItemLED4 = label(Panel4, "H", "lblItemLED4");
    lblItemLED5 = label(Panel4, "%", "lblItemLED5");
    led->addWidget(label(Panel4, "LED:", nullptr, true), 0, 0);
    led->addWidget(rdbLED, 0, 1);
    led->addWidget(rdbItemLED, 1, 1);
    const std::pair<QLabel *, QSpinBox *> globalRow[] = {
        {lblLED1, speLEDX}, {lblLED2, speLEDY}, {lblLED3, speLEDWidth}, {lblLED4, speLEDHeight}};
    const std::pair<QLabel *, QSpinBox *> itemRow[] = {{lblItemLED1, speItemLEDX},
                                                       {lblItemLED2, speItemLEDY},
                                                       {lblItemLED3, speItemLEDWidth},
                                                       {lblItemLED4, speItemLEDHeight}};
    // Each label and spin box pair takes two columns. For i=0, X goes in column 2 and its editor
    // in 3; for i=3, H goes in 8 and its editor in 9. That leaves column 10 for the % labels. Row
    // 0 holds the global values and row 1 the per-item values, each beside its radio button.
    for (int i = 0; i < 4; ++i) {
        led->addWidget(globalRow[i].first, 0, 2 + 2 * i);
        led->addWidget(globalRow[i].second, 0, 3 + 2 * i);
        led->addWidget(itemRow[i].first, 1, 2 + 2 * i);
        led->addWidget(itemRow[i].second, 1, 3 + 2 * i);
    }
    led->addWidget(lblLED5, 0, 10);
    led->addWidget(lblItemLED5, 1, 10);
    bar->addGroup(led);

    auto *colors = new QGridLayout();
    colors->setHorizontalSpacing(4);
    colors->setVerticalSpacing(0);
    Label22 = label(Panel4, "Colors:", "Label22", true);
    // Each swatch is a sunken frame 25 pixels square. setAutoFillBackground lets the palette
    // colour set by SetControlColor fill the frame, and that is the colour pnbMainPaint later
    // reads through ControlColor.
    auto colourPanel = [this](const char *name, TColor colour) {
        auto *panel = new QFrame(Panel4);
        panel->setObjectName(qs(name));
        panel->setFixedSize(25, 25);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setCursor(Qt::PointingHandCursor);
        panel->setAutoFillBackground(true);
        SetControlColor(panel, colour);
        return panel;
    };
    pnlLEDColor1 = colourPanel("pnlLEDColor1", clRed);
    pnlLEDColor2 = colourPanel("pnlLEDColor2", clLime);
    // The caption spans both rows, so it sits beside the two stacked swatches.
    colors->addWidget(Label22, 0, 0, 2, 1);
    colors->addWidget(pnlLEDColor1, 0, 1);
    colors->addWidget(pnlLEDColor2, 1, 1);
    bar->addGroup(colors);
}
