// Paints a skin decoded from the input: its globals (grid, tab rows, LED
// rectangle), any number of items of any shape, rectangle and LED position,
// the selection and the current row, into a target image of any size and of
// each format the canvas paints into, at any zoom, shift and clip, in 1 to
// 8 bands, with or without Preview, names and dots. The paint must return,
// and leave every pixel outside the clip, and every byte around the target
// image, as it was. The canvas is built with every direct write checked
// (PELLIX_CHECKED_PIXELS), so a write outside the clip stops it at once.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <stdexcept>
#include <vector>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include "editor/model/item.h"
#include "editor/model/paint.h"

namespace {

// Each input's work stays bounded: the target's area and the items.
constexpr int kMaxSide = 2000;
constexpr int64_t kMaxArea = 1'000'000;
constexpr int kMaxItems = 2000;
// Bytes around the target image, in the same buffer: a write past the
// image lands there.
constexpr int kGuard = 64;
constexpr uint8_t kGuardByte = 0xa5;

const char *const kNames[] = {"Volume Buttons", "Pad (A-B)", "Keys", "Tempo", "W", "", "Style Selection Buttons"};

// Mostly small values near the grid, now and then anything at all.
int32_t number(FuzzedDataProvider &in, int32_t low, int32_t high)
{
    return in.ConsumeIntegralInRange<uint8_t>(0, 15) == 0 ? in.ConsumeIntegral<int32_t>()
                                                          : in.ConsumeIntegralInRange(low, high);
}

int32_t saturated(int64_t v)
{
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

TItem item(FuzzedDataProvider &in, const TItem *before)
{
    TItem it;
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 0:  // stacked exactly on the one before
        if (before)
            return *before;
        break;
    case 1:  // on the rectangle of the one before
        if (before) {
            it.X1 = before->X1, it.Y1 = before->Y1, it.X2 = before->X2, it.Y2 = before->Y2;
        }
        break;
    default:
        break;
    }
    if (it.X1 == 0 && it.X2 == 0) {
        it.X1 = number(in, -4, 120);
        it.Y1 = number(in, -4, 80);
        it.X2 = saturated(int64_t(it.X1) + number(in, -2, 30));
        it.Y2 = saturated(int64_t(it.Y1) + number(in, -2, 20));
    }
    it.Active = true;
    it.Name = kNames[in.ConsumeIntegralInRange<size_t>(0, std::size(kNames) - 1)];
    it.W = number(in, 0, 20);
    it.H = number(in, 0, 12);
    it.Max = number(in, 0, 240);
    it.Count = number(in, 0, 240);
    it.Sub = number(in, 0, 4);
    it.LEDs = number(in, 0, 240);
    it.ItemLED = in.ConsumeBool();
    if (it.ItemLED) {
        it.LedX = number(in, -10, 110);
        it.LedY = number(in, -10, 110);
        it.LedW = number(in, -10, 110);
        it.LedH = number(in, -10, 110);
    }
    return it;
}

}  // namespace

