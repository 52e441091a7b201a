#include "editor/model/mouse_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editor/model/item.h"
#include "editor/model/paint_geometry.h"
#include "tools/fields.h"
#include "tools/values.h"

QPoint blockPosition(QPoint pixel, double scaleX, double scaleY)
{
    return {pixelToBlock(pixel.x(), scaleX), pixelToBlock(pixel.y(), scaleY)};
}

bool itemHit(const TItem &item, QPoint pixel, double scaleX, double scaleY)
{
    const double x = pixel.x();
    const double y = pixel.y();
    return item.X1 * scaleX <= x && x <= item.X2 * scaleX && item.Y1 * scaleY <= y && y <= item.Y2 * scaleY;
}

TBlockRect dragRect(QPoint start, QPoint end, int32_t screenW, int64_t gridHeight)
{
    auto clampX = [&](int32_t v) { return MinMax<int32_t>(v, 0, screenW); };
    // The clamped value lies between 0 and a coordinate of 32 bits, so it
    // fits in 32 bits again.
    auto clampY = [&](int32_t v) { return static_cast<int32_t>(MinMax<int64_t>(v, 0, gridHeight)); };
    return {clampX(std::min(start.x(), end.x())), clampY(std::min(start.y(), end.y())),
            clampX(std::max(start.x(), end.x())), clampY(std::max(start.y(), end.y()))};
}

bool dragCommits(QPoint start, QPoint end)
{
    return start.x() != end.x() && start.y() != end.y();
}

std::string dragStatus(QPoint start, QPoint end)
{
    // Differences in 64 bits: blocks of a canvas without scale saturate.
    const int64_t w = std::llabs(int64_t(end.x()) - start.x());
    const int64_t h = std::llabs(int64_t(end.y()) - start.y());
    return "  (" + std::to_string(start.x()) + ", " + std::to_string(start.y()) + ")-(" + std::to_string(end.x()) +
           ", " + std::to_string(end.y()) + ") = " + std::to_string(w) + " x " + std::to_string(h) +
           "   Right-click to Cancel";
}

bool isReservedItem(const TItem &item)
{
    return item.Name == kSkinMainName || item.Name == kSkinPartsName;
}

std::string hoverHint(const TItem &item)
{
    if (isReservedItem(item))
        return item.Name + "\nAlt + Click: Open Skin Part";
    return item.Name;
}

namespace {

// The first of N cells laid side by side from START, SIZE pixels each, whose
// hit span round(START + i x SIZE) .. round(START + (i + 1) x SIZE + 1) holds
// P; -1 when none does. Spans of a positive size move forward along the
// row, so the search starts a cell or two before the first span that can
// reach P and stops at the first span that begins after P.
int32_t firstCellAt(int32_t n, double start, double size, int32_t p)
{
    double first = 0;
    if (size > 0)
        first = std::clamp(std::floor((p - start - 1.5) / size) - 2, 0.0, double(n));
    for (int32_t i = int32_t(first); i < n; ++i) {
        const int32_t low = roundHalfEven(start + i * size);
        if (low <= p && p <= roundHalfEven(start + (i + 1.0) * size + 1))
            return i;
        // Spans of no width are all one span.
        if (size >= 0 && (low > p || size == 0))
            return -1;
    }
    return -1;
}

} // namespace

int32_t partCellAt(const TItem &item, QPoint pixel, double scaleX, double scaleY)
{
    if (item.W <= 0 || item.H <= 0)
        return -1;
    // Whether a cell's span holds the point across does not depend on its
    // row, nor down on its column: the first cell in order that holds the
    // point is the first such column of the first such row.
    const double cw = (double(item.X2) - item.X1) / item.W * scaleX;
    const double ch = (double(item.Y2) - item.Y1) / item.H * scaleY;
    const int32_t c = firstCellAt(item.W, item.X1 * scaleX, cw, pixel.x());
    const int32_t r = firstCellAt(item.H, item.Y1 * scaleY, ch, pixel.y());
    if (c < 0 || r < 0)
        return -1;
    const int64_t k = int64_t(r) * item.W + c;
    return k < item.Count ? int32_t(k) : -1;
}

std::string skinBase(const std::string &fileName)
{
    // Only the name part is cut at "#" or ".": a folder may have a dot in
    // its name.
    const size_t slash = fileName.find_last_of("/\\");
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = StrWordExtract(std::string_view(fileName).substr(nameStart), 1, TCharSet("#."), false);
    return std::string(trimBlanks(fileName.substr(0, nameStart) + name));
}

