/*
 * Fills imlMain with kImageCount slots, indexed from 0, of 20 by 20 logical images. Each slot is a
 * transparent pixmap at twice the pixel density. A slot whose index appears in kIconFiles also
 * gets its SVG from the resources drawn over the full 20 by 20 area. One pixmap is added for every
 * index, drawn or not, so each action's image index always lands on its own picture.
 */
#include "editor/main_window.h"
#include "platform/image_list.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <iterator>

// The tool-bar images of imlMain: pictures of ours in resources/icons/,
// drawn on a 20 x 20 grid and rendered at twice the pixel density, so that
// they stay crisp on high-density screens. Indices without a picture stay
// empty; the actions refer to the images by index.
namespace {

constexpr int kImageSize = 20;
// The loop covers indices 0 to 74 only, so a kIconFiles entry with an index of 75 or more never
// gets drawn.
constexpr int kImageCount = 75;

struct TIconFile
{
    int index;
    const char *name;
};

constexpr TIconFile kIconFiles[] = {
    {TfrmMain::imgNew, "new"},
    {TfrmMain::imgOpen, "open"},
    {TfrmMain::imgSave, "save"},
    {TfrmMain::imgSaveAs, "save-as"},
    {TfrmMain::imgImport, "import"},
    {TfrmMain::imgHelp, "help"},
    {TfrmMain::imgAbout, "about"},
    {TfrmMain::imgItemAdd, "item-add"},
    {TfrmMain::imgItemDelete, "item-delete"},
    {TfrmMain::imgPreview, "preview"},
    {TfrmMain::imgProjectOpen, "project-open"},
    {TfrmMain::imgProjectSave, "project-save"},
    {TfrmMain::imgProjectAdd, "project-add"},
    {TfrmMain::imgProjectRemove, "project-remove"},
    {TfrmMain::imgProjectClear, "project-clear"},
    {TfrmMain::imgProjectUp, "project-up"},
    {TfrmMain::imgProjectDown, "project-down"},
    {TfrmMain::imgProjectZuzez, "project-package"},
    {TfrmMain::imgProjectEdit, "project-edit"},
    {TfrmMain::imgZoomIn, "zoom-in"},
    {TfrmMain::imgZoomOut, "zoom-out"},
    {TfrmMain::imgItemFind, "item-find"},
    {TfrmMain::imgItemRect, "item-rect"},
    {TfrmMain::imgFileList, "file-list"},
    {TfrmMain::imgLED, "led"},
    {TfrmMain::imgMove, "move"},
    {TfrmMain::imgFit, "fit"},
    {TfrmMain::imgFitWidth, "fit-width"},
    {TfrmMain::imgFitHeight, "fit-height"},
    {TfrmMain::imgZoom100, "zoom-100"},
    {TfrmMain::imgZoom200, "zoom-200"},
    {TfrmMain::imgZoom300, "zoom-300"},
    {TfrmMain::imgPan, "pan"},
};

// Searches kIconFiles linearly and returns the first match; nullptr marks a slot that has no
// picture and stays blank.
const char *iconFileName(int index)
{
    for (const TIconFile &f : kIconFiles)
        if (f.index == index)
            return f.name;
    return nullptr;
}

} // namespace

void TfrmMain::createImages()
{
    imlMain->Clear();
    imlMain->SetSize(kImageSize, kImageSize);
    for (int i = 0; i < kImageCount; ++i) {
        // The pixmap is 40 by 40 device pixels; with a ratio of 2 it measures 20 by 20 logical
        // pixels, which is the rectangle the SVG is rendered into below.
        QPixmap pixmap(kImageSize * 2, kImageSize * 2);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        if (const char *name = iconFileName(i)) {
            QSvgRenderer svg(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name)));
            QPainter p(&pixmap);
            svg.render(&p, QRectF(0, 0, kImageSize, kImageSize));
        }
        // Adding on every pass, including the blank ones, keeps the i-th Add at slot i.
        imlMain->Add(pixmap);
    }
}
