#pragma once

#include <cstdint>

#include <QKeySequence>
#include <Qt>

#include "tools/set.h"

class QKeyEvent;

// Modifier keys and mouse buttons held during an event. The order fixes the
// bit values: Shift 1, Alt 2, Ctrl 4, Command (ssMeta) $80.
enum TShiftStateItem : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble, ssMeta };
using TShiftState = TSet<TShiftStateItem>;

// A key and its modifiers in 16 bits: the virtual key code in the low byte,
// $2000 Shift, $4000 Ctrl, $8000 Alt (Option) and $1000 Command. 0 is none.
using TShortCut = std::uint16_t;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scMeta = 0x1000;
constexpr TShortCut scNone = 0;

// Virtual key codes, as the window's key handling and the shortcuts use them.
enum : std::uint16_t {
    VK_UNKNOWN = 0,
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_CONTROL = 17,
    VK_MENU = 18, // Alt, Option
    VK_PAUSE = 19,
    VK_ESCAPE = 27,
    VK_SPACE = 32,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_0 = 48, // VK_1 .. VK_9 follow
    VK_A = 65, // VK_B .. VK_Z follow
    VK_LWIN = 91, // left Command (macOS), left Super elsewhere
    VK_RWIN = 92,
    VK_MULTIPLY = 106,
    VK_ADD = 107,
    VK_SUBTRACT = 109,
    VK_DECIMAL = 110,
    VK_DIVIDE = 111,
    VK_F1 = 112, // VK_F2 .. VK_F12 follow
    VK_OEM_PLUS = 187,
    VK_OEM_COMMA = 188,
    VK_OEM_MINUS = 189,
    VK_OEM_PERIOD = 190,
};

// Joins key and modifiers into a shortcut. A key above 255 gives scNone;
// mouse buttons and ssDouble in SHIFT are ignored.
TShortCut ShortCut(std::uint16_t key, TShiftState shift);
// Splits a shortcut into its key and its modifier set (of ssShift, ssCtrl,
// ssAlt, ssMeta).
void ShortCutToKey(TShortCut shortCut, std::uint16_t &key, TShiftState &shift);

// The Qt key sequence of a shortcut. Command is the platform's command
// modifier (Qt::ControlModifier, which Qt shows as the Command key on macOS
// and as Ctrl elsewhere); Ctrl is the Control key (Qt::MetaModifier on
// macOS, Qt::ControlModifier elsewhere). So on Linux Ctrl+key and
// Command+key are both Ctrl+key. scNone and keys Qt does not know give an
// empty sequence.
QKeySequence ShortCutToKeySequence(TShortCut shortCut);

// The Qt key of a virtual key code, Qt::Key_unknown when there is none.
Qt::Key VirtualKeyToQt(std::uint16_t key);
// The virtual key code of a key event, VK_UNKNOWN when there is none. The
// modifier keys follow the same rule as shortcuts: Ctrl is 17 and the
// Command key 91 (92 on the right) on macOS; elsewhere Ctrl is 17 and the
// Super keys 91 and 92.
std::uint16_t VirtualKeyFromEvent(const QKeyEvent *event);
// The modifier set of Qt modifiers and mouse buttons, by the same rule.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = {});
