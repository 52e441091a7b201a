#include "platform/ini_file.h"

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <charconv>
#include <stdexcept>

#include "tools/file_io.h"
#include "tools/strings_list.h"

namespace {

const char *const kEndTag = "END_OF_TEXT";

bool isCommentOrBlank(std::string_view line)
{
    const auto first = line.find_first_not_of(" \t\r");
    return first == std::string_view::npos || line[first] == ';' || line[first] == '#';
}

// The comment lines after the last entry of TEXT. The library ties a
// comment to the entry that follows it, so these would be lost on saving.
std::string trailingComments(const std::string &text)
{
    std::size_t end = text.size();
    std::size_t keepFrom = std::string::npos;
    while (end > 0) {
        std::size_t start = text.rfind('\n', end - 1);
        start = start == std::string::npos ? 0 : start + 1;
        const std::string_view line(text.data() + start, end - start);
        if (!isCommentOrBlank(line))
            break;
        keepFrom = start;
        end = start == 0 ? 0 : start - 1;
        if (start == 0)
            return {}; // nothing but comments: the library keeps them as the file comment
    }
    if (keepFrom == std::string::npos)
        return {};
    std::string trailer = text.substr(keepFrom);
    // Only comments matter; blank lines alone are not worth keeping.
    bool anyComment = false;
    for (std::size_t p = 0; p < trailer.size();) {
        const std::size_t nl = trailer.find('\n', p);
        const std::size_t e = nl == std::string::npos ? trailer.size() : nl;
        const std::string_view line(trailer.data() + p, e - p);
        if (line.find_first_not_of(" \t\r") != std::string_view::npos)
            anyComment = true;
        p = e + 1;
    }
    return anyComment ? trailer : std::string();
}

// Values the multi-line form cannot bring back whole: one that starts like
// the form's own opening, or a line break followed by a line equal to its
// closing tag.
bool storable(const std::string &value)
{
    if (value.rfind("<<<", 0) == 0)
        return false;
    std::size_t p = 0;
    while ((p = value.find_first_of("\r\n", p)) != std::string::npos) {
        p = value.find_first_not_of("\r\n", p);
        if (p == std::string::npos)
            break;
        const std::size_t e = value.find_first_of("\r\n", p);
        std::string_view line(value.data() + p, (e == std::string::npos ? value.size() : e) - p);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
            line.remove_suffix(1);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
            line.remove_prefix(1);
        if (line == kEndTag)
            return false;
    }
    return true;
}

} // namespace

struct TCustomIniFile::Doc
{
    Doc()
    {
        ini.SetUnicode(true);
        ini.SetMultiKey(false);
        ini.SetMultiLine(true);
        ini.SetSpaces(false);
    }
    CSimpleIniA ini;
    std::string trailer;
};

TCustomIniFile::TCustomIniFile(const std::string &fileName, bool cacheUpdates)
    : fileName_(fileName), cacheUpdates_(cacheUpdates), doc_(std::make_unique<Doc>())
{
    // By the name's bytes, never waiting on a FIFO; a file that is not
    // there reads as empty.
    if (FKind(fileName) == TFileKind::None)
        return;
    loadText(FReadAll(fileName));
}

TCustomIniFile::~TCustomIniFile() = default;

void TCustomIniFile::loadText(const std::string &text)
{
    doc_ = std::make_unique<Doc>();
    if (doc_->ini.LoadData(text.data(), text.size()) < 0)
        throw std::runtime_error("Unable to read file \"" + fileName_ + "\"");
    doc_->trailer = trailingComments(text);
}

std::string TCustomIniFile::saveText() const
{
    std::string out;
    if (doc_->ini.Save(out) < 0)
        throw std::runtime_error("Unable to create file \"" + fileName_ + "\"");
    if (!doc_->trailer.empty()) {
        if (!out.empty())
            out += '\n';
        out += doc_->trailer;
        if (out.back() != '\n')
            out += '\n';
    }
    return out;
}

void TCustomIniFile::UpdateFile()
{
    const std::string text = saveText();
    FWriteAtomic(fileName_, text);
}

void TCustomIniFile::changed()
{
    if (!cacheUpdates_)
        UpdateFile();
}

std::string TCustomIniFile::ReadString(const std::string &section, const std::string &key,
                                       const std::string &def) const
{
    const char *v = doc_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return v ? std::string(v) : def;
}

int TCustomIniFile::ReadInteger(const std::string &section, const std::string &key, int def) const
{
    const std::string s = ReadString(section, key, std::string());
    if (s.empty())
        return def;
    const char *first = s.data();
    const char *last = s.data() + s.size();
    std::uint32_t hex = 0;
    const char *digits = nullptr;
    if (s[0] == '$')
        digits = first + 1;
    else if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X'))
        digits = first + 2;
    if (digits) {
        const auto [end, ec] = std::from_chars(digits, last, hex, 16);
        return (ec == std::errc() && end == last && digits != last) ? static_cast<int>(hex) : def;
    }
    if (*first == '+')
        ++first;
    int value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, 10);
    return (ec == std::errc() && end == last) ? value : def;
}

bool TCustomIniFile::ReadBool(const std::string &section, const std::string &key, bool def) const
{
    const std::string s = ReadString(section, key, std::string());
    return s.empty() ? def : s[0] == '1';
}

void TCustomIniFile::WriteString(const std::string &section, const std::string &key, const std::string &value)
{
    if (!storable(value))
        throw std::runtime_error("The value of \"" + key + "\" cannot be stored in the file \"" + fileName_ + "\"");
    if (doc_->ini.SetValue(section.c_str(), key.c_str(), value.c_str()) < 0)
        throw std::runtime_error("Unable to create file \"" + fileName_ + "\"");
    changed();
}

void TCustomIniFile::WriteInteger(const std::string &section, const std::string &key, int value)
{
    WriteString(section, key, std::to_string(value));
}

void TCustomIniFile::WriteBool(const std::string &section, const std::string &key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

std::vector<std::string> TCustomIniFile::ReadSection(const std::string &section) const
{
    std::vector<std::string> out;
    CSimpleIniA::TNamesDepend keys;
    doc_->ini.GetAllKeys(section.c_str(), keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto &k : keys)
        out.emplace_back(k.pItem);
    return out;
}

std::vector<std::string> TCustomIniFile::ReadSections() const
{
    std::vector<std::string> out;
    CSimpleIniA::TNamesDepend sections;
    doc_->ini.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto &s : sections)
        if (*s.pItem)
            out.emplace_back(s.pItem);
    return out;
}

namespace {

void fill(TStrings &strings, const std::vector<std::string> &names)
{
    strings.BeginUpdate();
    strings.Clear();
    for (const std::string &n : names)
        strings.Add(n);
    strings.EndUpdate();
}

} // namespace

void TCustomIniFile::ReadSection(const std::string &section, TStrings &strings) const
{
    fill(strings, ReadSection(section));
}

void TCustomIniFile::ReadSections(TStrings &strings) const
{
    fill(strings, ReadSections());
}

bool TCustomIniFile::SectionExists(const std::string &section) const
{
    return doc_->ini.GetSection(section.c_str()) != nullptr;
}

bool TCustomIniFile::ValueExists(const std::string &section, const std::string &key) const
{
    return doc_->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

void TCustomIniFile::EraseSection(const std::string &section)
{
    if (doc_->ini.Delete(section.c_str(), nullptr))
        changed();
}

void TCustomIniFile::DeleteKey(const std::string &section, const std::string &key)
{
    if (doc_->ini.Delete(section.c_str(), key.c_str()))
        changed();
}
