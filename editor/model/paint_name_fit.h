#pragma once

// The names of a paint, fitted into their items: the text an item shows,
// its size and place, the fonts, the fitting, and the fits kept from paint
// to paint.

#include "editor/model/paint_geometry.h"
#include "editor/model/paint_raster.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPoint>
#include <QRawFont>
#include <QRect>
#include <QSize>

class QPaintDevice;

// The name an item shows on the canvas: only blanks, ",", "/", digits and
// ASCII letters kept, every "Buttons" removed (any case), trimmed, and
// "#Sub" appended when Sub > 1.
std::string canvasName(const std::string &name, int32_t sub);

// The point size of the name's font for an item of the given pixel size.
int32_t nameFontSize(int32_t width, int32_t height);

// Whether a text TextWidth pixels wide fits in Available pixels: with 6
// pixels to spare.
inline bool nameFits(int32_t textWidth, int32_t available)
{
    return int64_t(textWidth) + 6 <= available;
}

// Fits a name into a width of Available pixels, measuring texts with
// TextWidth. A text that fits with 6 pixels to spare is kept; otherwise
// its first characters go until ".." followed by the rest fits, and that is
// the result. When not even ".." fits, the result is empty. Width, when
// given, receives the width of a non-empty result. Texts are taken to grow
// wider as characters are added, as they do in any font, so only a few
// widths are measured.
std::string fitName(const std::string &text, int32_t available,
                    const std::function<int32_t(const std::string &)> &textWidth,
                    int32_t *width = nullptr);

// Where a text of the given size is placed to be centred on R: it may start
// left of or above R.
QPoint namePosition(const TEdges &r, int32_t textWidth, int32_t textHeight);

// A name drawn once, ready to be blended: the layers of its three passes
// (gray, black, white), in the order they are blended.
struct NameMasks
{
    std::vector<PixelRuns> Layers;
    // Whether blending the layers gives the painter's own pixels: not where
    // the platform blends text otherwise (gamma corrected, or by subpixels).
    bool Blends = true;
    // The pixels the layers make opaque, as runs of the first one's image:
    // blended, they cover whatever lay under them.
    struct Opaque
    {
        int Y, First, Last;
    };
    std::vector<Opaque> OpaqueRuns;
};

// A name as fitted into a width, ready to draw: its masks, or its glyphs;
// neither when not even ".." fits.
struct FittedName
{
    QList<QGlyphRun> Runs;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Whole = false;  // the name whole, which fits every width it fits in
    // Glyphs too large for the painter's glyph cache are filled as outlines
    // every time they are drawn, which costs far more than the drawing: such
    // a name is drawn from its masks wherever the device maps pixels one to
    // one. Other names are blended from theirs into images of 32-bit pixels.
    bool Outlined = false;
    QRect MaskArea;       // relative to where the text is drawn
    // The font, the device's resolution and the text: the key of its masks
    // until they are found; empty for no masks, or once they are found.
    std::string MaskKey;
    std::shared_ptr<const NameMasks> Masks;  // made when first drawn
};

// Which text of a name fits a width, kept from paint to paint and shared
// by the bands of a paint: it depends on nothing but the name font (face,
// size and resolution), the text and the width, and finding it shapes the
// text several times. Shaped text belongs to the fonts of the thread that
// shaped it, so what is kept is plain data: the text, its width and, when
// all of its glyphs come from the font's own face, the glyphs and where
// they go, which any thread can draw with its own copy of that face.
struct StoredFit
{
    std::string Text;  // empty when not even ".." fits
    int32_t Width = 0;
    int32_t Height = 0;
    // Where the glyphs draw, with room for smoothing and overhangs,
    // relative to where the text is drawn; whether they are filled as
    // outlines.
    QRect Area;
    bool Outlined = false;
    bool Portable = false;
    QList<quint32> Glyphs;
    QList<QPointF> Positions;
    QGlyphRun::GlyphRunFlags Flags;
    QRectF Bounds;
};

// A name font of one paint.
struct NameFont
{
    int Points = 0;
    QFont Font;
    std::string StoreKey;  // the font and resolution: keys of fits and masks
    QRawFont Face;         // the font's own face, once asked for

    const QRawFont &face(QPaintDevice *device);
};

// The name fonts met during one paint, by point size.
class NameFonts
{
public:
    NameFonts(const QFont &base, QPaintDevice *device) : base_(base), device_(device) {}

    NameFont &get(int points);

private:
    QFont base_;
    QPaintDevice *device_;
    std::deque<NameFont> fonts_;
};

// The names of one paint, fitted once for each distinct text, font size
// and width (once for every width where the whole name fits): a skin
// repeats the same few names over many items of the same size, and shaping
// text costs far more than drawing it.
class NameCache
{
public:
    // Device gives the resolution; Canvas is the size of the whole target;
    // Exact, whether the painter maps pixels one to one; Direct, whether
    // names are blended straight into an image (no glyphs are needed then
    // once a name's masks are kept); Antialiased, whether the painter
    // smooths text.
    NameCache(const QFont &base, QPaintDevice *device, QSize canvas, bool exact, bool direct, bool antialiased)
        : fonts_(base, device), device_(device), canvas_(canvas), exact_(exact), direct_(direct),
          antialiased_(antialiased)
    {
    }

    bool antialiased() const { return antialiased_; }

    // The name of an item with this name and first sub-item, as the
    // canvas shows it, fitted: keyed by the item's own name, so that the
    // shown name is worked out once too.
    FittedName &get(const std::string &itemName, int32_t sub, int32_t points, int32_t available);

private:
    FittedName fit(const std::string &name, int32_t points, int32_t available);

    NameFonts fonts_;
    QPaintDevice *device_;
    QSize canvas_;
    bool exact_;
    bool direct_;
    bool antialiased_;
    std::string key_;  // reused for every look-up
    std::unordered_map<std::string, FittedName> fitted_;
};
