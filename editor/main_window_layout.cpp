#include "editor/main_window.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "editor/model/layout.h"
#include "platform/actions.h"
#include "platform/error_report.h"
#include "platform/image_list.h"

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
    runLayout(
        mode, imgMain->Picture().size(), [this] { return scbMain->viewport()->size(); },
        [this, area](const TLayoutPass &pass) {
            const QSize client = scbMain->viewport()->size();
            // The scroll area scrolls over the larger of the picture and the view.
            area->resize(std::max(pass.Horizontal.Range, client.width()),
                         std::max(pass.Vertical.Range, client.height()));
            scbMain->horizontalScrollBar()->setValue(pass.Horizontal.Position);
            scbMain->verticalScrollBar()->setValue(pass.Vertical.Position);
            imgMain->setGeometry(pass.Bounds);
            pnbMain->setGeometry(imgMain->geometry());
        });
}

void TfrmMain::actFitExecute() { scbMainResize(); }
void TfrmMain::actFitWidthExecute() { scbMainResize(); }
void TfrmMain::actFitHeightExecute() { scbMainResize(); }
void TfrmMain::actZoomInExecute() {}
void TfrmMain::actZoomOutExecute() {}
void TfrmMain::actZoom100Execute() { scbMainResize(); }
void TfrmMain::actZoom200Execute() { scbMainResize(); }
void TfrmMain::actZoom300Execute() { scbMainResize(); }

void TfrmMain::lblScreenClick() {}
void TfrmMain::lblScreenMouseEnter() {}
void TfrmMain::lblScreenMouseLeave() {}
void TfrmMain::shpScreenMouseUp() {}
void TfrmMain::btnBlockOkClick() {}
void TfrmMain::btnBlockCancelClick() {}