std::string mainSkinFile(const std::string &base)
{
    return base + ".Skin";
}

std::string partSkinFile(const std::string &base, int64_t number)
{
    return base + "#" + std::to_string(number) + ".Part";
}

TZoomMode wheelZoom(TZoomMode current, int delta)
{
    // Each test sees what the one before left, so one step is taken.
    TZoomMode m = current;
    if (delta > 0) {
        if (m == TZoomMode::Zoom200)
            m = TZoomMode::Zoom300;
        if (m == TZoomMode::Zoom100)
            m = TZoomMode::Zoom200;
        if (m == TZoomMode::Fit || m == TZoomMode::FitWidth || m == TZoomMode::FitHeight)
            m = TZoomMode::Zoom100;
    } else if (delta < 0) {
        if (m == TZoomMode::Zoom100)
            m = TZoomMode::Fit;
        if (m == TZoomMode::Zoom200)
            m = TZoomMode::Zoom100;
        if (m == TZoomMode::Zoom300)
            m = TZoomMode::Zoom200;
    }
    return m;
}

void nudgeItem(TItem &item, TNudge nudge)
{
    // Sums in 64 bits, saturated back into 32: an edge at the end of the
    // range stays there instead of wrapping round to the other end.
    auto add = [](int32_t &v, int64_t d) { v = saturate32(int64_t(v) + d); };
    switch (nudge) {
    case TNudge::MoveLeft:
        add(item.X1, -1);
        add(item.X2, -1);
        break;
    case TNudge::MoveRight:
        add(item.X1, 1);
        add(item.X2, 1);
        break;
    case TNudge::MoveUp:
        add(item.Y1, -1);
        add(item.Y2, -1);
        break;
    case TNudge::MoveDown:
        add(item.Y1, 1);
        add(item.Y2, 1);
        break;
    case TNudge::ResizeLeft:
        item.X2 = saturate32(std::max(int64_t(item.X2) - 1, int64_t(item.X1) + 1));
        break;
    case TNudge::ResizeRight:
        add(item.X2, 1);
        break;
    case TNudge::ResizeUp:
        item.Y2 = saturate32(std::max(int64_t(item.Y2) - 1, int64_t(item.Y1) + 1));
        break;
    case TNudge::ResizeDown:
        add(item.Y2, 1);
        break;
    }
}

namespace {

enum : uint8_t { kShift = 1, kAlt = 2, kCtrl = 4, kCommand = 0x80 };

uint8_t modifierBit(uint16_t key)
{
    switch (key) {
    case 16:
        return kShift;
    case 17:
        return kCtrl;
    case 18:
        return kAlt;
    case 91:
    case 92:
        return kCommand;
    default:
        return 0;
    }
}

// The arrow keys 37 .. 40 in key-code order: left, up, right, down.
bool arrowNudge(uint16_t key, bool resize, TNudge &nudge)
{
    static const TNudge moves[] = {TNudge::MoveLeft, TNudge::MoveUp, TNudge::MoveRight, TNudge::MoveDown};
    static const TNudge resizes[] = {TNudge::ResizeLeft, TNudge::ResizeUp, TNudge::ResizeRight, TNudge::ResizeDown};
    if (key < 37 || key > 40)
        return false;
    nudge = (resize ? resizes : moves)[key - 37];
    return true;
}

} // namespace

uint8_t keyStateDown(uint8_t keyState, uint16_t key)
{
    return keyState | modifierBit(key);
}

uint8_t keyStateUp(uint8_t keyState, uint16_t key)
{
    return keyState & ~modifierBit(key);
}

TKeyAction keyAction(uint8_t keyState, uint16_t key, bool listFocused)
{
    const bool command = keyState == kCtrl || keyState == kCommand;
    const bool commandShift = keyState == (kCtrl | kShift) || keyState == (kCommand | kShift);
    TNudge nudge;
    // The list's own handling of the key would move its current row, and
    // with it what the next command acts on: there the key ends.
    if ((command || commandShift) && arrowNudge(key, commandShift, nudge))
        return {TKeyCommand::Nudge, nudge, listFocused ? uint16_t(0) : kKeyNoShortcut};
    if (command && listFocused) {
        switch (key) {
        case 46:
            return {TKeyCommand::ItemDelete, {}, 0};
        case 'C':
            return {TKeyCommand::ItemCopy, {}, 0};
        case 'V':
            return {TKeyCommand::ItemPasteAdd, {}, 0};
        case 'X':
            return {TKeyCommand::ItemCut, {}, 0};
        default:
            break;
        }
    }
    return {TKeyCommand::None, {}, key};
}
