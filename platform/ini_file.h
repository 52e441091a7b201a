#pragma once

#include <memory>
#include <string>
#include <vector>

class TStrings;

// An INI document: [Section] header lines, then key=value lines. Section
// and key names are compared without regard to ASCII letter case; blanks
// around names and values are dropped. Sections, keys and comment lines
// that the program does not write stay in the file, in their order; new
// keys go to the end of their section, new sections to the end of the file.
//
// A value holding a line break (or blanks at either end) is stored on
// several lines between "<<<END_OF_TEXT" and "END_OF_TEXT" and read back
// whole, each line break as a line feed. A value that this form cannot
// bring back (one beginning with "<<<", or holding a line "END_OF_TEXT")
// is refused with std::runtime_error rather than written.
//
// The file is read when the object is made (a missing file is an empty
// document; a file that exists but cannot be read throws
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
    std::string saveText() const;

private:
    struct Doc;
    std::string fileName_;
    bool cacheUpdates_;
    std::unique_ptr<Doc> doc_;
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
