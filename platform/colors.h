#pragma once

#include <cstdint>

#include <QColor>

class QWidget;
class QPalette;

// A colour value: $00BBGGRR for a plain colour (red in the low byte),
// $80000000 plus an index for a system colour, clDefault and clNone for
// "the control's own default" and "no colour", and a few negative values for
// derived colours (clText). Stored and written as a signed 32-bit integer.
using TColor = std::int32_t;

constexpr TColor RGBToColor(int r, int g, int b)
{
    return TColor((b & 0xFF) << 16 | (g & 0xFF) << 8 | (r & 0xFF));
}
constexpr int Red(TColor c) { return c & 0xFF; }
constexpr int Green(TColor c) { return (c >> 8) & 0xFF; }
constexpr int Blue(TColor c) { return (c >> 16) & 0xFF; }

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMoneyGreen = 0xC0DCC0;
constexpr TColor clSkyBlue = 0xF0CAA6;
constexpr TColor clCream = 0xF0FBFF;
constexpr TColor clMedGray = 0xA4A0A0;

constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
// Derived: the text colour of the control it is used on.
constexpr TColor clText = -7;

// System colours: the flag bit plus the index of the colour.
constexpr TColor SystemColor(int index) { return TColor(std::uint32_t(0x80000000u) | std::uint32_t(index)); }
constexpr bool IsSystemColor(TColor c) { return (std::uint32_t(c) & 0xFF000000u) == 0x80000000u; }

constexpr TColor clScrollBar = SystemColor(0);
constexpr TColor clBackground = SystemColor(1);
constexpr TColor clActiveCaption = SystemColor(2);
constexpr TColor clInactiveCaption = SystemColor(3);
constexpr TColor clMenu = SystemColor(4);
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowFrame = SystemColor(6);
constexpr TColor clMenuText = SystemColor(7);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clCaptionText = SystemColor(9);
constexpr TColor clActiveBorder = SystemColor(10);
constexpr TColor clInactiveBorder = SystemColor(11);
constexpr TColor clAppWorkspace = SystemColor(12);
constexpr TColor clHighlight = SystemColor(13);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clInactiveCaptionText = SystemColor(19);
constexpr TColor clBtnHighlight = SystemColor(20);
constexpr TColor cl3DDkShadow = SystemColor(21);
constexpr TColor cl3DLight = SystemColor(22);
constexpr TColor clInfoText = SystemColor(23);
constexpr TColor clInfoBk = SystemColor(24);
constexpr TColor clHotLight = SystemColor(26);
constexpr TColor clMenuHighlight = SystemColor(29);
constexpr TColor clMenuBar = SystemColor(30);
constexpr TColor clForm = SystemColor(33);

// The plain $00BBGGRR form of a colour: system and derived colours are
// looked up in the application's palette, clDefault gives the window
// background and clNone black; a plain colour comes back unchanged.
TColor ColorToRGB(TColor c);

// The Qt colour of C; system colours and clDefault are taken from PALETTE
// (the application's palette when none is given). clNone gives an invalid
// QColor.
QColor ColorToQColor(TColor c);
QColor ColorToQColor(TColor c, const QPalette &palette);
// The plain colour of a Qt colour (alpha dropped); an invalid QColor gives
// clNone.
TColor QColorToColor(const QColor &c);

// A control's colour and font colour as this program sees them. Qt widgets
// keep no such values, so they are held on the widget and applied to its
// palette (background roles for the colour, text roles for the font colour);
// each change rebuilds the widget's own palette from these two values.
// A widget that was never given a colour has clDefault for both and takes
// its colour from its parent (ParentColor true); setting a colour ends that,
// as does setting ParentColor false.
TColor ControlColor(const QWidget *w);
void SetControlColor(QWidget *w, TColor c);
TColor ControlFontColor(const QWidget *w);
void SetControlFontColor(QWidget *w, TColor c);
bool ControlParentColor(const QWidget *w);
void SetControlParentColor(QWidget *w, bool parentColor);
