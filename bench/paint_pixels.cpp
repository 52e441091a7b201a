// The canvas's pixels as a list of fingerprints, to prove that a change of
// the paint's code leaves every pixel as it was: several hundred scenes
// (the paint benchmark's and the canvas tests' skins, each under every dot
// style, with names and preview on and off, during a drag, clipped, shifted
// and scaled, on images of several formats, on one thread and on eight),
// one line "name sha1" each. The fingerprints depend on the machine's Qt
// and fonts: keep a list made here before the change and compare on the
// same machine after it.
//
// Usage: paint_pixels --write FILE     writes the list
//        paint_pixels --compare FILE   lists every scene whose pixels differ
//                                      from FILE's, or that FILE lacks;
//                                      exit code 1 when there is any

#include "bench/paint_scenes.h"
#include "editor/model/item.h"
#include "editor/model/paint.h"

#include <QCryptographicHash>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>

namespace {

using Skin = PaintScene;

Skin withTabs(Skin skin)
{
    skin.input.TabOn = true;
    skin.input.Grid.TabH = 3;
    skin.input.Grid.TabCount = 2;
    return skin;
}

// The rows of Skin with these indices selected, the others not.
void select(Skin &skin, std::initializer_list<int> rows)
{
    for (size_t i = 0; i < skin.input.Rows.size(); ++i)
        skin.input.Rows[i].Selected = std::find(rows.begin(), rows.end(), static_cast<int>(i)) != rows.end();
}

// Small skins of the canvas tests: a few items each on a grid of 10-pixel
// blocks, with LEDs, overlaps, selections and items that are not drawn.
Skin mixed()
{
    Skin skin(QSize(400, 300), 40, 30);
    skin.add(0, 2, 2, 12, 12, 1, 1);
    skin.add(1, 8, 8, 18, 18, 2, 2);    // overlaps the first
    skin.add(2, 20, 2, 30, 12, 1, 1);
    skin.add(3, 30, 2, 36, 12, 1, 1);   // shares an edge with the third
    skin.add(4, 3, 3, 8, 8, 1, 1).W = 0;  // no cells
    skin.add(5, 20, 15, 30, 25, 3, 2);
    skin.input.Rows[5].Checked = false;
    TItem &leds = skin.add(6, 0, 20, 30, 30, 3, 2);
    leds.Count = 4;
    leds.LEDs = 3;
    leds.ItemLED = true;
    leds.LedX = 20, leds.LedY = 30, leds.LedW = 25, leds.LedH = 15;
    select(skin, {1, 5});
    skin.input.Grid.GlobalLedX = 50;
    skin.input.Grid.GlobalLedY = 50;
    skin.input.Grid.GlobalLedW = 40;
    skin.input.Grid.GlobalLedH = 40;
    skin.input.ItemIndex = 6;
    skin.input.LedColor1 = QColor(10, 200, 10);
    skin.input.LedColor2 = QColor(200, 10, 200);
    return skin;
}

Skin oddScale()  // 317 x 203 on 23 x 17 blocks: no block of whole pixels
{
    Skin skin(QSize(317, 203), 23, 17);
    skin.input.Dot = 2;
    skin.add(0, 1, 1, 9, 7, 5, 3).LEDs = 15;
    skin.add(1, 6, 4, 14, 12, 9, 9).LEDs = 40;
    skin.add(2, 15, 2, 22, 16, 3, 20).LEDs = 60;
    skin.add(3, 0, 12, 6, 17, 1, 1);
    select(skin, {1});
    skin.input.ItemIndex = 2;
    return skin;
}

Skin largeNames()  // names too large for the glyph cache, one wider than the canvas
{
    Skin skin(QSize(1200, 900), 40, 30);
    skin.add(0, 0, 0, 20, 12, 1, 1).Name = "Volume Buttons";
    skin.add(0, 20, 16, 40, 28, 2, 1).Name = "Volume Buttons";
    skin.add(3, 21, 16, 27, 28, 1, 1);
    skin.add(1, -20, -15, 60, 45, 1, 1).Name = "HH";
    select(skin, {0, 1});
    skin.input.ItemIndex = 1;
    return skin;
}

Skin manyCells()  // 67,600 cells of 10 x 10 pixels in one item
{
    Skin skin(QSize(2600, 2600), 260, 260);
    skin.add(0, 0, 0, 260, 260, 260, 260);
    skin.add(1, 100, 100, 103, 102, 2000, 3000);  // cells under a pixel
    skin.input.ItemIndex = 0;
    return skin;
}

Skin hostile()  // counts and sizes no editor gives
{
    constexpr int32_t kHuge = 2'000'000'000;
    Skin skin(QSize(400, 300), 40, 30);
    skin.add(1, 2, 2, 12, 12, 4, 4);
    skin.add(2, 2, 15, 12, 25, 2, 3);
    const int32_t shapes[][4] = {{40, 30, kHuge, kHuge}, {40, 30, kHuge, 1}, {40, 30, 1, kHuge},
                                 {40, 30, 46341, 46341}, {kHuge, kHuge, 3, kHuge}};
    for (const auto &s : shapes) {
        TItem &item = skin.add(3, 22, 3, s[0], s[1], s[2], s[3]);
        item.Count = item.LEDs = INT32_MAX;
        item.ItemLED = s[2] == 3 || s[2] == 46341;
        item.LedX = item.LedY = kHuge;
        item.LedW = item.LedH = -kHuge;
    }
    select(skin, {1});
    skin.input.ItemIndex = 3;
    return skin;
}

// Random items over most of a small grid, all overlapping: warnings many
// deep. Without names, which the other skins show.
Skin crowdedOverlaps()
{
    Skin skin(QSize(1100, 520), 30, 14);
    uint64_t state = 0x2545f4914f6cdd1dull;
    auto below = [&state](int n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state >> 33) % static_cast<uint64_t>(n));
    };
    for (int i = 0; i < 600; ++i) {
        const int x = below(30), y = below(14);
        skin.add(i, x, y, x + 1 + below(30 - x), y + 1 + below(14 - y), 4, 4);
    }
    skin.input.ItemIndex = 17;
    skin.input.PreviewText = false;
    return skin;
}

