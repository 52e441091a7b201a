/*
 * Holds an INI file's text in memory and edits it in place, so comments, blank lines, spellings
 * and line ends that a write does not touch survive it. Parsing turns each whole line into an
 * Entry of byte offsets into text_, kept in order of position. After loading, splice is the only
 * step that changes text_; it keeps those offsets in step by shifting later entries and reparsing
 * the new lines. Lookups walk the entries section by section. The empty section name means the
 * lines before the first header, and a section may occur several times. A value that would not
 * survive a plain line is written escaped behind a marker and decoded on read, and each change is
 * saved at once unless updates are cached.
 */
#include "platform/ini_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <stdexcept>

#include "tools/fields.h"
#include "tools/file_io.h"
#include "tools/strings_list.h"

namespace {

// A value starting with these two characters is in escaped form, so a value that itself starts
// with them is escaped too and is never misread.
const std::string_view kMarker = "\\:";
// A text starting with these bytes keeps them ahead of its first line; start_ skips them for
// parsing and for inserts at the top.
const std::string_view kSignature = "\xEF\xBB\xBF";

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

bool isControl(char c)
{
    return static_cast<unsigned char>(c) < 32;
}

// Escaping is needed when trimming on read would lose blanks at either end, when a control
// character other than a tab would split or alter the line, or when the value begins with the
// marker; an empty value stays plain.
bool needsEscape(std::string_view v)
{
    if (v.empty())
        return false;
    if (v.substr(0, kMarker.size()) == kMarker || isBlank(v.front()) || isBlank(v.back()))
        return true;
    return std::any_of(v.begin(), v.end(), [](char c) { return isControl(c) && c != '\t'; });
}

// Example: "a b " becomes "\:a b\x20". The final blank is written as \x20 (2 * 16 + 0 = 32). A
// leading blank needs nothing, because the marker before it keeps it from being trimmed.
std::string encode(std::string_view v)
{
    if (!needsEscape(v))
        return std::string(v);
    static const char hex[] = "0123456789ABCDEF";
    std::string out(kMarker);
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // A final blank would be dropped as the value is read.
            if (isControl(c) || (c == ' ' && i + 1 == v.size())) {
                const auto b = static_cast<unsigned char>(c);
                out += "\\x";
                out += hex[b >> 4];
                out += hex[b & 15];
            } else {
                out += c;
            }
        }
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reverses encode. A backslash that ends the text, or that is followed by an unknown letter or by
// x without two hex digits, is kept as written, and the characters after it are read plainly.
std::string decode(std::string_view raw)
{
    if (raw.substr(0, kMarker.size()) != kMarker)
        return std::string(raw);
    std::string out;
    for (std::size_t i = kMarker.size(); i < raw.size(); ++i) {
        const char c = raw[i];
        const char n = i + 1 < raw.size() ? raw[i + 1] : '\0';
        if (c != '\\' || i + 1 == raw.size()) {
            out += c;
        } else if (n == '\\' || n == 'n' || n == 'r' || n == 't') {
            out += n == 'n' ? '\n' : n == 'r' ? '\r' : n == 't' ? '\t' : '\\';
            ++i;
        } else if (n == 'x' && i + 3 < raw.size() && hexDigit(raw[i + 2]) >= 0 && hexDigit(raw[i + 3]) >= 0) {
            out += static_cast<char>(hexDigit(raw[i + 2]) * 16 + hexDigit(raw[i + 3]));
            i += 3;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

TCustomIniFile::TCustomIniFile(const std::string &fileName, bool cacheUpdates)
    : fileName_(fileName), cacheUpdates_(cacheUpdates)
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
    // text_ is set before parse, which reads it; start_ keeps a leading signature out of the first
    // line's name.
    text_ = text;
    start_ = text_.compare(0, kSignature.size(), kSignature) == 0 ? kSignature.size() : 0;
    entries_ = parse(start_, text_.size());
}

// The entries of the whole lines in text_[FROM, TO).
std::vector<TCustomIniFile::Entry> TCustomIniFile::parse(std::size_t from, std::size_t to) const
{
    // Blank lines and lines starting with ; or # give no entry. A line with [ and a later ] is a
    // Section, any other line with = is a Key, and the rest stay as Other, so they still count as
    // content of their section.
    std::vector<Entry> out;
    const std::string_view t(text_);
    for (std::size_t begin = from; begin < to;) {
        const std::size_t nl = t.find('\n', begin);
        const std::size_t next = nl == std::string_view::npos || nl >= to ? to : nl + 1;
        std::size_t end = nl == std::string_view::npos || nl >= to ? to : nl;
        // Only a CR right before the LF is cut here; isBlank trims any other CR at the ends of a
        // name or value.
        if (end > begin && end == nl && t[end - 1] == '\r')
            --end;
        std::size_t p = begin;
        while (p < end && isBlank(t[p]))
            ++p;
        Entry e{Entry::Other, begin, end, next, 0, 0, 0, 0};
        const auto trimmed = [&](std::size_t b, std::size_t x, std::size_t &nb, std::size_t &nx) {
            while (b < x && isBlank(t[b]))
                ++b;
            while (x > b && isBlank(t[x - 1]))
                --x;
            nb = b;
            nx = x;
        };
        bool keep = p < end && t[p] != ';' && t[p] != '#';
        // A line starting with [ but having no ] on it stays Other, even when it contains =.
        if (keep && t[p] == '[') {
            const std::size_t close = t.find(']', p);
            if (close < end) {
                e.kind = Entry::Section;
                trimmed(p + 1, close, e.nameBegin, e.nameEnd);
            }
        } else if (keep) {
            const std::size_t eq = t.find('=', p);
            if (eq < end) {
                e.kind = Entry::Key;
                trimmed(p, eq, e.nameBegin, e.nameEnd);
                trimmed(eq + 1, end, e.valueBegin, e.valueEnd);
            }
        }
        if (keep)
            out.push_back(e);
        begin = next;
    }
    return out;
}

// Replaces the whole lines text_[FROM, TO) by LINES, whole lines too.
void TCustomIniFile::splice(std::size_t from, std::size_t to, const std::string &lines)
{
    // Entries beginning inside [FROM, TO) are the ones replaced; those from TO on only move.
    // Example: replacing a 6-byte line with 10 bytes gives a delta of 4, so each offset of every
    // later entry grows by 4. FROM and TO must lie on line starts, or the reparse would cut lines.
    const auto first = std::lower_bound(entries_.begin(), entries_.end(), from,
                                        [](const Entry &e, std::size_t at) { return e.begin < at; });
    const auto last = std::lower_bound(first, entries_.end(), to,
                                       [](const Entry &e, std::size_t at) { return e.begin < at; });
    const std::ptrdiff_t delta = static_cast<std::ptrdiff_t>(lines.size()) - static_cast<std::ptrdiff_t>(to - from);
    for (auto it = last; it != entries_.end(); ++it)
        for (std::size_t *p : {&it->begin, &it->end, &it->next, &it->nameBegin, &it->nameEnd, &it->valueBegin,
                               &it->valueEnd})
            *p = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(*p) + delta);
    // The text is replaced before parse runs, since parse reads text_.
    text_.replace(from, to - from, lines);
    const std::vector<Entry> added = parse(from, from + lines.size());
    const auto at = entries_.erase(first, last);
    entries_.insert(at, added.begin(), added.end());
}

// Gives the last line a line end, so that lines can follow it.
void TCustomIniFile::endLastLine()
{
    if (text_.size() == start_ || text_.back() == '\n')
        return;
    // The last line starts after the final line feed but never before start_, so the signature
    // stays outside it. Splicing it again with a line end appended moves its entry's next along
    // with it.
    const std::size_t lastLine = std::max(text_.rfind('\n') == std::string::npos ? 0 : text_.rfind('\n') + 1, start_);
    splice(lastLine, text_.size(), text_.substr(lastLine) + lineEnd());
}

// The line end of the file's first line; a line feed when it has none.
std::string TCustomIniFile::lineEnd() const
{
    const std::size_t nl = text_.find('\n');
    // The test nl > start_ keeps the CR check off the signature and off an empty first line.
    return nl != std::string::npos && nl > start_ && text_[nl - 1] == '\r' ? "\r\n" : "\n";
}

std::string_view TCustomIniFile::name(const Entry &e) const
{
    return std::string_view(text_).substr(e.nameBegin, e.nameEnd - e.nameBegin);
}

template <class F> void TCustomIniFile::eachInSection(const std::string &section, F f) const
{
    // An empty section name starts inside, which covers the entries before the first header. Each
    // header then switches inside by comparing its name with sameTextAscii, so every occurrence is
    // visited and a header [] also matches the empty name. F returns false to stop.
    bool inside = section.empty();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry &e = entries_[i];
        if (e.kind == Entry::Section)
            inside = sameTextAscii(name(e), section);
        else if (inside && !f(i))
            return;
    }
}

// The index of the entry that holds the value of KEY; -1 when none does.
std::ptrdiff_t TCustomIniFile::findKey(const std::string &section, const std::string &key) const
{
    // The last match wins, so a key repeated later in the file hides earlier ones; ReadString and
    // WriteString both use this entry.
    std::ptrdiff_t found = -1;
    eachInSection(section, [&](std::size_t i) {
        if (entries_[i].kind == Entry::Key && sameTextAscii(name(entries_[i]), key))
            found = static_cast<std::ptrdiff_t>(i);
        return true;
    });
    return found;
}

void TCustomIniFile::checkName(const std::string &name, bool section) const
{
    // A name is refused when parse would not give it back. Control characters or end blanks would
    // be trimmed or would split the line, ] would end a section name early, and = or a leading [,
    // ; or # would turn a key line into something else. Empty names pass.
    bool ok = std::none_of(name.begin(), name.end(), isControl) &&
              (name.empty() || (!isBlank(name.front()) && !isBlank(name.back())));
    if (section)
        ok = ok && name.find(']') == std::string::npos;
    else
        ok = ok && name.find('=') == std::string::npos &&
             (name.empty() || (name[0] != '[' && name[0] != ';' && name[0] != '#'));
    if (!ok)
        throw std::runtime_error("The name \"" + name + "\" cannot be stored in the file \"" + fileName_ + "\"");
}

void TCustomIniFile::UpdateFile()
{
    // Writes the whole text, signature included; with cacheUpdates this is the only point where
    // changes reach the file.
    FWriteAtomic(fileName_, text_);
}

void TCustomIniFile::changed()
{
    if (!cacheUpdates_)
        UpdateFile();
}

std::string TCustomIniFile::ReadString(const std::string &section, const std::string &key,
                                       const std::string &def) const
{
    // An absent key gives DEF, while a key present with an empty value gives the empty string.
    const std::ptrdiff_t i = findKey(section, key);
    if (i < 0)
        return def;
    const Entry &e = entries_[static_cast<std::size_t>(i)];
    return decode(std::string_view(text_).substr(e.valueBegin, e.valueEnd - e.valueBegin));
}

int TCustomIniFile::ReadInteger(const std::string &section, const std::string &key, int def) const
{
    const std::string s = ReadString(section, key, std::string());
    if (s.empty())
        return def;
    const char *first = s.data();
    const char *last = s.data() + s.size();
    // A $ or 0x prefix reads the rest as 32-bit unsigned hexadecimal, cast to int. Otherwise the
    // text is read as decimal, with a + skipped because from_chars refuses it. Leftover
    // characters, overflow or no digits give DEF: "$" alone gives DEF, and so does "0x", whose
    // decimal parse stops after the 0.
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
    // Only a first character 1 reads as true, so "true" reads as false; this matches the 1 and 0
    // that WriteBool writes.
    return s.empty() ? def : s[0] == '1';
}

void TCustomIniFile::WriteString(const std::string &section, const std::string &key, const std::string &value)
{
    // Both names are checked before the text is touched, so a refused name leaves the file as it
    // was.
    checkName(section, true);
    checkName(key, false);
    const std::string eol = lineEnd();
    const std::ptrdiff_t found = findKey(section, key);
    if (found >= 0) {
        const Entry &e = entries_[static_cast<std::size_t>(found)];
        const std::string_view old = std::string_view(text_).substr(e.valueBegin, e.valueEnd - e.valueBegin);
        // The rest of the line (its key as written, the blanks before the
        // value, its line end) stays.
        if (decode(old) != value)
            splice(e.begin, e.next,
                   text_.substr(e.begin, e.valueBegin - e.begin) + encode(value) + text_.substr(e.end, e.next - e.end));
        // changed runs even when the decoded value was equal and nothing was spliced.
        changed();
        return;
    }
    const std::string line = key + "=" + encode(value) + eol;
    // After the last entry of the section's last occurrence, else after its
    // header; the comments and blank lines that follow stay below.
    std::ptrdiff_t after = -1;
    // AFTER ends up as the last entry of any kind, header included, inside the section's last
    // occurrence; it stays -1 when no entry is inside.
    bool inside = section.empty();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].kind == Entry::Section)
            inside = sameTextAscii(name(entries_[i]), section);
        if (inside)
            after = static_cast<std::ptrdiff_t>(i);
    }
    if (after >= 0) {
        // A last line without a line end gets one first. AT is read only after that, since
        // endLastLine moves that entry's next.
        if (entries_[static_cast<std::size_t>(after)].next == text_.size())
            endLastLine();
        const std::size_t at = entries_[static_cast<std::size_t>(after)].next;
        splice(at, at, line);
    } else if (section.empty()) {
        // A key for an empty section that has no entries yet goes to the top, after the signature.
        splice(start_, start_, line);
    } else {
        endLastLine();
        // A blank line between sections, unless the file ends with one.
        const std::size_t lastLine = text_.size() > start_ ? text_.rfind('\n', text_.size() - 2) : std::string::npos;
        const std::size_t from = lastLine == std::string::npos || lastLine < start_ ? start_ : lastLine + 1;
        const bool blank = text_.size() > start_ && std::any_of(text_.begin() + static_cast<std::ptrdiff_t>(from),
                                                                text_.end(), [](char c) { return !isBlank(c) && c != '\n'; });
        splice(text_.size(), text_.size(), (blank ? eol : std::string()) + "[" + section + "]" + eol + line);
    }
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

