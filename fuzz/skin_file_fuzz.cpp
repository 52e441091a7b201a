// Feeds arbitrary text to the skin file reader. Whatever it reads must
// write out in a form that reads back to the same lines: after one pass
// through reader and writer, the text is stable.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "editor/model/skin_file.h"
#include "tools/fields.h"

namespace {

const TCatalogue &catalogue()
{
    static const TCatalogue c = [] {
        TStringList lines{"0: Zero", "1: Skin Main", "12: Pads: 16, 4, 4, 2, 12, 10, 16, 16", "-",
                          "31: Volume: 1, 1, 1, 0, 0, 0, 0, 1", "-7: Separator", "-9", "99: Wide: 2147483647, 65536"};
        return ReadCatalogue(lines).Catalogue;
    }();
    return c;
}

std::string writeAll(const TSkin &skin)
{
    std::vector<TSkinRow> rows;
    for (const TItem &item : skin.Items)
        rows.push_back({&item, true});
    return WriteSkin(skin.Globals, rows).Text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    TStringList lines;
    lines.SetText(text);
    TSkin skin;
    try {
        skin = ReadSkin(text, catalogue());
    } catch (const std::out_of_range &) {
        if (lines.Count() >= 2)
            __builtin_trap();
        return 0;
    }
    // Every line after the second that is not blank is an item or dropped,
    // and an item's fields are those that splitting the line field by field
    // gives.
    int64_t itemLines = 0;
    std::size_t next = 0;
    const TCharSet blank(" ");
    auto field = [&blank](const std::string &line, int n, int32_t Default) {
        return ReadInt32(StrWordExtract(line, n, blank, true), Default);
    };
    for (int i = 2; i < lines.Count(); ++i) {
        const std::string &line = lines[i];
        if (trimBlanks(line).empty())
            continue;
        ++itemLines;
        if (!catalogue().Find(field(line, 1, 0)))
            continue;
        if (next >= skin.Items.size())
            __builtin_trap();
        const TItem &item = skin.Items[next++];
        const int32_t read[] = {item.Code, item.W, item.H, item.Count, item.X1, item.Y1, item.X2,
                                item.Y2, item.Sub, item.LedX, item.LedY, item.LedW, item.LedH};
        const int32_t expected[] = {field(line, 1, 0), field(line, 3, 0), field(line, 4, 0), field(line, 5, 1),
                                    field(line, 6, 0), field(line, 7, 0), field(line, 8, 0), field(line, 9, 0),
                                    field(line, 10, 1), field(line, 11, 0), field(line, 12, 0), field(line, 13, 10),
                                    field(line, 14, 10)};
        if (!std::equal(std::begin(read), std::end(read), std::begin(expected)))
            __builtin_trap();
    }
    if (next != skin.Items.size() || int64_t(skin.Items.size()) + skin.DroppedLines != itemLines)
        __builtin_trap();
    for (const TItem &item : skin.Items)
        if (!catalogue().Find(item.Code) || item.Active != (item.X1 < item.X2 && item.Y1 < item.Y2))
            __builtin_trap();

    const std::string once = writeAll(skin);
    if (writeAll(ReadSkin(once, catalogue())) != once)
        __builtin_trap();
    return 0;
}