Skin tiled(QSize canvas, int count, int columns, int width, int height, int screenW, int screenH, int wider)
{
    return tiledScene(canvas, count, columns, width, height, screenW, screenH, wider);
}

const std::pair<const char *, std::function<Skin()>> kSkins[] = {
    {"bench large", [] { return tiled(QSize(1920, 1080), 10, 5, 8, 15, 40, 30, 25); }},
    {"bench 500", [] { return tiled(QSize(1920, 1080), 500, 40, 5, 6, 200, 100, 25); }},
    {"bench 10000", [] { return tiled(QSize(1920, 1080), 10000, 200, 4, 6, 800, 600, 25); }},
    {"bench 20000", [] { return tiled(QSize(1920, 1080), 20000, 200, 4, 6, 800, 600, 25); }},
    {"bands 500", [] { return withTabs(tiled(QSize(1920, 1080), 500, 40, 5, 6, 200, 100, 5)); }},
    {"bands crowded", [] { return withTabs(tiled(QSize(1920, 1080), 3000, 100, 4, 6, 400, 200, 5)); }},
    {"bands odd size", [] { return withTabs(tiled(QSize(1013, 977), 120, 12, 7, 5, 83, 71, 5)); }},
    {"mixed", mixed},
    {"odd scale", oddScale},
    {"large names", largeNames},
    {"many cells", manyCells},
    {"hostile", hostile},
    {"crowded overlaps", crowdedOverlaps},
};

// How a skin is painted: the image, the painter's state and the threads.
struct Target
{
    QImage::Format Format = QImage::Format_ARGB32_Premultiplied;
    QSize Margin{40, 60};  // the image is larger than the canvas by this
    int Threads = 8;
    QTransform Transform;
    QRegion Clip;
    int Dpi = 0;
    qreal Opacity = 1;
    bool Backdrop = true;
};

using Variant = std::function<void(TPaintInput &, Target &)>;

