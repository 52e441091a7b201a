#include "editor/main_window.h"
#include "platform/image_list.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>
#include <map>

// The tool-bar images of imlMain, drawn here so that no picture file has to
// be shipped for them. Each is drawn on a 20 x 20 grid at twice the pixel
// density, so it stays crisp on high-density screens.
namespace {

constexpr int kImageSize = 20;
constexpr int kImageCount = 75;

const QColor kInk(40, 40, 48);
const QColor kBlue(36, 110, 200);
const QColor kGreen(40, 150, 60);
const QColor kRed(205, 45, 45);
const QColor kYellow(240, 195, 60);
const QColor kPaper(252, 252, 250);

void page(QPainter &p)
{
    QPainterPath path;
    path.moveTo(4, 2);
    path.lineTo(12, 2);
    path.lineTo(16, 6);
    path.lineTo(16, 18);
    path.lineTo(4, 18);
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(12, 2), QPointF(12, 6));
    p.drawLine(QPointF(12, 6), QPointF(16, 6));
}

void folder(QPainter &p, const QColor &fill)
{
    p.setPen(QPen(kInk.lighter(130), 1));
    p.setBrush(fill.darker(115));
    p.drawRect(QRectF(2, 4, 7, 3));
    p.setBrush(fill);
    p.drawRect(QRectF(2, 6, 16, 11));
}

void floppy(QPainter &p, const QColor &body)
{
    p.setPen(QPen(body.darker(150), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(2.5, 2.5, 15, 15), 1.5, 1.5);
    p.setBrush(kPaper);
    p.drawRect(QRectF(5, 3, 10, 6));
    p.setBrush(body.darker(130));
    p.drawRect(QRectF(6, 12, 8, 5));
}

void plus(QPainter &p, const QPointF &c, double r, const QColor &colour)
{
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
}

void minus(QPainter &p, const QPointF &c, double r, const QColor &colour)
{
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
}

void cross(QPainter &p, const QPointF &c, double r, const QColor &colour)
{
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x() - r, c.y() - r), QPointF(c.x() + r, c.y() + r));
    p.drawLine(QPointF(c.x() - r, c.y() + r), QPointF(c.x() + r, c.y() - r));
}

void arrow(QPainter &p, QPointF from, QPointF to, const QColor &colour, double width = 2)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF u(d.x() / len, d.y() / len);
    const QPointF n(-u.y(), u.x());
    const double head = 3.5;
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({to + u, to - u * head + n * head, to - u * head - n * head}));
}

void circleText(QPainter &p, const QString &text)
{
    p.setPen(QPen(kBlue.darker(130), 1));
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(2, 2, 16, 16));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 16, 16), Qt::AlignCenter, text);
}

void magnifier(QPainter &p)
{
    p.setPen(QPen(kInk, 2));
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(3, 3, 10, 10));
    p.setPen(QPen(kInk, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(17, 17));
}

void frame(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(220, 232, 245));
    p.drawRect(QRectF(2.5, 4.5, 15, 11));
}

void zoomText(QPainter &p, const QString &text)
{
    frame(p);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(10);
    p.setFont(f);
    p.setPen(kBlue.darker(140));
    p.drawText(QRectF(2, 4, 16, 12), Qt::AlignCenter, text);
}

void fourWay(QPainter &p, const QColor &colour)
{
    const QPointF c(10, 10);
    arrow(p, c, QPointF(10, 2), colour, 1.5);
    arrow(p, c, QPointF(10, 18), colour, 1.5);
    arrow(p, c, QPointF(2, 10), colour, 1.5);
    arrow(p, c, QPointF(18, 10), colour, 1.5);
}

using Drawer = std::function<void(QPainter &)>;

