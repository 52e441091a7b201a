// Feeds arbitrary text to the INI class (settings and language files share
// it) together with arbitrary values. Reading and writing back a document
// unchanged gives its bytes; every value written reads back byte for byte,
// also after the text is read anew; keys that were not written keep their
// values.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "platform/ini_file.h"
#include "tools/fields.h"

namespace {

using Values = std::map<std::pair<std::string, std::string>, std::string>;

// Every key of the document with its value; names folded, as they compare.
Values allValues(const TMemIniFile &ini)
{
    Values values;
    std::vector<std::string> sections = ini.ReadSections();
    sections.insert(sections.begin(), std::string());
    for (const std::string &section : sections)
        for (const std::string &key : ini.ReadSection(section))
            values[{toAsciiLower(section), toAsciiLower(key)}] = ini.ReadString(section, key, "\x01missing");
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzedDataProvider in(data, size);
    static const char *const sections[] = {"Main", "Text", "Zuzez", "main"};
    std::vector<std::pair<std::string, std::string>> names;
    std::vector<std::string> values;
    const int count = in.ConsumeIntegralInRange<int>(0, 6);
    for (int i = 0; i < count; ++i) {
        names.emplace_back(sections[in.ConsumeIntegralInRange<int>(0, 3)],
                           "k" + std::to_string(in.ConsumeIntegralInRange<int>(0, 3)));
        values.push_back(in.ConsumeRandomLengthString(200));
    }
    const std::string text = in.ConsumeRemainingBytesAsString();

    TMemIniFile ini("/nonexistent/fuzz.ini");
    ini.SetText(text);
    if (ini.GetText() != text)
        __builtin_trap();
    Values expected = allValues(ini);

    for (std::size_t i = 0; i < values.size(); ++i) {
        ini.WriteString(names[i].first, names[i].second, values[i]);
        expected[{toAsciiLower(names[i].first), toAsciiLower(names[i].second)}] = values[i];
        if (ini.ReadString(names[i].first, names[i].second, "") != values[i])
            __builtin_trap();
    }
    TMemIniFile again("/nonexistent/fuzz.ini");
    again.SetText(ini.GetText());
    if (allValues(again) != expected || again.GetText() != ini.GetText())
        __builtin_trap();

    // Deleting a key and a section takes nothing else with it.
    if (!names.empty()) {
        again.DeleteKey(names[0].first, names[0].second);
        again.EraseSection("Zuzez");
        for (auto it = expected.begin(); it != expected.end();)
            it = it->first.first == "zuzez" || it->first == std::make_pair(toAsciiLower(names[0].first),
                                                                            toAsciiLower(names[0].second))
                     ? expected.erase(it)
                     : std::next(it);
        TMemIniFile third("/nonexistent/fuzz.ini");
        third.SetText(again.GetText());
        if (allValues(third) != expected || third.SectionExists("Zuzez"))
            __builtin_trap();
    }
    return 0;
}
