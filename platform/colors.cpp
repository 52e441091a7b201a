/*
 * Converts this program's TColor values to Qt colours and back, and keeps each widget's colour,
 * font colour and parent-colour flag as dynamic properties. Every setter writes its property and
 * then rebuilds the widget's palette through applyColors. That step resolves system colours
 * against the parent's palette, or the application's when there is no parent. A plain colour is
 * split with red in the low byte.
 */
#include "platform/colors.h"

#include <QApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>

namespace {

// The palette role that stands for a system colour index.
QPalette::ColorRole roleOfSystemColor(int index)
{
    switch (index) {
    case 5: // clWindow
        return QPalette::Base;
    case 6: // clWindowFrame
    case 21: // cl3DDkShadow
        return QPalette::Shadow;
    case 7: // clMenuText
        return QPalette::WindowText;
    case 8: // clWindowText
        return QPalette::Text;
    case 2: // clActiveCaption
    case 13: // clHighlight
    case 29: // clMenuHighlight
        return QPalette::Highlight;
    case 9: // clCaptionText
    case 14: // clHighlightText
        return QPalette::HighlightedText;
    case 0: // clScrollBar
    case 15: // clBtnFace
        return QPalette::Button;
    case 16: // clBtnShadow
        return QPalette::Dark;
    case 18: // clBtnText
        return QPalette::ButtonText;
    case 20: // clBtnHighlight
        return QPalette::Light;
    case 22: // cl3DLight
        return QPalette::Midlight;
    case 23: // clInfoText
        return QPalette::ToolTipText;
    case 24: // clInfoBk
        return QPalette::ToolTipBase;
    case 26: // clHotLight
        return QPalette::Link;
    case 3: // clInactiveCaption
    case 12: // clAppWorkspace
        return QPalette::Mid;
    default: // clBackground, clMenu, borders, clMenuBar, clForm
        return QPalette::Window;
    }
}

QPalette appPalette()
{
    return QApplication::palette();
}

const char *const kColor = "pellixColor";
const char *const kFontColor = "pellixFontColor";
const char *const kParentColor = "pellixParentColor";

// Returns DEF when the widget has no such property; a set property is read back as an int.
TColor property(const QWidget *w, const char *name, TColor def)
{
    const QVariant v = w->property(name);
    return v.isValid() ? TColor(v.toInt()) : def;
}

// Rebuilds the widget's palette from its colour values. Only the roles this
// program sets are resolved, so everything else still comes from the parent.
void applyColors(QWidget *w)
{
    const QPalette base = w->parentWidget() ? w->parentWidget()->palette() : appPalette();
    // A fresh palette resolves no roles, so every role not set below comes from the parent, and
    // colours set earlier are dropped.
    QPalette pal;
    const TColor color = property(w, kColor, clDefault);
    // With ParentColor true, or with clDefault or clNone, no background role is set and auto-fill
    // is off, so the parent's background shows through.
    const bool ownColor = !ControlParentColor(w) && color != clDefault && color != clNone;
    if (ownColor) {
        const QColor c = ColorToQColor(color, base);
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            pal.setColor(role, c);
    }
    const TColor font = property(w, kFontColor, clDefault);
    if (font != clDefault && font != clNone) {
        const QColor c = ColorToQColor(font, base);
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            pal.setColor(role, c);
    }
    w->setPalette(pal);
    w->setAutoFillBackground(ownColor);
}

} // namespace

QColor ColorToQColor(TColor c, const QPalette &palette)
{
    if (c == clNone)
        return {};
    // These special values are tested before IsSystemColor; clText (-7) has 0xFF as its top byte,
    // so it would not pass that test anyway.
    if (c == clDefault)
        return palette.color(QPalette::Window);
    if (c == clText)
        return palette.color(QPalette::Text);
    if (IsSystemColor(c)) {
        // The index is the low byte: clBtnFace gives 15 and so the Button role.
        const int index = c & 0xFF;
        // Grey text has no role of its own; it is the disabled window text.
        if (index == 17) // clGrayText
            return palette.color(QPalette::Disabled, QPalette::WindowText);
        return palette.color(roleOfSystemColor(index));
    }
    // clRed, $0000FF, gives red 255, green 0 and blue 0.
    return QColor(Red(c), Green(c), Blue(c));
}

QColor ColorToQColor(TColor c)
{
    return ColorToQColor(c, appPalette());
}

TColor QColorToColor(const QColor &c)
{
    if (!c.isValid())
        return clNone;
    // rgb() drops the alpha.
    const QRgb rgb = c.rgb();
    return RGBToColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

TColor ColorToRGB(TColor c)
{
    if (c == clNone)
        return clBlack;
    // Only these need the application palette; for a plain colour the mask clears any bits above
    // the low 24.
    if (c == clDefault || c == clText || IsSystemColor(c))
        return QColorToColor(ColorToQColor(c));
    return c & 0xFFFFFF;
}

TColor ControlColor(const QWidget *w)
{
    // Climbs the parents while ParentColor holds; a parent-colour widget without a parent falls
    // back to its own property.
    if (ControlParentColor(w) && w->parentWidget())
        return ControlColor(w->parentWidget());
    return property(w, kColor, clDefault);
}

void SetControlColor(QWidget *w, TColor c)
{
    w->setProperty(kColor, c);
    // Setting a colour turns ParentColor off, or the colour would never show.
    w->setProperty(kParentColor, false);
    applyColors(w);
}

TColor ControlFontColor(const QWidget *w)
{
    return property(w, kFontColor, clDefault);
}

void SetControlFontColor(QWidget *w, TColor c)
{
    w->setProperty(kFontColor, c);
    // A font colour leaves ParentColor as it is.
    applyColors(w);
}

bool ControlParentColor(const QWidget *w)
{
    const QVariant v = w->property(kParentColor);
    // With the flag unset, child widgets take their parent's colour and top-level windows do not.
    return v.isValid() ? v.toBool() : !w->isWindow();
}

void SetControlParentColor(QWidget *w, bool parentColor)
{
    w->setProperty(kParentColor, parentColor);
    applyColors(w);
}