const std::pair<const char *, Variant> kVariants[] = {
    {"plain", [](TPaintInput &, Target &) {}},
    {"one thread", [](TPaintInput &, Target &t) { t.Threads = 1; }},
    {"rgb32", [](TPaintInput &, Target &t) { t.Format = QImage::Format_RGB32; }},
    {"rgb32 one thread", [](TPaintInput &, Target &t) { t.Format = QImage::Format_RGB32, t.Threads = 1; }},
    {"argb32", [](TPaintInput &, Target &t) { t.Format = QImage::Format_ARGB32; }},
    {"rgb888", [](TPaintInput &, Target &t) { t.Format = QImage::Format_RGB888; }},
    {"canvas size", [](TPaintInput &, Target &t) { t.Margin = QSize(); }},
    {"no backdrop", [](TPaintInput &, Target &t) { t.Backdrop = false; }},
    {"dot 0", [](TPaintInput &in, Target &) { in.Dot = 0; }},
    {"dot 1", [](TPaintInput &in, Target &) { in.Dot = 1; }},
    {"dot 2", [](TPaintInput &in, Target &) { in.Dot = 2; }},
    {"dot 4", [](TPaintInput &in, Target &) { in.Dot = 4; }},
    {"dot 4 one thread", [](TPaintInput &in, Target &t) { in.Dot = 4, t.Threads = 1; }},
    {"names off", [](TPaintInput &in, Target &) { in.PreviewText = false; }},
    {"preview off", [](TPaintInput &in, Target &) { in.Preview = false; }},
    {"preview off names off", [](TPaintInput &in, Target &) { in.Preview = false, in.PreviewText = false; }},
    {"no current", [](TPaintInput &in, Target &) { in.ItemIndex = -1; }},
    {"first current", [](TPaintInput &in, Target &) { in.ItemIndex = 0; }},
    {"drag", [](TPaintInput &in, Target &) {
         in.Drawing = true;
         in.DragStart = QPoint(in.Grid.ScreenW - 3, in.Grid.ScreenH - 2);
         in.DragEnd = QPoint(2, 1);
     }},
    {"drag dot 1 rgb888", [](TPaintInput &in, Target &t) {
         in.Drawing = true, in.Dot = 1, t.Format = QImage::Format_RGB888;
         in.DragStart = QPoint(1, 1);
         in.DragEnd = QPoint(in.Grid.ScreenW / 2, in.Grid.ScreenH / 2);
     }},
    {"tabs 1", [](TPaintInput &in, Target &) { in.TabOn = true, in.Grid.TabH = 2, in.Grid.TabCount = 1; }},
    {"tabs 4", [](TPaintInput &in, Target &) { in.TabOn = true, in.Grid.TabH = 1, in.Grid.TabCount = 4; }},
    {"tabs off 3", [](TPaintInput &in, Target &) { in.TabOn = false, in.Grid.TabCount = 3; }},
    {"clip", [](TPaintInput &, Target &t) { t.Clip = QRegion(37, 21, 290, 250); }},
    {"clip one thread", [](TPaintInput &, Target &t) { t.Clip = QRegion(37, 101, 1500, 877), t.Threads = 1; }},
    {"clip rgb888", [](TPaintInput &, Target &t) {
         t.Clip = QRegion(37, 21, 290, 250), t.Format = QImage::Format_RGB888;
     }},
    {"clip two rectangles", [](TPaintInput &, Target &t) {
         t.Clip = QRegion(10, 10, 200, 150) + QRegion(150, 100, 900, 700);
     }},
    {"shifted", [](TPaintInput &, Target &t) { t.Transform.translate(17, 31), t.Clip = QRegion(0, 0, 1920, 1080); }},
    {"above dpi 120", [](TPaintInput &, Target &t) { t.Transform.translate(-9, -53), t.Dpi = 120; }},
    {"half pixel", [](TPaintInput &, Target &t) { t.Transform.translate(0.5, 0.25); }},
    {"scaled down", [](TPaintInput &, Target &t) { t.Transform.scale(0.5, 0.5); }},
    {"scaled up", [](TPaintInput &, Target &t) { t.Transform.scale(1.5, 1.25), t.Threads = 1; }},
    {"opacity", [](TPaintInput &, Target &t) { t.Opacity = 0.5; }},
    {"dpi 144 rgb32", [](TPaintInput &, Target &t) { t.Dpi = 144, t.Format = QImage::Format_RGB32; }},
    {"grid refused", [](TPaintInput &in, Target &) { in.Grid.ScreenW = 0; }},
};

