/*
 * Checks the conversions between packed shortcuts, virtual key codes, shift states, and Qt's keys
 * and modifiers. The cases show the packing: the low byte holds the key code and higher bits hold
 * the modifiers, Shift 0x2000, Ctrl 0x4000, Alt 0x8000 and Meta 0x1000. So Ctrl+O is 0x4000 | 0x4F
 * = 0x404F, and all four modifiers with X give 0xF058.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "platform/shortcuts.h"

TEST(ShortCuts, JoinAndSplit)
{
    struct Case
    {
        std::uint16_t key;
        TShiftState shift;
        TShortCut expected;
    };
    const Case cases[] = {
        {'O', {ssCtrl}, 0x404F},
        {'O', {ssMeta}, 0x104F},
        {'C', {ssShift, ssCtrl}, 0x6043},
        {'C', {ssShift, ssMeta}, 0x3043},
        {VK_F1 + 3, {ssAlt}, 0x8073},
        {VK_LEFT, {}, 0x0025},
        {'X', {ssCtrl, ssAlt, ssShift, ssMeta}, 0xF058},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ShortCut(c.key, c.shift), c.expected) << c.key;
        std::uint16_t key = 0;
        // The shift state starts out non-empty so the check shows that ShortCutToKey replaces it
        // rather than adding to it.
        TShiftState shift{ssLeft};
        ShortCutToKey(c.expected, key, shift);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(shift, c.shift);
    }
    // A key code wider than one byte cannot be packed and gives scNone, while mouse and
    // double-click states are dropped, leaving Ctrl+A.
    EXPECT_EQ(ShortCut(0x100, {ssCtrl}), scNone);
    EXPECT_EQ(ShortCut('A', {ssCtrl, ssLeft, ssDouble}), 0x4041);
}

TEST(ShortCuts, ShiftStateBitsFollowTheKeyStateValues)
{
    EXPECT_EQ(TShiftState{ssShift}.Bits(), 1u);
    EXPECT_EQ(TShiftState{ssAlt}.Bits(), 2u);
    EXPECT_EQ(TShiftState{ssCtrl}.Bits(), 4u);
    EXPECT_EQ(TShiftState{ssMeta}.Bits(), 0x80u);
}

// On Linux the command modifier is Ctrl, so Ctrl and Command shortcuts both
// become Ctrl+key.
TEST(ShortCuts, KeySequenceUsesThePlatformsCommandModifier)
{
    struct Case
    {
        TShortCut sc;
        const char *expected;
    };
    const Case cases[] = {
        {0x404F, "Ctrl+O"},
        {0x104F, "Ctrl+O"},
        {0x6043, "Ctrl+Shift+C"},
        {0x3043, "Ctrl+Shift+C"},
        {0x5053, "Ctrl+S"},
        {0x8073, "Alt+F4"},
        {0x4025, "Ctrl+Left"},
        {0x6028, "Ctrl+Shift+Down"},
        {0x002E, "Del"},
        {0x0070, "F1"},
        {0x4031, "Ctrl+1"},
        {0x0000, ""},
        {0x40FF, ""}, // a key code Qt has no key for
    };
    // PortableText gives the same key names on every platform, so the strings compare directly.
    for (const Case &c : cases)
        EXPECT_EQ(ShortCutToKeySequence(c.sc).toString(QKeySequence::PortableText).toStdString(), c.expected)
            << std::hex << c.sc;
}

TEST(ShortCuts, KeyEventsGiveVirtualKeyCodes)
{
    struct Case
    {
        int qtKey;
        Qt::KeyboardModifiers mods;
        std::uint16_t expected;
    };
    const Case cases[] = {
        {Qt::Key_Shift, Qt::ShiftModifier, VK_SHIFT},
        {Qt::Key_Control, Qt::ControlModifier, VK_CONTROL},
        {Qt::Key_Alt, Qt::AltModifier, VK_MENU},
        {Qt::Key_Super_L, {}, VK_LWIN},
        {Qt::Key_Super_R, {}, VK_RWIN},
        {Qt::Key_Meta, Qt::MetaModifier, VK_LWIN},
        {Qt::Key_Left, {}, 37},
        {Qt::Key_Up, {}, 38},
        {Qt::Key_Right, {}, 39},
        {Qt::Key_Down, {}, 40},
        {Qt::Key_Delete, {}, 46},
        {Qt::Key_Backspace, {}, 8},
        {Qt::Key_C, Qt::ControlModifier, 67},
        {Qt::Key_V, {}, 86},
        {Qt::Key_X, {}, 88},
        {Qt::Key_5, {}, 53},
        {Qt::Key_F12, {}, 123},
        {Qt::Key_Plus, {}, VK_OEM_PLUS},
        {Qt::Key_Plus, Qt::KeypadModifier, VK_ADD},
        {Qt::Key_Enter, Qt::KeypadModifier, VK_RETURN},
        {Qt::Key_Launch0, {}, VK_UNKNOWN},
    };
    for (const Case &c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.qtKey, c.mods);
        // The keypad modifier tells VK_ADD from the main keyboard's plus, Meta counts as the left
        // Windows key, and keys without a code give VK_UNKNOWN.
        EXPECT_EQ(VirtualKeyFromEvent(&e), c.expected) << c.qtKey;
    }
    for (std::uint16_t vk : {std::uint16_t(VK_LEFT), std::uint16_t(VK_DELETE), std::uint16_t('Q'),
                             std::uint16_t(VK_F1), std::uint16_t(VK_ESCAPE), std::uint16_t(VK_LWIN)}) {
        // Each code must survive the trip to a Qt key and back.
        QKeyEvent e(QEvent::KeyPress, VirtualKeyToQt(vk), {});
        EXPECT_EQ(VirtualKeyFromEvent(&e), vk);
    }
}

TEST(ShortCuts, ShiftStateFromQtModifiersAndButtons)
{
    EXPECT_EQ(ShiftStateFromQt(Qt::ControlModifier | Qt::ShiftModifier), (TShiftState{ssCtrl, ssShift}));
    EXPECT_EQ(ShiftStateFromQt(Qt::MetaModifier | Qt::AltModifier), (TShiftState{ssMeta, ssAlt}));
    // Mouse buttons, given as the optional second argument, add ssLeft and ssMiddle beside any
    // modifier states.
    EXPECT_EQ(ShiftStateFromQt({}, Qt::LeftButton | Qt::MiddleButton), (TShiftState{ssLeft, ssMiddle}));
    EXPECT_TRUE(ShiftStateFromQt({}).Empty());
}
