/*
 * Handles zoom and fit layout, and the block panel that turns block counts into a screen size.
 * scbMainResize takes its mode from whichever zoom action is checked, and runLayout calls back
 * once per layout pass. Each pass sizes the scrolled area, sets both scroll positions, and puts
 * the picture and the paint box on the same rectangle. A click on the screen label or the screen
 * shape shows or hides the block panel. The panel's OK button writes the computed size into the
 * width and height editors; Cancel only hides it.
 */
#include "editor/main_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "editor/model/layout.h"
#include "platform/actions.h"
#include "platform/error_report.h"
#include "platform/image_list.h"

// Button clicks run through Guarded, like the form's other Qt signal handlers.
void TfrmMain::setupLayout()
{
    actFit->OnExecute = [this] { actFitExecute(); };
    actFitWidth->OnExecute = [this] { actFitWidthExecute(); };
    actFitHeight->OnExecute = [this] { actFitHeightExecute(); };
    actZoomIn->OnExecute = [this] { actZoomInExecute(); };
    actZoomOut->OnExecute = [this] { actZoomOutExecute(); };
    actZoom100->OnExecute = [this] { actZoom100Execute(); };
    actZoom200->OnExecute = [this] { actZoom200Execute(); };
    actZoom300->OnExecute = [this] { actZoom300Execute(); };
    shpScreen->OnMouseUp = [this](QMouseEvent *) { shpScreenMouseUp(); };
    connect(btnBlockOk, &QPushButton::clicked, this, [this] { Guarded([this] { btnBlockOkClick(); }); });
    connect(btnBlockCancel, &QPushButton::clicked, this, [this] { Guarded([this] { btnBlockCancelClick(); }); });
}

void TfrmMain::scbMainResize()
{
    // The first checked action in this order wins, so if Fit and Zoom100 were both checked the
    // mode would be Fit. With none checked the mode stays None.
    TZoomMode mode = TZoomMode::None;
    if (actFit->Checked())
        mode = TZoomMode::Fit;
    else if (actFitWidth->Checked())
        mode = TZoomMode::FitWidth;
    else if (actFitHeight->Checked())
        mode = TZoomMode::FitHeight;
    else if (actZoom100->Checked())
        mode = TZoomMode::Zoom100;
    else if (actZoom200->Checked())
        mode = TZoomMode::Zoom200;
    else if (actZoom300->Checked())
        mode = TZoomMode::Zoom300;

    QWidget *area = scbMain->widget();
    // The view size is passed as a function, not a value, so that each pass can read it again
    // after the previous pass changed the scroll bars.
    runLayout(
        mode, imgMain->Picture().size(), [this] { return scbMain->viewport()->size(); },
        [this, area](const TLayoutPass &pass) {
            // This is read afresh inside the pass, because scroll bars shown or hidden by the last
            // pass change it.
            const QSize client = scbMain->viewport()->size();
            // The scroll area scrolls over the larger of the picture and the view.
            area->resize(std::max(pass.Horizontal.Range, client.width()),
                         std::max(pass.Vertical.Range, client.height()));
            scbMain->horizontalScrollBar()->setValue(pass.Horizontal.Position);
            scbMain->verticalScrollBar()->setValue(pass.Vertical.Position);
            // The paint box lies exactly over the picture, so the mouse handlers get points in the
            // picture's own coordinates.
            imgMain->setGeometry(pass.Bounds);
            pnbMain->setGeometry(imgMain->geometry());
            // The scroll box shows or hides its scroll bars in a queued call;
            // the next pass is to see the client size they leave.
            QCoreApplication::sendPostedEvents(scbMain, QEvent::MetaCall);
        });
}

// scbMainResize reads the mode from the actions' checked states, so each of these only lays the
// view out again.
void TfrmMain::actFitExecute() { scbMainResize(); }
void TfrmMain::actFitWidthExecute() { scbMainResize(); }
void TfrmMain::actFitHeightExecute() { scbMainResize(); }
void TfrmMain::actZoomInExecute() {}
void TfrmMain::actZoomOutExecute() {}
void TfrmMain::actZoom100Execute() { scbMainResize(); }
void TfrmMain::actZoom200Execute() { scbMainResize(); }
void TfrmMain::actZoom300Execute() { scbMainResize(); }

// Both coordinates are mapped into the form: x from Panel3's left edge and y from the label's
// bottom edge.
void TfrmMain::lblScreenClick()
{
    // Just under the label, at the left edge of the picture area.
    const QPoint at(Panel3->mapTo(this, QPoint(0, 0)).x(), lblScreen->mapTo(this, QPoint(0, lblScreen->height())).y());
    pnlBlock->move(at);
    pnlBlock->setVisible(!pnlBlock->isVisible());
    // The panel is raised so that it shows above the canvas next to it.
    pnlBlock->raise();
}

// Both hover handlers keep the font bold, so hovering changes only the underline.
void TfrmMain::lblScreenMouseEnter()
{
    QFont font = lblScreen->font();
    font.setBold(true);
    font.setUnderline(true);
    lblScreen->setFont(font);
}

void TfrmMain::lblScreenMouseLeave()
{
    QFont font = lblScreen->font();
    font.setBold(true);
    font.setUnderline(false);
    lblScreen->setFont(font);
}

// A release on the screen shape works as a click on the label and toggles the panel.
void TfrmMain::shpScreenMouseUp() { lblScreenClick(); }

// cmbTABCount passes its index, not its text, to blockPanelScreen.
void TfrmMain::btnBlockOkClick()
{
    // Setting the editors runs their change handlers, which ask for a repaint.
    const QSize screen = blockPanelScreen(imgMain->Picture().size(), speBlockWidth->value(), speBlockHeight->value(),
                                          chbTAB->isChecked(), speTABHeight->value(), cmbTABCount->currentIndex());
    speWidth->setValue(screen.width());
    speHeight->setValue(screen.height());
    pnlBlock->hide();
}

// Cancel leaves the width and height editors as they are.
void TfrmMain::btnBlockCancelClick() { pnlBlock->hide(); }
