#include "editor/model/skin_file.h"

#include <algorithm>
#include <atomic>
#include <future>
#include <array>
#include <cstdio>
#include <exception>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include <QBuffer>
#include <QImageReader>
#include <QThreadPool>

#include "tools/fields.h"
#include "tools/file_io.h"
#include "tools/file_names.h"
#include "tools/qt_text.h"

namespace {

const TCharSet kBlank(" ");

// The numbers of one line, split once at single blanks: field n (from 1),
// trimmed and read as ReadInt32 reads it. The reader needs at most fourteen.
class TLineFields
{
public:
    static constexpr int kFields = 14;

    explicit TLineFields(std::string_view line)
    {
        if (readPlain(line))
            return;
        valid_ = 0;
        std::array<std::string_view, kFields> fields;
        StrWordSplit(line, kBlank, true, fields);
        for (int n = 0; n < kFields; ++n) {
            // Two defaults tell a missing or malformed field from a number.
            const int32_t value = ReadInt32(fields[n], 0);
            if (value != 0 || ReadInt32(fields[n], 1) == 0)
                set(n, value);
        }
    }

    int32_t Int(int n, int32_t Default) const { return valid_ >> (n - 1) & 1 ? values_[n - 1] : Default; }

private:
    void set(int n, int32_t value)
    {
        values_[n] = value;
        valid_ |= 1u << n;
    }

    // The common line, written by the editor: numbers of at most nine
    // digits with an optional "-", divided by single blanks, read in one
    // pass. Anything else (other bytes, longer numbers) returns false and
    // takes the general way.
    bool readPlain(std::string_view line)
    {
        int n = 0, digits = 0;
        uint32_t valid = 0;
        int32_t value = 0, sign = 1;
        for (const char c : line) {
            const unsigned digit = static_cast<unsigned char>(c) - unsigned('0');
            if (digit <= 9 && digits < 9) {
                value = value * 10 + static_cast<int32_t>(digit);
                ++digits;
            } else if (c == ' ') {
                if (digits > 0) {
                    values_[n] = sign * value;
                    valid |= 1u << n;
                }
                if (++n == kFields)
                    break;
                digits = 0;
                value = 0;
                sign = 1;
            } else if (c == '-' && digits == 0 && sign > 0) {
                sign = -1;
            } else {
                return false;
            }
        }
        if (n < kFields && digits > 0) {
            values_[n] = sign * value;
            valid |= 1u << n;
        }
        valid_ = valid;
        return true;
    }

    std::array<int32_t, kFields> values_{};
    uint32_t valid_ = 0;
};

TSkinGlobals readGlobals(std::string_view line)
{
    const TLineFields f(line);
    TSkinGlobals g;
    g.ScreenW = f.Int(1, 0);
    g.ScreenH = f.Int(2, 0);
    g.TabH = f.Int(3, 0);
    g.TabCount = f.Int(4, 0);
    g.GlobalLedX = f.Int(5, 0);
    g.GlobalLedY = f.Int(6, 0);
    g.GlobalLedW = f.Int(7, 0);
    g.GlobalLedH = f.Int(8, 0);
    g.Color1 = f.Int(9, 255);
    g.Color2 = f.Int(10, 16776960);
    return g;
}

// The item line's fields from the third on: the field each is read from
// and its default.
struct TItemField
{
    int32_t TItem::*Member;
    int Number;
    int32_t Default;
};
constexpr TItemField kItemFields[] = {{&TItem::W, 3, 0},    {&TItem::H, 4, 0},     {&TItem::Count, 5, 1},
                                      {&TItem::X1, 6, 0},   {&TItem::Y1, 7, 0},    {&TItem::X2, 8, 0},
                                      {&TItem::Y2, 9, 0},   {&TItem::Sub, 10, 1},  {&TItem::LedX, 11, 0},
                                      {&TItem::LedY, 12, 0}, {&TItem::LedW, 13, 10}, {&TItem::LedH, 14, 10}};

// Fills ITEM, a fresh record, from an item line and its catalogue entry.
void readItem(const TLineFields &f, const TItem &entry, TItem &item)
{
    item.Code = entry.Code;
    item.Name = entry.Name;
    item.Max = entry.Max;
    item.DefW = entry.DefW;
    item.DefH = entry.DefH;
    item.LEDs = entry.LEDs;
    // Field 2 holds Max as written; the catalogue's value wins.
    for (const TItemField &field : kItemFields)
        item.*field.Member = f.Int(field.Number, field.Default);
    // A missing field 13 reads as 0 here (not as the width's 10), so an
    // item without an LED tail uses the global LED rectangle.
    item.ItemLED = f.Int(13, 0) > 0;
    item.Active = item.X1 < item.X2 && item.Y1 < item.Y2;
}

// How many of the dropped codes a message names; one more is kept to tell
// that there are others.
constexpr std::size_t kListedCodes = 5;

void appendNumbers(std::string &line, std::initializer_list<int32_t> values)
{
    for (int32_t v : values) {
        if (!line.empty())
            line += ' ';
        line += std::to_string(v);
    }
}

} // namespace