// The fonts that Qt loads for each band's thread are kept in that thread's
// own storage, which the leak checker does not look through: what they
// hold (Qt's font engines and glyph sets, FreeType's faces, HarfBuzz's
// shaping, fontconfig's patterns) is reported as lost when the run ends.
// Memory that the canvas allocates through Qt Gui (its images) or Qt's
// containers goes unreported with them; the canvas holds all it allocates
// in owning values, and the stores bound what they keep.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libfreetype.so\nleak:libharfbuzz.so\nleak:libQt6Gui.so\n"
           "leak:QArrayData::allocate\n";
}

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    // The bands' threads stay, and with them the fonts each has loaded.
    QThreadPool::globalInstance()->setExpiryTimeout(-1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    // The target: one of the formats the canvas writes into directly, and
    // two it leaves to the painter.
    const QImage::Format formats[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32,
                                      QImage::Format_ARGB32, QImage::Format_RGB888};
    const QImage::Format format = formats[in.ConsumeIntegralInRange(0, 3)];
    const int width = in.ConsumeIntegralInRange(1, kMaxSide);
    const int height = in.ConsumeIntegralInRange(1, static_cast<int>(std::min<int64_t>(kMaxSide, kMaxArea / width)));

    TPaintInput input;
    input.Picture = QSize(number(in, 1, 4000), number(in, 1, 4000));
    // The canvas as displayed: names are made whole for their item's size
    // at this zoom, so a larger one costs more whatever the target.
    input.Canvas = QSize(in.ConsumeIntegralInRange(0, 2 * kMaxSide), in.ConsumeIntegralInRange(0, 2 * kMaxSide));
    input.Grid.ScreenW = number(in, 1, 120);
    input.Grid.ScreenH = number(in, 1, 80);
    input.TabOn = in.ConsumeBool();
    input.Grid.TabH = number(in, 0, 10);
    input.Grid.TabCount = number(in, 0, 4);
    input.Grid.GlobalLedX = number(in, -10, 110);
    input.Grid.GlobalLedY = number(in, -10, 110);
    input.Grid.GlobalLedW = number(in, -10, 110);
    input.Grid.GlobalLedH = number(in, -10, 110);
    input.Preview = in.ConsumeBool();
    input.PreviewText = in.ConsumeBool();
    input.Dot = in.ConsumeIntegralInRange(0, 4);
    input.Drawing = in.ConsumeIntegralInRange(0, 7) == 0;
    input.DragStart = QPoint(number(in, -4, 120), number(in, -4, 80));
    input.DragEnd = QPoint(number(in, -4, 120), number(in, -4, 80));
    const int threads = in.ConsumeIntegralInRange(1, 8);
    // Far shifts as far as the painter's own sums stay in range.
    const int far = in.ConsumeIntegralInRange(0, 15) == 0 ? 1 << 27 : 4 * kMaxSide;
    const QPoint shift(in.ConsumeIntegralInRange(-far, far), in.ConsumeIntegralInRange(-far, far));
    QRect clip;
    if (in.ConsumeBool())
        clip = QRect(in.ConsumeIntegralInRange(-kGuard, width), in.ConsumeIntegralInRange(-kGuard, height),
                     in.ConsumeIntegralInRange(0, width + kGuard), in.ConsumeIntegralInRange(0, height + kGuard));

    const int count = in.ConsumeIntegralInRange(0, kMaxItems);
    std::deque<TItem> items;
    for (int i = 0; i < count && in.remaining_bytes() > 0; ++i) {
        items.push_back(item(in, items.empty() ? nullptr : &items.back()));
        const uint8_t state = in.ConsumeIntegral<uint8_t>();
        input.Rows.push_back({&items.back(), (state & 7) != 0, (state & 8) != 0});
    }
    input.ItemIndex = input.Rows.empty() ? -1 : in.ConsumeIntegralInRange<int32_t>(-1, int32_t(input.Rows.size()));
    const bool backdrop = in.ConsumeBool();
    QImage picture(3, 2, QImage::Format_RGB32);
    picture.fill(qRgb(10, 200, 30));
    if (backdrop)
        input.Backdrop = &picture;

    // The target image lies within a larger buffer, kGuard bytes of which
    // around it are set to kGuardByte.
    const int depth = QImage(1, 1, format).depth() / 8;
    const qsizetype stride = ((static_cast<qsizetype>(width) * depth + 3) & ~qsizetype(3)) + 2 * kGuard;
    std::vector<uint8_t> buffer(static_cast<size_t>(stride) * (height + 2) + 2 * kGuard, kGuardByte);
    uint8_t *const first = buffer.data() + stride + kGuard;
    for (int y = 0; y < height; ++y)
        std::memset(first + y * stride, 0x40 + y % 64, static_cast<size_t>(width) * depth);
    std::vector<uint8_t> expected = buffer;
    {
        QImage target(first, width, height, stride, format);
        QPainter painter(&target);
        painter.translate(shift);
        if (!clip.isNull())
            painter.setClipRect(clip.translated(-shift));
        try {
            paintCanvas(painter, input, threads);
        } catch (const std::runtime_error &) {
            // A grid of no blocks, which the editors never give.
        }
    }
    // Nothing outside the clip, or around the image, changed: with the
    // pixels inside the clip taken as painted, the buffer is as before.
    const QRect kept = clip.isNull() ? QRect(0, 0, width, height) : clip & QRect(0, 0, width, height);
    for (int y = kept.top(); y <= kept.bottom(); ++y) {
        const qsizetype at = y * stride + static_cast<qsizetype>(kept.left()) * depth;
        std::memcpy(expected.data() + (first - buffer.data()) + at, first + at,
                    static_cast<size_t>(kept.width()) * depth);
    }
    if (buffer != expected)
        for (size_t i = 0; i < buffer.size(); ++i)
            if (buffer[i] != expected[i]) {
                const int64_t offset = static_cast<int64_t>(i) - (first - buffer.data());
                std::fprintf(stderr, "the paint changed byte %zu (row %lld, byte %lld of the row) outside its clip\n",
                             i, static_cast<long long>(offset / stride), static_cast<long long>(offset % stride));
                std::abort();
            }
    return 0;
}