// The benchmark's picture, with lines that show how it is stretched.
QImage backdropPicture()
{
    QImage picture = skinPicture();
    QPainter p(&picture);
    p.setPen(QColor(250, 240, 20));
    for (int x = 0; x < 1280; x += 37)
        p.drawLine(x, 0, 1279 - x, 719);
    return picture;
}

// The fingerprint of one paint: the image's pixels and what the paint
// handed back.
QByteArray paintPrint(TPaintInput input, const Target &target, const QImage &picture)
{
    QImage image(input.Canvas + target.Margin, target.Format);
    if (target.Dpi > 0) {
        image.setDotsPerMeterX(qRound(target.Dpi / 0.0254));
        image.setDotsPerMeterY(qRound(target.Dpi / 0.0254));
    }
    image.fill(QColor(40, 70, 100));
    input.Backdrop = target.Backdrop ? &picture : nullptr;
    TPaintResult result;
    bool refused = false;
    {
        QPainter painter(&image);
        painter.setTransform(target.Transform);
        if (!target.Clip.isEmpty())
            painter.setClipRegion(target.Clip);
        painter.setOpacity(target.Opacity);
        try {
            result = paintCanvas(painter, input, target.Threads);
        } catch (const std::exception &) {
            refused = true;
        }
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const qsizetype lineBytes = (static_cast<qsizetype>(image.width()) * image.depth() + 7) / 8;
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(image.constScanLine(y)), lineBytes));
    const QString outcome = QStringLiteral("%1 %2 %3x%4+%5*%6 %7,%8,%9,%10 %11 %12 %13 %14 %15")
                                .arg(refused)
                                .arg(result.Painted)
                                .arg(result.Grid.ScreenW)
                                .arg(result.Grid.ScreenH)
                                .arg(result.Grid.TabH)
                                .arg(result.Grid.TabCount)
                                .arg(result.Grid.GlobalLedX)
                                .arg(result.Grid.GlobalLedY)
                                .arg(result.Grid.GlobalLedW)
                                .arg(result.Grid.GlobalLedH)
                                .arg(result.ScaleX, 0, 'g', 17)
                                .arg(result.ScaleY, 0, 'g', 17)
                                .arg(result.HasStatus)
                                .arg(result.Status)
                                .arg(result.RefreshRequested);
    hash.addData(outcome.toUtf8());
    return hash.result().toHex();
}

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "--write" && mode != "--compare") {
        std::fprintf(stderr, "usage: %s --write FILE | --compare FILE\n", argv[0]);
        return 2;
    }
    std::map<std::string, std::string> expected;
    if (mode == "--compare") {
        std::ifstream in(argv[2]);
        if (!in) {
            std::fprintf(stderr, "cannot read %s\n", argv[2]);
            return 2;
        }
        for (std::string line; std::getline(in, line);)
            if (const auto cut = line.rfind(' '); cut != std::string::npos)
                expected[line.substr(0, cut)] = line.substr(cut + 1);
    }
    std::ofstream out;
    if (mode == "--write") {
        out.open(argv[2]);
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 2;
        }
    }
    const QImage picture = backdropPicture();
    int scenes = 0, differ = 0;
    for (const auto &[skinName, make] : kSkins) {
        const Skin skin = make();
        for (const auto &[variantName, vary] : kVariants) {
            TPaintInput input = skin.input;
            Target target;
            vary(input, target);
            const std::string name = std::string(skinName) + ", " + variantName;
            const std::string print = paintPrint(input, target, picture).toStdString();
            ++scenes;
            if (out.is_open()) {
                out << name << ' ' << print << '\n';
                continue;
            }
            const auto found = expected.find(name);
            if (found == expected.end() || found->second != print) {
                ++differ;
                std::printf("differs: %s\n", name.c_str());
            }
        }
    }
    if (out.is_open()) {
        out.close();
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 2;
        }
    }
    std::printf("%d scenes, %d differ\n", scenes, differ);
    return differ == 0 ? 0 : 1;
}
