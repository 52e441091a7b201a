// Feeds arbitrary text to the skin file reader. Whatever it reads must
// write out in a form that reads back to the same lines: after one pass
// through reader and writer, the text is stable.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "editor/model/skin_file.h"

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
    for (const auto &item : skin.Items)
        rows.push_back({item.get(), true});
    return WriteSkin(skin.Globals, rows).Text();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TStringList lines;
    lines.SetText(std::string(reinterpret_cast<const char *>(data), size));
    TSkin skin;
    try {
        skin = ReadSkin(lines, catalogue());
    } catch (const std::out_of_range &) {
        if (lines.Count() >= 2)
            __builtin_trap();
        return 0;
    }
    for (const auto &item : skin.Items)
        if (!catalogue().Find(item->Code) || item->Active != (item->X1 < item->X2 && item->Y1 < item->Y2))
            __builtin_trap();

    const std::string once = writeAll(skin);
    TStringList again;
    again.SetText(once);
    if (writeAll(ReadSkin(again, catalogue())) != once)
        __builtin_trap();
    return 0;
}