const std::map<int, Drawer> &drawers()
{
    static const std::map<int, Drawer> table = {
        {TfrmMain::imgNew, [](QPainter &p) { page(p); plus(p, {13, 14}, 3, kGreen); }},
        {TfrmMain::imgOpen, [](QPainter &p) { folder(p, kYellow); }},
        {TfrmMain::imgSave, [](QPainter &p) { floppy(p, kBlue); }},
        {TfrmMain::imgSaveAs,
         [](QPainter &p) {
             floppy(p, kBlue);
             p.setPen(QPen(kRed, 2.5, Qt::SolidLine, Qt::RoundCap));
             p.drawLine(QPointF(11, 17), QPointF(18, 10));
         }},
        {TfrmMain::imgImport,
         [](QPainter &p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(150, 200, 245));
             p.drawRect(QRectF(2.5, 3.5, 15, 13));
             p.setPen(Qt::NoPen);
             p.setBrush(kYellow);
             p.drawEllipse(QRectF(12, 5, 4, 4));
             p.setBrush(kGreen);
             p.drawPolygon(QPolygonF({{3, 16}, {8, 8}, {12, 13}, {14, 11}, {17, 16}}));
         }},
        {TfrmMain::imgHelp, [](QPainter &p) { circleText(p, QStringLiteral("?")); }},
        {TfrmMain::imgAbout, [](QPainter &p) { circleText(p, QStringLiteral("i")); }},
        {TfrmMain::imgItemAdd, [](QPainter &p) { plus(p, {10, 10}, 6, kGreen); }},
        {TfrmMain::imgItemDelete, [](QPainter &p) { cross(p, {10, 10}, 5, kRed); }},
        {TfrmMain::imgPreview,
         [](QPainter &p) {
             QPainterPath eye;
             eye.moveTo(2, 10);
             eye.quadTo(10, 1, 18, 10);
             eye.quadTo(10, 19, 2, 10);
             p.setPen(QPen(kInk, 1.2));
             p.setBrush(kPaper);
             p.drawPath(eye);
             p.setBrush(kBlue);
             p.drawEllipse(QRectF(7, 7, 6, 6));
         }},
        {TfrmMain::imgProjectOpen,
         [](QPainter &p) {
             folder(p, kYellow);
             p.setPen(QPen(kInk, 1));
             for (int y : {10, 13})
                 p.drawLine(QPointF(6, y + 0.5), QPointF(14, y + 0.5));
         }},
        {TfrmMain::imgProjectSave, [](QPainter &p) { floppy(p, kGreen); }},
        {TfrmMain::imgProjectAdd, [](QPainter &p) { page(p); plus(p, {10, 12}, 4, kGreen); }},
        {TfrmMain::imgProjectRemove, [](QPainter &p) { page(p); minus(p, {10, 12}, 4, kRed); }},
        {TfrmMain::imgProjectClear, [](QPainter &p) { page(p); cross(p, {10, 12}, 3.5, kRed); }},
        {TfrmMain::imgProjectUp, [](QPainter &p) { arrow(p, {10, 17}, {10, 3}, kBlue, 2.5); }},
        {TfrmMain::imgProjectDown, [](QPainter &p) { arrow(p, {10, 3}, {10, 17}, kBlue, 2.5); }},
        {TfrmMain::imgProjectZuzez,
         [](QPainter &p) {
             const QColor box(190, 140, 80);
             p.setPen(QPen(box.darker(160), 1));
             p.setBrush(box);
             p.drawRect(QRectF(3.5, 7.5, 13, 10));
             p.setBrush(box.lighter(120));
             p.drawPolygon(QPolygonF({{3.5, 7.5}, {6, 3.5}, {14, 3.5}, {16.5, 7.5}}));
             p.setPen(QPen(box.darker(160), 2));
             p.drawLine(QPointF(10, 4), QPointF(10, 17));
         }},
        {TfrmMain::imgProjectEdit,
         [](QPainter &p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kYellow);
             p.drawPolygon(QPolygonF({{4, 16}, {5, 12}, {14, 3}, {17, 6}, {8, 15}}));
             p.setBrush(kInk);
             p.drawPolygon(QPolygonF({{4, 16}, {5, 12}, {8, 15}}));
         }},
        {TfrmMain::imgZoomIn, [](QPainter &p) { magnifier(p); plus(p, {8, 8}, 2.5, kInk); }},
        {TfrmMain::imgZoomOut, [](QPainter &p) { magnifier(p); minus(p, {8, 8}, 2.5, kInk); }},
        {TfrmMain::imgItemFind,
         [](QPainter &p) {
             p.setPen(QPen(kInk, 1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
             p.setBrush(kPaper);
             p.drawPolygon(QPolygonF({{5, 2}, {5, 16}, {8.5, 12.5}, {11, 18}, {13, 17}, {10.5, 11.5}, {15, 11.5}}));
         }},
        {TfrmMain::imgItemRect,
         [](QPainter &p) {
             p.setPen(QPen(kRed, 1.5, Qt::DashLine));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(3, 4, 14, 12));
             p.setPen(QPen(kInk, 1));
             p.drawLine(QPointF(10, 7), QPointF(10, 13));
             p.drawLine(QPointF(7, 10), QPointF(13, 10));
         }},
        {TfrmMain::imgFileList,
         [](QPainter &p) {
             page(p);
             p.setPen(QPen(kBlue, 1.5));
             for (int y : {8, 11, 14})
                 p.drawLine(QPointF(6, y), QPointF(14, y));
         }},
        {TfrmMain::imgLED,
         [](QPainter &p) {
             QRadialGradient g(QPointF(8.5, 8.5), 8);
             g.setColorAt(0, QColor(255, 170, 170));
             g.setColorAt(1, kRed);
             p.setPen(QPen(kRed.darker(160), 1));
             p.setBrush(g);
             p.drawEllipse(QRectF(3, 3, 14, 14));
         }},
        {TfrmMain::imgMove,
         [](QPainter &p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(QColor(220, 232, 245));
             p.drawRect(QRectF(6.5, 6.5, 7, 7));
             fourWay(p, kBlue);
         }},
        {TfrmMain::imgFit,
         [](QPainter &p) {
             frame(p);
             arrow(p, {7, 8}, {4, 6}, kBlue, 1.2);
             arrow(p, {13, 8}, {16, 6}, kBlue, 1.2);
             arrow(p, {7, 12}, {4, 14}, kBlue, 1.2);
             arrow(p, {13, 12}, {16, 14}, kBlue, 1.2);
         }},
        {TfrmMain::imgFitWidth,
         [](QPainter &p) {
             frame(p);
             arrow(p, {10, 10}, {4, 10}, kBlue, 1.5);
             arrow(p, {10, 10}, {16, 10}, kBlue, 1.5);
         }},
        {TfrmMain::imgFitHeight,
         [](QPainter &p) {
             frame(p);
             arrow(p, {10, 10}, {10, 6}, kBlue, 1.5);
             arrow(p, {10, 10}, {10, 14}, kBlue, 1.5);
         }},
        {TfrmMain::imgZoom100, [](QPainter &p) { zoomText(p, QStringLiteral("1:1")); }},
        {TfrmMain::imgZoom200, [](QPainter &p) { zoomText(p, QStringLiteral("2:1")); }},
        {TfrmMain::imgZoom300, [](QPainter &p) { zoomText(p, QStringLiteral("3:1")); }},
        {TfrmMain::imgPan, [](QPainter &p) { fourWay(p, kInk); }},
    };
    return table;
}

} // namespace

void TfrmMain::createImages()
{
    imlMain->Clear();
    imlMain->SetSize(kImageSize, kImageSize);
    for (int i = 0; i < kImageCount; ++i) {
        QPixmap pixmap(kImageSize * 2, kImageSize * 2);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        const auto found = drawers().find(i);
        if (found != drawers().end()) {
            QPainter p(&pixmap);
            p.setRenderHint(QPainter::Antialiasing);
            found->second(p);
        }
        imlMain->Add(pixmap);
    }
}
