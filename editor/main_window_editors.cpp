#include "editor/main_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include "platform/actions.h"
#include "platform/image_list.h"
#include "platform/error_report.h"

void TfrmMain::setupEditors()
{
    auto guarded = [](auto handler) { return [handler] { Guarded(handler); }; };
    connect(chlMain, &QListWidget::itemClicked, this, guarded([this] { chlMainClick(); }));
    connect(chlMain, &QListWidget::itemSelectionChanged, this, guarded([this] { chlMainSelectionChange(); }));
    connect(chlMain, &QListWidget::itemChanged, this, guarded([this] { chlMainClickCheck(); }));
    connect(cmbItems, &QComboBox::editTextChanged, this, guarded([this] { cmbItemsChange(); }));
    connect(cmbItems, &QComboBox::activated, this, guarded([this] { cmbItemsCloseUp(); }));
    for (QSpinBox *edit : {speWidth, speHeight, speTABHeight})
        connect(edit, &QSpinBox::valueChanged, this, guarded([this] { speWidthChange(); }));
    connect(cmbTABCount, &QComboBox::currentIndexChanged, this, guarded([this] { speWidthChange(); }));
    connect(chbTAB, &QCheckBox::toggled, this, guarded([this] { chbTABClick(); }));
    connect(cmbItemWidth, &QComboBox::activated, this, guarded([this] { cmbItemWidthChange(); }));
    connect(cmbItemHeight, &QComboBox::activated, this, guarded([this] { cmbItemHeightChange(); }));
    connect(cmbItemIndex, &QComboBox::activated, this, guarded([this] { cmbItemIndexChange(); }));
    connect(cmbItemCount, &QComboBox::activated, this, guarded([this] { cmbItemCountChange(); }));
    connect(rdbLED, &QRadioButton::clicked, this, guarded([this] { rdbItemLEDClick(); }));
    connect(rdbItemLED, &QRadioButton::clicked, this, guarded([this] { rdbItemLEDClick(); }));
    for (QSpinBox *edit : {speLEDX, speLEDY, speLEDWidth, speLEDHeight})
        connect(edit, &QSpinBox::valueChanged, this, guarded([this] { speLEDXChange(); }));
    connect(speItemLEDX, &QSpinBox::valueChanged, this, guarded([this] { speItemLEDXChange(); }));
    connect(speItemLEDY, &QSpinBox::valueChanged, this, guarded([this] { speItemLEDYChange(); }));
    connect(speItemLEDWidth, &QSpinBox::valueChanged, this, guarded([this] { speItemLEDWidthChange(); }));
    connect(speItemLEDHeight, &QSpinBox::valueChanged, this, guarded([this] { speItemLEDHeightChange(); }));
    connect(cmbDot, &QComboBox::currentIndexChanged, this, guarded([this] { cmbDotChange(); }));
}

void TfrmMain::chlMainClick()
{
    if (chlMain->currentRow() >= 0)
        NeedRepaint = true;
}

void TfrmMain::chlMainClickCheck() { NeedRepaint = true; }
void TfrmMain::chlMainSelectionChange() { chlMain->viewport()->update(); }
void TfrmMain::cmbItemsChange() {}
void TfrmMain::cmbItemsCloseUp() {}
void TfrmMain::speWidthChange() { NeedRepaint = true; }
void TfrmMain::chbTABClick()
{
    const bool on = chbTAB->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(speTABHeight), static_cast<QWidget *>(lblTABHeight),
                       static_cast<QWidget *>(cmbTABCount), static_cast<QWidget *>(lblTABCount)})
        w->setEnabled(on);
    NeedRepaint = true;
}
void TfrmMain::cmbItemWidthChange() {}
void TfrmMain::cmbItemHeightChange() {}
void TfrmMain::cmbItemIndexChange() {}
void TfrmMain::cmbItemCountChange() {}
void TfrmMain::rdbItemLEDClick() {}
void TfrmMain::speLEDXChange() { NeedRepaint = true; }
void TfrmMain::speLEDWidthChange() { NeedRepaint = true; }
void TfrmMain::speLEDHeightChange() { NeedRepaint = true; }
void TfrmMain::speItemLEDXChange() {}
void TfrmMain::speItemLEDYChange() {}
void TfrmMain::speItemLEDWidthChange() {}
void TfrmMain::speItemLEDHeightChange() {}
void TfrmMain::cmbDotChange() { NeedRepaint = true; }