namespace {

// Keeps the first spelling of each name and drops later ones that sameTextAscii finds equal.
void addOnce(std::vector<std::string> &names, std::string_view name)
{
    for (const std::string &n : names)
        if (sameTextAscii(n, name))
            return;
    names.emplace_back(name);
}

} // namespace

std::vector<std::string> TCustomIniFile::ReadSection(const std::string &section) const
{
    std::vector<std::string> out;
    // Gives the key names of every occurrence of the section, in file order.
    eachInSection(section, [&](std::size_t i) {
        if (entries_[i].kind == Entry::Key)
            addOnce(out, name(entries_[i]));
        return true;
    });
    return out;
}

std::vector<std::string> TCustomIniFile::ReadSections() const
{
    std::vector<std::string> out;
    for (const Entry &e : entries_)
        if (e.kind == Entry::Section && e.nameEnd > e.nameBegin)
            addOnce(out, name(e));
    return out;
}

namespace {

void fill(TStrings &strings, const std::vector<std::string> &names)
{
    // STRINGS is cleared first, so afterwards it holds only these names.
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
    bool found = false;
    // For the empty section, a key before the first header counts, and the lambda stops at the
    // first one; a header [] then matches as well.
    if (section.empty())
        eachInSection(section, [&](std::size_t i) { return !(found = entries_[i].kind == Entry::Key); });
    for (const Entry &e : entries_)
        found = found || (e.kind == Entry::Section && sameTextAscii(name(e), section));
    return found;
}

bool TCustomIniFile::ValueExists(const std::string &section, const std::string &key) const
{
    return findKey(section, key) >= 0;
}

void TCustomIniFile::EraseSection(const std::string &section)
{
    // Each occurrence from its header to its last entry; the comments and
    // blank lines after that belong to what follows.
    bool erased = false;
    // Walking backwards, each splice changes only entries at or after the current one, so the
    // indices still to be visited stay valid.
    for (std::size_t i = entries_.size(); i-- > 0;) {
        const Entry &e = entries_[i];
        // For the empty section, the part before the first header is erased when the first entry
        // is not a header.
        const bool head = i == 0 && section.empty() && e.kind != Entry::Section;
        if (!head && !(e.kind == Entry::Section && sameTextAscii(name(e), section)))
            continue;
        std::size_t last = i;
        while (last + 1 < entries_.size() && entries_[last + 1].kind != Entry::Section)
            ++last;
        // Comments between the header and the section's last entry go too, because the range is
        // one run of lines.
        splice(e.begin, entries_[last].next, std::string());
        erased = true;
    }
    if (erased)
        changed();
}

void TCustomIniFile::DeleteKey(const std::string &section, const std::string &key)
{
    std::vector<std::size_t> lines;
    eachInSection(section, [&](std::size_t i) {
        if (entries_[i].kind == Entry::Key && sameTextAscii(name(entries_[i]), key))
            lines.push_back(i);
        return true;
    });
    // Lines are removed from the back, so the indices gathered earlier still point at the same
    // lines.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        splice(entries_[*it].begin, entries_[*it].next, std::string());
    // The file is written only when at least one line was removed.
    if (!lines.empty())
        changed();
}
