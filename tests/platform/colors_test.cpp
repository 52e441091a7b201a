/*
 * Checks the TColor integer encoding and its Qt conversions: plain colours hold red in the lowest
 * byte, then green, then blue, and convert both ways with QColor; the system colour values are
 * resolved from a palette role; clNone maps to an invalid QColor. The last test covers widget
 * colours, which follow the parent until set, fill the background when set, and return to the
 * parent's when parent colour is switched back on.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include "platform/colors.h"

TEST(Colors, NamedValuesAreBlueGreenRed)
{
    EXPECT_EQ(clRed, 0x0000FF);
    EXPECT_EQ(clLime, 0x00FF00);
    EXPECT_EQ(clBlue, 0xFF0000);
    EXPECT_EQ(clBtnFace, static_cast<TColor>(0x8000000Fu));
    EXPECT_EQ(clWindow, static_cast<TColor>(0x80000005u));
    EXPECT_EQ(clWindowText, static_cast<TColor>(0x80000008u));
    EXPECT_EQ(clWindowFrame, static_cast<TColor>(0x80000006u));
    EXPECT_EQ(clDefault, 0x20000000);
    EXPECT_EQ(clText, -7);
    // Example: red 0x12, green 0x34, blue 0x56 pack as 0x563412, and Red, Green and Blue read the
    // same bytes back.
    EXPECT_EQ(RGBToColor(0x12, 0x34, 0x56), 0x563412);
    EXPECT_EQ(Red(0x563412), 0x12);
    EXPECT_EQ(Green(0x563412), 0x34);
    EXPECT_EQ(Blue(0x563412), 0x56);
}

TEST(Colors, PlainColoursConvertBothWays)
{
    // Each plain colour survives TColor to QColor to TColor, and ColorToRGB leaves it unchanged.
    for (TColor c : {clBlack, clRed, clLime, clBlue, clSkyBlue, clMoneyGreen, TColor(0x123456)}) {
        const QColor q = ColorToQColor(c);
        EXPECT_EQ(q.red(), Red(c));
        EXPECT_EQ(q.green(), Green(c));
        EXPECT_EQ(q.blue(), Blue(c));
        EXPECT_EQ(QColorToColor(q), c);
        EXPECT_EQ(ColorToRGB(c), c);
    }
    // An invalid QColor and clNone map to each other in both directions.
    EXPECT_EQ(QColorToColor(QColor()), clNone);
    EXPECT_FALSE(ColorToQColor(clNone).isValid());
}

TEST(Colors, SystemColoursComeFromThePalette)
{
    // A palette with distinct colours per role shows which role each system colour reads from.
    QPalette pal;
    pal.setColor(QPalette::Button, QColor(1, 2, 3));
    pal.setColor(QPalette::Base, QColor(4, 5, 6));
    pal.setColor(QPalette::Text, QColor(7, 8, 9));
    pal.setColor(QPalette::Highlight, QColor(10, 11, 12));
    EXPECT_EQ(ColorToQColor(clBtnFace, pal), QColor(1, 2, 3));
    EXPECT_EQ(ColorToQColor(clWindow, pal), QColor(4, 5, 6));
    EXPECT_EQ(ColorToQColor(clWindowText, pal), QColor(7, 8, 9));
    // clText resolves to the Text role as clWindowText does.
    EXPECT_EQ(ColorToQColor(clText, pal), QColor(7, 8, 9));
    EXPECT_EQ(ColorToQColor(clHighlight, pal), QColor(10, 11, 12));

    const QColor base = QApplication::palette().color(QPalette::Base);
    // Without a palette argument ColorToRGB uses the application palette and yields a plain colour
    // with no bits above the low 24.
    EXPECT_EQ(ColorToRGB(clWindow), RGBToColor(base.red(), base.green(), base.blue()));
    EXPECT_EQ(ColorToRGB(clWindow) & ~0xFFFFFF, 0);
    // clNone, having no colour, converts to black.
    EXPECT_EQ(ColorToRGB(clNone), clBlack);
}

TEST(Colors, ControlColourFollowsParentUntilSet)
{
    QWidget window;
    auto *panel = new QWidget(&window);
    auto *label = new QWidget(panel);

    // A top-level widget has no parent to follow, so it reports clDefault and parent colour off; a
    // child starts with parent colour on.
    EXPECT_EQ(ControlColor(&window), clDefault);
    EXPECT_FALSE(ControlParentColor(&window));
    EXPECT_TRUE(ControlParentColor(panel));

    SetControlColor(&window, clBtnFace);
    EXPECT_EQ(ControlColor(label), clBtnFace); // through panel, through window

    // A colour of its own turns parent colour off, sets the palette's Window role and background
    // fill, and reaches the label below.
    SetControlColor(panel, 0x336699);
    EXPECT_FALSE(ControlParentColor(panel));
    EXPECT_EQ(ControlColor(panel), 0x336699);
    EXPECT_EQ(ControlColor(label), 0x336699);
    EXPECT_EQ(panel->palette().color(QPalette::Window), ColorToQColor(0x336699));
    EXPECT_TRUE(panel->autoFillBackground());

    // Turning parent colour back on restores the window's colour and stops the panel filling its
    // own background.
    SetControlParentColor(panel, true);
    EXPECT_EQ(ControlColor(panel), clBtnFace);
    EXPECT_FALSE(panel->autoFillBackground());

    SetControlFontColor(label, clRed);
    EXPECT_EQ(ControlFontColor(label), clRed);
    // A font colour set on the label stays on the label; the panel above keeps clDefault.
    EXPECT_EQ(ControlFontColor(panel), clDefault);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}