TSkin ReadSkin(std::string_view text, const TCatalogue &catalogue)
{
    // The first entry of each code, found without a walk over the catalogue
    // for every line.
    std::unordered_map<int32_t, const TItem *> entries;
    for (const TCatalogueEntry &e : catalogue.Entries)
        if (e.Item)
            entries.try_emplace(e.Item->Code, e.Item.get());

    TSkin skin;
    // An item line as the editor writes it takes 20 to 40 bytes: a guess
    // from the size saves most growing steps. It is capped, so that a file
    // of blank lines reserves little.
    skin.Items.reserve(std::min<std::size_t>(text.size() / 32, 1u << 16));
    int64_t lineNo = 0;
    ForEachLine(text, [&](std::string_view line) {
        ++lineNo;
        if (lineNo == 2)
            skin.Globals = readGlobals(line);
        // Blank lines are no items, whatever codes the catalogue holds.
        if (lineNo <= 2 || trimBlanks(line).empty())
            return;
        const TLineFields fields(line);
        const int32_t code = fields.Int(1, 0);
        if (const auto entry = entries.find(code); entry != entries.end()) {
            readItem(fields, *entry->second, skin.Items.emplace_back());
            return;
        }
        ++skin.DroppedLines;
        auto &codes = skin.DroppedCodes;
        if (codes.size() <= kListedCodes && std::find(codes.begin(), codes.end(), code) == codes.end())
            codes.push_back(code);
    });
    // As a list of lines would fail on reading line 2.
    if (lineNo < 2)
        throw std::out_of_range("List index (1) out of bounds");
    return skin;
}

TSkin LoadSkin(const std::string &path, const TCatalogue &catalogue)
{
    try {
        return ReadSkin(FReadAll(path), catalogue);
    } catch (const std::out_of_range &e) {
        throw std::runtime_error(ExtractFileName(path) + " is not a skin file: it has fewer than two lines. (" + e.what()
                                 + ")");
    } catch (const std::bad_alloc &) {
        throw std::runtime_error("Not enough memory to open " + ExtractFileName(path));
    }
}

std::string DroppedLinesMessage(const TSkin &skin, const TCatalogue &catalogue, const std::string &path)
{
    if (skin.DroppedLines == 0)
        return {};
    const std::string name = ExtractFileName(path);
    const bool one = skin.DroppedLines == 1;
    std::string text = std::to_string(skin.DroppedLines) + (one ? " item line of " : " item lines of ") + name
                     + (one ? " was" : " were") + " left out: ";
    if (catalogue.Items().empty()) {
        text += "the item catalogue is empty, so no item code is known.";
    } else {
        text += "the item catalogue has no item of code ";
        const std::size_t listed = std::min(skin.DroppedCodes.size(), kListedCodes);
        for (std::size_t i = 0; i < listed; ++i)
            text += (i ? ", " : "") + std::to_string(skin.DroppedCodes[i]);
        if (skin.DroppedCodes.size() > listed)
            text += " and others";
        text += ".";
    }
    return text + "\nSaving " + name + " will remove " + (one ? "it." : "them.");
}

TStringList WriteSkin(const TSkinGlobals &g, const std::vector<TSkinRow> &rows)
{
    TStringList lines;
    lines.Add(kSkinHeader);
    std::string globals;
    appendNumbers(globals, {g.ScreenW, g.ScreenH, g.TabH, g.TabCount, g.GlobalLedX, g.GlobalLedY,
                            g.GlobalLedW, g.GlobalLedH, g.Color1, g.Color2});
    lines.Add(globals);
    for (const TSkinRow &row : rows) {
        const TItem *it = row.Item;
        if (!row.Checked || !it || !it->Active)
            continue;
        std::string line;
        appendNumbers(line, {it->Code, it->Max, it->W, it->H, it->Count, it->X1, it->Y1, it->X2, it->Y2,
                             it->Sub});
        if (it->ItemLED)
            appendNumbers(line, {it->LedX, it->LedY, it->LedW, it->LedH});
        lines.Add(line);
    }
    return lines;
}

bool CanOpenSkinFile(const std::string &path)
{
    auto refuse = [&path](const char *reason) {
        return std::runtime_error("\"" + path + "\" is not a skin or part file: " + reason);
    };
    switch (FKind(path)) {
    case TFileKind::None:
        return false;
    case TFileKind::Folder:
        throw refuse("it is a folder");
    case TFileKind::Other:
        throw refuse("it is not a regular file");
    case TFileKind::Regular:
        break;
    }
    if (!FIsInType(path, "Skin, Part", TCharSet(",")))
        throw refuse("only files with the extension Skin or Part are opened");
    return true;
}

namespace {

// N with a comma between each group of three digits ("67,108,864").
std::string withThousands(int64_t n)
{
    std::string digits = std::to_string(n);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), 1, ',');
    return digits;
}

