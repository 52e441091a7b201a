#include "editor/model/paint_name_fit.h"

#include "editor/model/paint_stores.h"
#include "tools/fields.h"
#include "tools/strings.h"

#include <algorithm>
#include <vector>

#include <QFontMetrics>
#include <QTextLayout>

namespace {

QString latin1(const std::string &s)
{
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// A text shaped in a name font, ready to be measured and drawn.
struct ShapedText
{
    std::string Text;
    std::unique_ptr<QTextLayout> Layout;
    int32_t Width = 0;
};

ShapedText shape(const std::string &text, const QFont &font, QPaintDevice *device)
{
    ShapedText shaped{text, std::make_unique<QTextLayout>(latin1(text), font, device), 0};
    shaped.Layout->beginLayout();
    const QTextLine line = shaped.Layout->createLine();
    shaped.Layout->endLayout();
    shaped.Width = qRound(line.horizontalAdvance());
    return shaped;
}

// Whether the painter fills the glyphs of a font of this pixel size as
// outlines rather than from its glyph cache: the raster engine caches
// glyphs below 64 pixels on the device (or below QT_MAX_CACHED_GLYPH_SIZE).
bool filledAsOutline(qreal pixelSize)
{
    static const qreal limit = [] {
        const int size = qEnvironmentVariableIntValue("QT_MAX_CACHED_GLYPH_SIZE");
        return qreal(size > 0 ? size : 64);
    }();
    return pixelSize >= limit;
}

}  // namespace

std::string canvasName(const std::string &name, int32_t sub)
{
    static const TCharSet removed = TCharSet::Range(1, 255) - TCharSet(" ,/") -
                                    TCharSet::Range('0', '9') - TCharSet::Range('A', 'Z') -
                                    TCharSet::Range('a', 'z');
    std::string text = StrSetDelete(name, removed);
    text = StrSubDelete(text, "Buttons", false);
    text = std::string(trimBlanks(text));
    if (sub > 1)
        text += "#" + std::to_string(sub);
    return text;
}

int32_t nameFontSize(int32_t width, int32_t height)
{
    return std::max(12, std::min(width, height) / 6);
}

std::string fitName(const std::string &text, int32_t available,
                    const std::function<int32_t(const std::string &)> &textWidth, int32_t *width)
{
    int32_t measured = textWidth(text);
    if (nameFits(measured, available)) {
        if (width)
            *width = measured;
        return text;
    }
    // The tails of n characters: their widths grow with n, so the longest
    // one that fits is found by halving between lo (fits, or -1 when not
    // even ".." does) and hi (does not fit).
    const int64_t length = static_cast<int64_t>(text.size());
    auto fits = [&](int64_t n) {
        const int32_t w = textWidth(".." + text.substr(text.size() - static_cast<size_t>(n)));
        if (!nameFits(w, available))
            return false;
        measured = w;
        return true;
    };
    int64_t lo = -1, hi = length + 1;
    while (hi - lo > 1) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (fits(mid))
            lo = mid;
        else
            hi = mid;
    }
    if (lo < 0)
        return {};
    // Every fitting measurement moved lo, so the last one is the result's.
    if (width)
        *width = measured;
    return ".." + text.substr(text.size() - static_cast<size_t>(lo));
}

QPoint namePosition(const TEdges &r, int32_t textWidth, int32_t textHeight)
{
    return {saturate32(r.Left - (int64_t(textWidth) - r.width()) / 2),
            saturate32(r.Top - (int64_t(textHeight) - r.height()) / 2)};
}

const QRawFont &NameFont::face(QPaintDevice *device)
{
    if (!Face.isValid())
        Face = QRawFont::fromFont(QFont(Font, device));
    return Face;
}

NameFont &NameFonts::get(int points)
{
    for (NameFont &entry : fonts_)
        if (entry.Points == points)
            return entry;
    QFont font(base_);
    font.setPointSize(points);
    font.setBold(true);
    return fonts_.emplace_back(NameFont{points, font, {}, {}});
}

FittedName &NameCache::get(const std::string &itemName, int32_t sub, int32_t points, int32_t available)
{
    // A name that fits whole is the same at every width it fits: kept once
    // for all of them, under a key without the width, as in the store of
    // fits.
    key_.assign(reinterpret_cast<const char *>(&points), sizeof points);
    key_.append(reinterpret_cast<const char *>(&sub), sizeof sub);
    key_ += 'w';
    key_ += itemName;
    const auto whole = fitted_.find(key_);
    if (whole != fitted_.end() && nameFits(whole->second.Width, available))
        return whole->second;
    const size_t kind = sizeof points + sizeof sub;
    key_[kind] = 'c';
    key_.insert(kind + 1, reinterpret_cast<const char *>(&available), sizeof available);
    const auto found = fitted_.find(key_);
    if (found != fitted_.end())
        return found->second;
    FittedName made = fit(canvasName(itemName, sub), points, available);
    if (made.Whole) {
        key_.erase(kind + 1, sizeof available);
        key_[kind] = 'w';
    }
    return fitted_.try_emplace(key_, std::move(made)).first->second;
}

