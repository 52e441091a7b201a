#pragma once

#include <cstdint>
#include <string>

#include "platform/colors.h"

class QImage;
class QTableWidget;
class QWidget;
class TImageList;

// Routines that adapt a window and its controls after the window has been
// built: the macOS adaptation, colour schemes, window shapes, and a few
// control and process helpers. All run on the GUI thread; failures of the
// controls reach the caller.

// The macOS adaptation. A window gets the application-menu item (caption
// U+F8FF) at the head of its main menu, a menu bar being created when it has
// none; where the platform has no application menu the item is hidden, and
// so is a bar that holds nothing else. Then, for every action of the action
// lists the control owns, Ctrl in the shortcut becomes Command and "Ctrl+"
// and "Alt+" in the hint (any letter case) become "Command+" and "Option+".
void OSInit(QWidget *Control);

// The colour schemes: row 0 holds the standard colours, rows 1 to 4 the
// dark replacement of the colour in the same column of row 0.
extern const TColor ThemeColors[5][14];
// The tree-view background of the dark schemes 1 to 4 (index 0 unused).
extern const TColor ThemeTreeBackground[5];

// Recolours Control and the controls under it for Scheme 1 to 4 (dark) or
// back to the standard colours (0). Children whose ControlTag is not 0 are
// skipped with everything under them. Class colours without a Qt
// counterpart (tree lines, LED and tab-bar colours) are held on the control
// as properties of the same names (see ThemeColorProperty).
void Theme(QWidget *Control, int Scheme);
// The colour mapping of Theme for a control colour, and for a font colour.
// Fuchsia and colours outside the tables are kept.
TColor _Color(TColor Color, int Scheme);
TColor _ColorFont(TColor Color, int Scheme);
// Each channel of the RGB form above 64 becomes 0, every other 255.
TColor _XorColor(TColor Color);
// Each channel c of the RGB form becomes 255 - c.
TColor _InvertColor(TColor Color);
// A named class colour that Theme keeps on a control ("ColorBg",
// "BackgroundColor", "TreeLineColor", ...); clDefault when never set.
TColor ThemeColorProperty(const QWidget *Control, const char *Name);

// Replaces every label under Control (and Control itself, when it is one)
// by a TStaticText with the label's name, texts, geometry, colours, font,
// state and place in the layout; the label stays, hidden, renamed to "__"
// followed by its old name.
void ConvertLabelsToStaticTexts(QWidget *Control);

// Gives Form a window shape: its rectangle with the left corners rounded by
// radius L and the right ones by radius R.
void FormShapeRoundRect(QWidget *Form, int L, int R);
// Sets the client size of Form to the size of Picture; the shape stays.
void FormShapeImage(QWidget *Form, const QImage &Picture);

// The number of rows whose cell in the first column is selected.
int32_t StringGridSelectedRowCount(const QTableWidget *Grid);

// Redraws every picture of List at Width x Height, smoothly stretched over
// a transparent ground, and gives the list that size.
void ScaleImageList(TImageList *List, int Width, int Height);

// Runs Program with Parameters as one single argument (no argument when it
// is empty), never through a shell. With Wait it returns the program's exit
// code once it has ended; without, 0 as soon as it has started. A program
// that cannot be started, or that crashes, gives -1; nothing is raised.
// Show has no effect on this platform.
int32_t Execute(const std::string &Program, const std::string &Parameters, bool Show, bool Wait);

// Has no effect on this platform; returns 0.
int32_t OpenFolder(const std::string &Folder);

// The RGB form of Color with each channel multiplied by Percent / 100
// (integer division), kept within 0 to 255.
TColor ColorLight(TColor Color, int Percent);
