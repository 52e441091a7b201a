#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class TStrings;

// An INI document: [Section] header lines, then key=value lines. Section
// and key names are compared without regard to ASCII letter case; blanks
// (space, tab, carriage return) around names and values are dropped. Lines
// end at a line feed; a carriage return before it belongs to the line end, one
// elsewhere is part of the line. A line whose first non-blank byte is ";" or
// "#" is a comment; a key may occur more than once, the last one counts. Only
// the lines the program writes change: everything else (comments, blank
// lines, unknown keys and lines, their order, line ends, a UTF-8 signature)
// stays byte for byte. A new key goes after the last entry of its section, a
// new section to the end of the file, with the file's own line end.
//
// A value is stored as it is unless it needs escaping: it holds a byte below
// 32 other than an inner tab (line breaks, NUL), it begins or ends with a
// blank, or it begins with the marker "\:". Such a value is stored as
// "\:" followed by the value with "\\" for a backslash, "\n" for a line
// feed, "\r" for a carriage return, "\t" for a tab, and "\xHH" (two hex
// digits) for every other byte below 32 and for a blank at the end:
//   Copyright=\:(c) 2022 Quandrel\nAll rights reserved.\n
// Every value so reads back byte for byte, and plain values look as they
// always did. Reading decodes a value that begins with the marker; an
// escape it does not know stays as written. Any other value is plain text,
// one beginning "<<<" included.
//
// Names the file cannot hold (a byte below 32, blanks at either end; in a
// section name "]"; in a key "=", or a first byte "[", ";" or "#") are
// refused with std::runtime_error rather than written.
//
// The file is read when the object is made (a missing file is an empty
// document; anything but a regular file, or one that cannot be read, throws
// std::runtime_error). Writing replaces the file atomically: a failed write
// throws std::runtime_error "Unable to create file "<path>"" and leaves the
// old file whole. TIniFile writes the file at every change; TMemIniFile
// only in UpdateFile().
class TCustomIniFile
{
public:
    virtual ~TCustomIniFile();
    TCustomIniFile(const TCustomIniFile &) = delete;
    TCustomIniFile &operator=(const TCustomIniFile &) = delete;

    const std::string &FileName() const { return fileName_; }

    std::string ReadString(const std::string &section, const std::string &key, const std::string &def) const;
    // A value that is not a decimal integer (optionally signed; "$" or "0x"
    // hexadecimal accepted) within 32 bits gives DEF.
    int ReadInteger(const std::string &section, const std::string &key, int def) const;
    // A missing or empty value gives DEF; otherwise the value is true when
    // its first character is "1" and false for anything else.
    bool ReadBool(const std::string &section, const std::string &key, bool def) const;
    void WriteString(const std::string &section, const std::string &key, const std::string &value);
    void WriteInteger(const std::string &section, const std::string &key, int value);
    // Writes "1" or "0".
    void WriteBool(const std::string &section, const std::string &key, bool value);

    // The key names of a section, in file order.
    std::vector<std::string> ReadSection(const std::string &section) const;
    // The section names, in file order.
    std::vector<std::string> ReadSections() const;
    // The same into a string list, which is cleared first.
    void ReadSection(const std::string &section, TStrings &strings) const;
    void ReadSections(TStrings &strings) const;
    bool SectionExists(const std::string &section) const;
    bool ValueExists(const std::string &section, const std::string &key) const;
    void EraseSection(const std::string &section);
    void DeleteKey(const std::string &section, const std::string &key);

    // Writes the whole document to FileName().
    void UpdateFile();

protected:
    TCustomIniFile(const std::string &fileName, bool cacheUpdates);
    void changed();
    void loadText(const std::string &text);
    const std::string &saveText() const { return text_; }

private:
    // A line that is neither blank nor a comment, by byte offsets into text_.
    struct Entry
    {
        enum Kind { Section, Key, Other } kind;
        std::size_t begin, end, next; // the line, its content end, the next line
        std::size_t nameBegin, nameEnd, valueBegin, valueEnd;
    };
    std::vector<Entry> parse(std::size_t from, std::size_t to) const;
    void splice(std::size_t from, std::size_t to, const std::string &lines);
    void endLastLine();
    std::string lineEnd() const;
    std::string_view name(const Entry &e) const;
    // Calls F(index) for every entry inside SECTION, in file order; F
    // returns false to stop.
    template <class F> void eachInSection(const std::string &section, F f) const;
    std::ptrdiff_t findKey(const std::string &section, const std::string &key) const;
    void checkName(const std::string &name, bool section) const;

    std::string fileName_;
    bool cacheUpdates_;
    std::string text_;
    std::size_t start_ = 0; // after a UTF-8 signature
    std::vector<Entry> entries_;
};

// The settings file: every write goes to disk at once.
class TIniFile : public TCustomIniFile
{
public:
    explicit TIniFile(const std::string &fileName) : TCustomIniFile(fileName, false) {}
};

// The in-memory form (language files): changes stay in memory until
// UpdateFile(); it is never written on its own, not even when destroyed.
class TMemIniFile : public TCustomIniFile
{
public:
    explicit TMemIniFile(const std::string &fileName) : TCustomIniFile(fileName, true) {}

    // The document as INI text, and replacing it by TEXT (nothing written).
    std::string GetText() const { return saveText(); }
    void SetText(const std::string &text) { loadText(text); }
    void Clear() { loadText(std::string()); }
};
