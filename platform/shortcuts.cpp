/*
 * Translates between the program's 16-bit shortcuts, virtual key codes and modifier sets on one
 * side and Qt keys, key sequences and modifiers on the other. Digits, letters and function keys
 * map by plain arithmetic, and every other key goes through the kKeys table, which both directions
 * read. On macOS Qt's Control and Meta modifiers swap roles. So Command always becomes ssMeta or
 * scMeta and the Control key becomes ssCtrl or scCtrl, and ShortCutToKeySequence,
 * VirtualKeyFromEvent and ShiftStateFromQt all apply the same swap.
 */
#include "platform/shortcuts.h"

#include <array>
#include <utility>

#include <QKeyEvent>

namespace {

#ifdef Q_OS_MACOS
constexpr bool kMac = true;
#else
constexpr bool kMac = false;
#endif

// Keys whose virtual code and Qt key differ. Looked up in order both ways,
// so the main keyboard's plus, minus and period come before the keypad's.
constexpr std::array<std::pair<std::uint16_t, Qt::Key>, 31> kKeys{{
    {VK_BACK, Qt::Key_Backspace},     {VK_TAB, Qt::Key_Tab},
    {VK_RETURN, Qt::Key_Return},      {VK_RETURN, Qt::Key_Enter},
    {VK_SHIFT, Qt::Key_Shift},        {VK_CONTROL, Qt::Key_Control},
    {VK_MENU, Qt::Key_Alt},           {VK_PAUSE, Qt::Key_Pause},
    {VK_ESCAPE, Qt::Key_Escape},      {VK_SPACE, Qt::Key_Space},
    {VK_PRIOR, Qt::Key_PageUp},       {VK_NEXT, Qt::Key_PageDown},
    {VK_END, Qt::Key_End},            {VK_HOME, Qt::Key_Home},
    {VK_LEFT, Qt::Key_Left},          {VK_UP, Qt::Key_Up},
    {VK_RIGHT, Qt::Key_Right},        {VK_DOWN, Qt::Key_Down},
    {VK_INSERT, Qt::Key_Insert},      {VK_DELETE, Qt::Key_Delete},
    {VK_LWIN, Qt::Key_Super_L},       {VK_RWIN, Qt::Key_Super_R},
    {VK_OEM_PLUS, Qt::Key_Plus},      {VK_OEM_COMMA, Qt::Key_Comma},
    {VK_OEM_MINUS, Qt::Key_Minus},    {VK_OEM_PERIOD, Qt::Key_Period},
    {VK_MULTIPLY, Qt::Key_Asterisk},  {VK_ADD, Qt::Key_Plus},
    {VK_SUBTRACT, Qt::Key_Minus},     {VK_DECIMAL, Qt::Key_Period},
    {VK_DIVIDE, Qt::Key_Slash},
}};

// The keypad's own codes for keys that also lie on the main keyboard.
std::uint16_t keypadKey(int key)
{
    switch (key) {
    case Qt::Key_Plus:
        return VK_ADD;
    case Qt::Key_Minus:
        return VK_SUBTRACT;
    case Qt::Key_Period:
        return VK_DECIMAL;
    default:
        return VK_UNKNOWN;
    }
}

} // namespace

TShortCut ShortCut(std::uint16_t key, TShiftState shift)
{
    // The key must fit the low byte. For example, ShortCut(VK_A, {ssShift, ssCtrl}) gives 65 |
    // 0x2000 | 0x4000 = 0x6041.
    if (key > 0xFF)
        return scNone;
    TShortCut sc = key;
    if (shift.Contains(ssShift))
        sc |= scShift;
    if (shift.Contains(ssCtrl))
        sc |= scCtrl;
    if (shift.Contains(ssAlt))
        sc |= scAlt;
    if (shift.Contains(ssMeta))
        sc |= scMeta;
    return sc;
}

void ShortCutToKey(TShortCut shortCut, std::uint16_t &key, TShiftState &shift)
{
    // Bits 8 to 11 belong neither to the key nor to a modifier flag, so they are dropped here.
    key = shortCut & 0xFF;
    shift = {};
    if (shortCut & scShift)
        shift.Include(ssShift);
    if (shortCut & scCtrl)
        shift.Include(ssCtrl);
    if (shortCut & scAlt)
        shift.Include(ssAlt);
    if (shortCut & scMeta)
        shift.Include(ssMeta);
}

