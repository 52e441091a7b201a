#include "editor/model/skin_file.h"

#include <stdexcept>

#include <QBuffer>
#include <QImageReader>

#include "tools/fields.h"
#include "tools/file_io.h"
#include "tools/file_names.h"

namespace {

const TCharSet kBlank(" ");

// Field n of a line split at single blanks, read as an integer.
int32_t fieldInt(const std::string &line, int n, int32_t Default)
{
    return ReadInt32(StrWordExtract(line, n, kBlank, true), Default);
}

TSkinGlobals readGlobals(const std::string &line)
{
    TSkinGlobals g;
    g.ScreenW = fieldInt(line, 1, 0);
    g.ScreenH = fieldInt(line, 2, 0);
    g.TabH = fieldInt(line, 3, 0);
    g.TabCount = fieldInt(line, 4, 0);
    g.GlobalLedX = fieldInt(line, 5, 0);
    g.GlobalLedY = fieldInt(line, 6, 0);
    g.GlobalLedW = fieldInt(line, 7, 0);
    g.GlobalLedH = fieldInt(line, 8, 0);
    g.Color1 = fieldInt(line, 9, 255);
    g.Color2 = fieldInt(line, 10, 16776960);
    return g;
}

std::unique_ptr<TItem> readItem(const std::string &line, const TCatalogue &catalogue)
{
    const int32_t code = fieldInt(line, 1, 0);
    const TItem *entry = catalogue.Find(code);
    if (!entry)
        return nullptr;
    auto item = std::make_unique<TItem>();
    item->Code = code;
    item->Name = entry->Name;
    item->Max = entry->Max;
    item->DefW = entry->DefW;
    item->DefH = entry->DefH;
    item->LEDs = entry->LEDs;
    // Field 2 holds Max as written; the catalogue's value wins.
    item->W = fieldInt(line, 3, 0);
    item->H = fieldInt(line, 4, 0);
    item->Count = fieldInt(line, 5, 1);
    item->X1 = fieldInt(line, 6, 0);
    item->Y1 = fieldInt(line, 7, 0);
    item->X2 = fieldInt(line, 8, 0);
    item->Y2 = fieldInt(line, 9, 0);
    item->Sub = fieldInt(line, 10, 1);
    item->LedX = fieldInt(line, 11, 0);
    item->LedY = fieldInt(line, 12, 0);
    item->LedW = fieldInt(line, 13, 10);
    item->LedH = fieldInt(line, 14, 10);
    // A missing field 13 reads as 0 here (not as the width's 10), so an
    // item without an LED tail uses the global LED rectangle.
    item->ItemLED = fieldInt(line, 13, 0) > 0;
    item->Active = item->X1 < item->X2 && item->Y1 < item->Y2;
    return item;
}

void appendNumbers(std::string &line, std::initializer_list<int32_t> values)
{
    for (int32_t v : values) {
        if (!line.empty())
            line += ' ';
        line += std::to_string(v);
    }
}

} // namespace

TSkin ReadSkin(const TStrings &lines, const TCatalogue &catalogue)
{
    TSkin skin;
    // Get throws the list-index error for a file of fewer than two lines.
    skin.Globals = readGlobals(lines.Get(1));
    for (int i = 2; i < lines.Count(); ++i)
        if (auto item = readItem(lines.Get(i), catalogue))
            skin.Items.push_back(std::move(item));
    return skin;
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

std::string SkinPicturePath(const std::string &skinPath)
{
    return ChangeFileExt(skinPath, "jpg");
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

// Reads the picture of READER, which is set to JPEG only: a PNG or anything
// else named .jpg is refused. NAME is the file named in errors.
QImage readSkinPicture(QImageReader &reader, const std::string &name)
{
    auto fail = [&name](const QString &reason) {
        return std::runtime_error("Unable to load picture \"" + name + "\": " + reason.toStdString());
    };
    QImageReader::setAllocationLimit(static_cast<int>(kSkinPictureByteLimit >> 20));
    reader.setDecideFormatFromContent(false);
    if (!reader.canRead())
        throw fail(QStringLiteral("not a JPEG picture"));
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        throw fail(QStringLiteral("the picture has no size"));
    if (int64_t(size.width()) * size.height() * 4 > kSkinPictureByteLimit)
        throw fail(QStringLiteral("the picture is too large (%1 x %2)").arg(size.width()).arg(size.height()));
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

QImage DecodeSkinPicture(std::string_view data, const std::string &name)
{
    QByteArray bytes = QByteArray::fromRawData(data.data(), static_cast<qsizetype>(data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    return readSkinPicture(reader, name);
}

void SaveSkinPicture(const QImage &picture, const std::string &path)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "JPG"))
        throw std::runtime_error("Unable to create file \"" + path + "\": the picture cannot be stored as JPEG");
    FWriteAtomic(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}