FittedName NameCache::fit(const std::string &name, int32_t points, int32_t available)
{
    NameFont &font = fonts_.get(points);
    if (font.StoreKey.empty())
        font.StoreKey = (QStringLiteral("%1/%2/%3/").arg(font.Font.key()).arg(device_->logicalDpiX()).arg(
                             device_->logicalDpiY()))
                            .toStdString();
    // A name fitted whole is kept once for every width it fits, under a
    // key without the width: items of many widths then share one fit. A
    // name cut short is kept under the width it was cut for.
    KeptStore<StoredFit> &store = paintStores().Fits;
    std::string wholeKey = font.StoreKey + 'w' + name;
    std::shared_ptr<const StoredFit> stored = store.find(wholeKey);
    if (stored && !nameFits(stored->Width, available))
        stored = nullptr;
    std::string key;
    if (!stored) {
        key = font.StoreKey + 'c';
        key.append(reinterpret_cast<const char *>(&available), sizeof available);
        key += name;
        stored = store.find(key);
    }
    FittedName result;
    if (!stored) {
        // The texts measured while fitting keep their shaping, so the one
        // chosen is drawn without being shaped again.
        std::vector<ShapedText> measured;
        StoredFit made;
        made.Text = fitName(name, available, [&](const std::string &s) {
            measured.push_back(shape(s, font.Font, device_));
            return measured.back().Width;
        });
        if (!made.Text.empty()) {
            const auto chosen = std::find_if(measured.begin(), measured.end(),
                                             [&](const ShapedText &m) { return m.Text == made.Text; });
            result.Runs = chosen->Layout->glyphRuns();
            made.Width = chosen->Width;
            made.Height = QFontMetrics(font.Font, device_).height();
            QRectF box;
            for (const QGlyphRun &run : result.Runs)
                box |= run.boundingRect();
            const int margin = 2 + made.Height / 8;  // smoothing and overhangs
            made.Area = box.toAlignedRect().adjusted(-margin, -margin, margin, margin);
            made.Outlined = filledAsOutline(result.Runs.front().rawFont().pixelSize());
            if (result.Runs.size() == 1 && result.Runs.front().rawFont() == font.face(device_)) {
                const QGlyphRun &run = result.Runs.front();
                made.Portable = true;
                made.Glyphs = run.glyphIndexes();
                made.Positions = run.positions();
                made.Flags = run.flags();
                made.Bounds = run.boundingRect();
            }
        }
        const bool whole = made.Text == name;
        stored = store.add(whole ? wholeKey : key, std::make_shared<const StoredFit>(std::move(made)));
    }
    if (stored->Text.empty())
        return result;
    result.Whole = stored->Text == name;
    result.Width = stored->Width;
    result.Height = stored->Height;
    // Masks only on a device that maps pixels one to one, and outlines only
    // as large as the canvas: a name larger still is mostly out of sight.
    const QRect &area = stored->Area;
    if (exact_ && (!stored->Outlined || (area.width() <= 2 * canvas_.width() && area.height() <= 2 * canvas_.height()))) {
        result.Outlined = stored->Outlined;
        result.MaskArea = area;
        std::string maskKey = font.StoreKey + (antialiased_ ? '+' : '-') + stored->Text;
        if (direct_) {
            // Found, the masks need no key: a paint keeps a name for every
            // size and text in every band.
            result.Masks = paintStores().Masks.find(maskKey);
            if (result.Masks && result.Masks->Blends)
                return result;
        }
        result.MaskKey = std::move(maskKey);
    }
    if (!result.Runs.isEmpty())
        return result;
    if (stored->Portable) {
        QGlyphRun run;
        run.setRawFont(font.face(device_));
        run.setGlyphIndexes(stored->Glyphs);
        run.setPositions(stored->Positions);
        run.setFlags(stored->Flags);
        run.setBoundingRect(stored->Bounds);
        result.Runs = {run};
    } else
        result.Runs = shape(stored->Text, font.Font, device_).Layout->glyphRuns();
    return result;
}