Qt::Key VirtualKeyToQt(std::uint16_t key)
{
    if ((key >= VK_0 && key <= VK_0 + 9) || (key >= VK_A && key <= VK_A + 25))
        return Qt::Key(key); // Qt uses the ASCII codes as well
    // This covers codes 112 to 135, which are F1 to F24. For example, 113 gives Qt::Key_F1 + 1,
    // which is F2.
    if (key >= VK_F1 && key < VK_F1 + 24)
        return Qt::Key(Qt::Key_F1 + (key - VK_F1));
    // The first match wins, so VK_RETURN gives Qt::Key_Return and never Qt::Key_Enter.
    for (const auto &[vk, qt] : kKeys)
        if (vk == key)
            return qt;
    return Qt::Key_unknown;
}

QKeySequence ShortCutToKeySequence(TShortCut shortCut)
{
    const Qt::Key key = VirtualKeyToQt(shortCut & 0xFF);
    // Checking the key as well catches a shortcut made only of modifiers. For example, 0x2000 has
    // key 0, which maps to Qt::Key_unknown and so gives an empty sequence.
    if (shortCut == scNone || key == Qt::Key_unknown)
        return {};
    Qt::KeyboardModifiers mods;
    if (shortCut & scShift)
        mods |= Qt::ShiftModifier;
    if (shortCut & scAlt)
        mods |= Qt::AltModifier;
    if (shortCut & scMeta)
        mods |= Qt::ControlModifier;
    if (shortCut & scCtrl)
        mods |= kMac ? Qt::MetaModifier : Qt::ControlModifier;
    return QKeySequence(QKeyCombination(mods, key));
}

std::uint16_t VirtualKeyFromEvent(const QKeyEvent *event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Control:
        if (!kMac)
            return VK_CONTROL;
        // Right Command has its own native code on macOS.
        return event->nativeVirtualKey() == 0x36 ? VK_RWIN : VK_LWIN;
    case Qt::Key_Meta:
        // On macOS Qt reports the physical Control key as Qt::Key_Meta.
        return kMac ? VK_CONTROL : VK_LWIN;
    case Qt::Key_AltGr:
        return VK_MENU;
    case Qt::Key_Backtab:
        return VK_TAB;
    default:
        break;
    }
    // Qt codes for digits and upper-case letters equal the virtual codes, so they pass through
    // unchanged.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return std::uint16_t(key);
    if (key >= Qt::Key_F1 && key < Qt::Key_F1 + 24)
        return std::uint16_t(VK_F1 + (key - Qt::Key_F1));
    // Qt reports the keypad plus, minus and period with the main keyboard's key values. Without
    // this modifier test, the table would return VK_OEM_PLUS and the other main-keyboard codes for
    // them.
    if (event->modifiers().testFlag(Qt::KeypadModifier) && keypadKey(key) != VK_UNKNOWN)
        return keypadKey(key);
    // The first match wins in this direction too: Qt::Key_Enter gives VK_RETURN, and an unmodified
    // Qt::Key_Plus gives VK_OEM_PLUS.
    for (const auto &[vk, qt] : kKeys)
        if (qt == key)
            return vk;
    return VK_UNKNOWN;
}

TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    TShiftState s;
    if (modifiers & Qt::ShiftModifier)
        s.Include(ssShift);
    if (modifiers & Qt::AltModifier)
        s.Include(ssAlt);
    if (modifiers & Qt::ControlModifier)
        s.Include(kMac ? ssMeta : ssCtrl);
    if (modifiers & Qt::MetaModifier)
        s.Include(kMac ? ssCtrl : ssMeta);
    // Only the three buttons are read here; ssDouble is never set by this function.
    if (buttons & Qt::LeftButton)
        s.Include(ssLeft);
    if (buttons & Qt::RightButton)
        s.Include(ssRight);
    if (buttons & Qt::MiddleButton)
        s.Include(ssMiddle);
    return s;
}