// Reads the picture of READER, which is set to JPEG only: a PNG or anything
// else named .jpg is refused. NAME is the file named in errors.
QImage readSkinPicture(QImageReader &reader, const std::string &name)
{
    auto fail = [&name](const QString &reason) {
        return std::runtime_error("Unable to load picture \"" + name + "\": " + reason.toStdString());
    };
    // Set once: pictures may be decoded on another thread (LoadSkinAndPicture).
    // The size check below refuses first; this only backs it up.
    static const bool limited = [] {
        QImageReader::setAllocationLimit(static_cast<int>(kSkinPictureByteLimit >> 20));
        return true;
    }();
    (void)limited;
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead())
        throw fail(QStringLiteral("not a JPEG picture"));
    // The size the header declares, read before anything is decoded: a
    // file of a few bytes may declare billions of pixels.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        throw fail(QStringLiteral("the picture has no size"));
    const int64_t pixels = int64_t(size.width()) * size.height();
    if (pixels > kSkinPictureMaxPixels) {
        // Whole counts: rounded to megapixels, a picture one row too tall
        // would read as large as the limit.
        throw fail(QStringLiteral("it is %1 x %2 pixels (%3 pixels), larger than the %4 pixels (%5 x %5) "
                                  "a picture may have")
                       .arg(size.width())
                       .arg(size.height())
                       .arg(qs(withThousands(pixels)), qs(withThousands(kSkinPictureMaxPixels)))
                       .arg(kSkinPictureMaxSide));
    }
    QImage picture;
    if (!reader.read(&picture) || picture.isNull())
        throw fail(reader.errorString());
    return picture;
}

} // namespace

QImage LoadSkinPicture(const std::string &path)
{
    // Read by the name's bytes (a name that is not UTF-8 would not survive
    // Qt's file names), never waiting on a FIFO. A JPEG larger than the
    // pixels it may decode to is not a picture to load.
    return DecodeSkinPicture(FReadAll(path, static_cast<uint64_t>(kSkinPictureByteLimit)), path);
}

TSkinAndPicture LoadSkinAndPicture(const std::string &path, const TCatalogue &catalogue)
{
    // The picture is decoded on the calling thread, where its memory is at
    // hand, while a thread of the pool reads the file. On a busy machine
    // that thread may not have started by the time the picture is done:
    // the reading is then done here rather than waited for. Whichever
    // claims it first reads; the other finds it claimed.
    struct Reading
    {
        std::atomic<bool> Claimed = false;
        std::promise<TSkin> Skin;

        void run(const std::string &path, const TCatalogue &catalogue)
        {
            if (Claimed.exchange(true))
                return;
            try {
                Skin.set_value(LoadSkin(path, catalogue));
            } catch (...) {
                Skin.set_exception(std::current_exception());
            }
        }
    };
    const auto reading = std::make_shared<Reading>();
    std::future<TSkin> skin = reading->Skin.get_future();
    // The pool's thread touches Path and Catalogue only when it claims the
    // reading, and this function waits for it then.
    QThreadPool::globalInstance()->start([reading, &path, &catalogue] { reading->run(path, catalogue); });
    TSkinAndPicture loaded;
    std::exception_ptr pictureError;
    const std::string picture = SkinPicturePath(path);
    if (FKind(picture) != TFileKind::None) {
        try {
            loaded.Picture = LoadSkinPicture(picture);
        } catch (...) {
            pictureError = std::current_exception();
        }
    }
    reading->run(path, catalogue);
    // Read before either error is raised; the skin's own comes first.
    loaded.Skin = skin.get();
    if (pictureError)
        std::rethrow_exception(pictureError);
    return loaded;
}

QImage DecodeSkinPicture(std::string_view data, const std::string &name)
{
    QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return readSkinPicture(reader, name);
}

namespace {

// The picture as a JPEG file of the writer's default quality.
QByteArray encodeSkinPicture(const QImage &picture, const std::string &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "JPG"))
        throw std::runtime_error("Unable to create file \"" + path + "\": the picture cannot be stored as JPEG");
    return bytes;
}

std::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

} // namespace

void SaveSkinPicture(const QImage &picture, const std::string &path)
{
    FWriteAtomic(path, view(encodeSkinPicture(picture, path)));
}

void SaveSkinFiles(const std::string &path, const TStringList &lines, const QImage &picture)
{
    // Both files are written in full beside their targets before either is
    // put in place; the skin first, as it is the smaller.
    TAtomicFile skin(path);
    skin.Write(lines.Text());
    const std::string picturePath = SkinPicturePath(path);
    if (picturePath == path || FKind(picturePath) != TFileKind::None) {
        skin.Commit();
        return;
    }
    TAtomicFile newPicture(picturePath);
    newPicture.Write(view(encodeSkinPicture(picture, picturePath)));
    newPicture.Commit();
    try {
        skin.Commit();
    } catch (...) {
        // The picture was not there before this save: take it away again.
        std::remove(picturePath.c_str());
        throw;
    }
}
