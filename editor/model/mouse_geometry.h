#pragma once

#include <cstdint>
#include <string>

#include <QPoint>

#include "editor/model/layout.h"

struct TItem;

// The arithmetic of editing with the mouse and the keyboard: which item a
// canvas point hits, the rectangle a drag gives, the cell of a part list
// that a click opens, the zoom the wheel steps to, and which command a key
// runs. Pure functions; the window's handlers apply the results.

// The block a canvas point lies nearest to: each coordinate over its scale,
// rounded with halves to even.
QPoint blockPosition(QPoint pixel, double scaleX, double scaleY);

// Whether the canvas point lies on the item's rectangle, edges included,
// compared unrounded: X1 x ScaleX <= x <= X2 x ScaleX, and the same for y.
// The check mark is the caller's business.
bool itemHit(const TItem &item, QPoint pixel, double scaleX, double scaleY);

// The rectangle a drag from block Start to block End gives an item: the
// corners put in order and clamped to the grid, 0 .. ScreenW across and
// 0 .. GridHeight down.
struct TBlockRect
{
    int32_t X1 = 0;
    int32_t Y1 = 0;
    int32_t X2 = 0;
    int32_t Y2 = 0;
    bool operator==(const TBlockRect &) const = default;
};
TBlockRect dragRect(QPoint start, QPoint end, int32_t screenW, int64_t gridHeight);

// A drag commits a rectangle only when it ends in another block column and
// another block row than it started.
bool dragCommits(QPoint start, QPoint end);

// The status line while a rectangle is drawn, e.g.
// "  (2, 3)-(10, 7) = 8 x 4   Right-click to Cancel".
std::string dragStatus(QPoint start, QPoint end);

// The names of the two reserved items that Alt+click opens skins from.
inline constexpr const char *kSkinMainName = "Skin Main";
inline constexpr const char *kSkinPartsName = "Skin Parts";
bool isReservedItem(const TItem &item);

// The hover hint of an item: its name, and for a reserved item a second
// line that tells how to open its skin.
std::string hoverHint(const TItem &item);

// The shown cell of a part list (cells counted row by row from 0) whose
// hit rectangle holds the canvas point; -1 when none does. A cell's hit
// rectangle reaches one pixel past its right and bottom edges, so
// neighbours overlap and the first cell in order wins.
int32_t partCellAt(const TItem &item, QPoint pixel, double scaleX, double scaleY);

// The path a skin's siblings are named from: FileName's folder and its name
// up to the first "#" or ".", without blanks at either end
// ("/s/panel#1.Part" gives "/s/panel"). Empty for an unnamed document.
std::string skinBase(const std::string &fileName);
// The main skin of a base, and its part file of sub-item number N.
std::string mainSkinFile(const std::string &base);
std::string partSkinFile(const std::string &base, int64_t number);

// The zoom a wheel step of DELTA reaches from CURRENT: up goes Fit to All,
// Fit to Width or Fit to Height -> 100% -> 200% -> 300%, down goes
// 300% -> 200% -> 100% -> Fit to All; 300% stays on a step up, the fit modes
// on a step down, and a DELTA of 0 changes nothing.
TZoomMode wheelZoom(TZoomMode current, int delta);

// The move and resize commands by one block.
enum class TNudge
{
    MoveLeft,
    MoveRight,
    MoveUp,
    MoveDown,
    ResizeLeft,
    ResizeRight,
    ResizeUp,
    ResizeDown,
};

// Moves or resizes the item by one block. Nothing is clamped to the grid:
// items may reach negative blocks. Shrinking leaves at least one block: an
// item already narrower (or lower) than that becomes one block wide (high).
// Edges saturate at the ends of the 32-bit range.
void nudgeItem(TItem &item, TNudge nudge);

// The window's own record of held modifier keys, by virtual key code:
// Shift 1, Alt (Option) 2, Ctrl 4, Command $80.
uint8_t keyStateDown(uint8_t keyState, uint16_t key);
uint8_t keyStateUp(uint8_t keyState, uint16_t key);

// What a key press runs, given the held modifiers as the window recorded
// them and whether the item list has the focus: a move or resize, or a list
// command. A move or resize ends the key in the item list (key 0), whose own
// arrow keys would move its current row.
enum class TKeyCommand
{
    None,
    Nudge,
    ItemDelete,
    ItemCopy,
    ItemPasteAdd,
    ItemCut,
};
struct TKeyAction
{
    TKeyCommand Command = TKeyCommand::None;
    TNudge Nudge = TNudge::MoveLeft;  // for TKeyCommand::Nudge
    // The key code after the command: 65535 lets the focused control still
    // handle the key but keeps it from matching a shortcut; 0 ends the
    // key's handling.
    uint16_t Key = 0;
};
inline constexpr uint16_t kKeyNoShortcut = 0xFFFF;
TKeyAction keyAction(uint8_t keyState, uint16_t key, bool listFocused);
