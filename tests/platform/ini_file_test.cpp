/*
 * Checks TIniFile and TMemIniFile against real files in a temporary folder. TIniFile puts each
 * change on disk as it is made, so a second TIniFile opened on the same path reads it at once.
 * TMemIniFile keeps changes in memory until UpdateFile. Sections and keys match without regard to
 * letter case, and writing replaces only the value of the matching line or inserts a new line,
 * leaving comments, blank lines, foreign lines and the line-end style as they were. Every value,
 * whatever bytes it holds, is stored on one line, and names that could not read back as themselves
 * are refused with an exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <QTemporaryDir>

#include "platform/ini_file.h"
#include "tools/strings_list.h"

namespace {

// Each test gets a fresh temporary folder that is removed with the fixture; path, write and read
// work on files in it in binary mode, so line ends and bytes stay exactly as given.
class IniFile : public testing::Test
{
protected:
    std::string path(const char *name = "settings.ini") const
    {
        return dir.path().toStdString() + "/" + name;
    }
    void write(const std::string &text, const char *name = "settings.ini") const
    {
        std::ofstream(path(name), std::ios::binary) << text;
    }
    std::string read(const char *name = "settings.ini") const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    QTemporaryDir dir;
};

// A string list of our own: this test program does not link the routine
// library that holds TStringList.
class Lines : public TStrings
{
public:
    std::vector<std::string> items;

    int Count() const override { return static_cast<int>(items.size()); }
    // Get and Put check the index through at(), which throws std::out_of_range; objects are not
    // kept, so GetObject always gives null.
    std::string Get(int index) const override { return items.at(static_cast<std::size_t>(index)); }
    void Put(int index, const std::string &s) override { items.at(static_cast<std::size_t>(index)) = s; }
    void *GetObject(int) const override { return nullptr; }
    void PutObject(int, void *) override {}
    void InsertObject(int index, const std::string &s, void *) override
    {
        items.insert(items.begin() + index, s);
    }
    void Delete(int index) override { items.erase(items.begin() + index); }
    void Clear() override { items.clear(); }
};

} // namespace

TEST_F(IniFile, MissingFileReadsDefaults)
{
    // Only reading a missing file gives each default and does not create the file.
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadString("Main", "FileName", "none"), "none");
    EXPECT_EQ(ini.ReadInteger("Store", "LEDGX", 50), 50);
    EXPECT_TRUE(ini.ReadBool("Main", "PreviewText", true));
    EXPECT_FALSE(ini.SectionExists("Main"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path())));
}

TEST_F(IniFile, NamesIgnoreLetterCaseAndBlanks)
{
    write("[Main]\n  FileName =  /s/Panel.Skin  \nDot=2\n");
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadString("MAIN", "filename", ""), "/s/Panel.Skin");
    EXPECT_EQ(ini.ReadInteger("main", "DOT", 1), 2);
    EXPECT_TRUE(ini.SectionExists("mAIN"));
    EXPECT_TRUE(ini.ValueExists("Main", "dot"));
    EXPECT_FALSE(ini.ValueExists("Main", "Dots"));
    // Only the text after the equals sign is replaced: the FileName line keeps its blanks, and the
    // key keeps its stored spelling, Dot.
    ini.WriteInteger("MAIN", "DOT", 3);
    EXPECT_EQ(read(), "[Main]\n  FileName =  /s/Panel.Skin  \nDot=3\n");
}

TEST_F(IniFile, IntegersFallBackToTheDefault)
{
    const struct
    {
        const char *text;
        int expected;
    } cases[] = {
        {"12", 12},           {"-3", -3},          {"+4", 4},     {"$FF", 255},
        {"0x10", 16},         {"$FFFFFFFF", -1},   {"255", 255},  {"16776960", 16776960},
        {"-2147483648", INT32_MIN}, {"2147483648", 99}, {"abc", 99}, {"1.5", 99},
        {"12abc", 99},        {"$", 99},           {"- 1", 99},   {"", 99},
    };
    // Each case gets a key of its own, k0=12, k1=-3 and so on, so every text is read separately.
    std::string text = "[S]\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        text += "k" + std::to_string(i) + "=" + cases[i].text + "\n";
    write(text);
    TIniFile ini(path());
    // Worked: "$FFFFFFFF" wraps to -1 in 32 bits, while "2147483648" does not fit an int and gives
    // the default 99, as do partial numbers such as "12abc" and the empty text.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(ini.ReadInteger("S", "k" + std::to_string(i), 99), cases[i].expected) << cases[i].text;
}

TEST_F(IniFile, BooleansAreOneAndZero)
{
    write("[S]\none=1\nzero=0\nten=10\nword=true\nempty=\n");
    TIniFile ini(path());
    EXPECT_TRUE(ini.ReadBool("S", "one", false));
    EXPECT_FALSE(ini.ReadBool("S", "zero", true));
    EXPECT_TRUE(ini.ReadBool("S", "ten", false));
    EXPECT_FALSE(ini.ReadBool("S", "word", true)); // only a leading "1" is true
    // An empty value gives back the default here.
    EXPECT_TRUE(ini.ReadBool("S", "empty", true));
    EXPECT_FALSE(ini.ReadBool("S", "missing", false));
    ini.WriteBool("S", "one", false);
    ini.WriteBool("S", "new", true);
    // A second object reads at once what WriteBool stored, the texts 0 and 1.
    TIniFile again(path());
    EXPECT_EQ(again.ReadString("S", "one", ""), "0");
    EXPECT_EQ(again.ReadString("S", "new", ""), "1");
}

// Writing keeps everything the program does not write: other sections,
// other keys and comment lines, in their order.
TEST_F(IniFile, WritingKeepsTheRestOfTheFile)
{
    write("; settings of the editor\n"
          "\n"
          "[Main]\n"
          "FileName=/s/a.Skin\n"
          "; the dot style\n"
          "Dot=1\n"
          "Extra=kept\n"
          "\n"
          "[Zuzez]\n"
          "Copyright=(c) me\n"
          "; last words\n");
    {
        TIniFile ini(path());
        ini.WriteString("Main", "FileName", "/s/b.Skin");
        // Store does not exist yet, so it is added as a new section at the end, after Zuzez and
        // its trailing comment.
        ini.WriteInteger("Store", "LEDGX", 40);
        ini.WriteInteger("Store", "LEDC1", -2147483633);
    }
    const std::string text = read();
    TIniFile ini(path());
    EXPECT_EQ(ini.ReadString("Main", "FileName", ""), "/s/b.Skin");
    EXPECT_EQ(ini.ReadString("Main", "Extra", ""), "kept");
    EXPECT_EQ(ini.ReadString("Zuzez", "Copyright", ""), "(c) me");
    EXPECT_EQ(ini.ReadInteger("Store", "LEDGX", 0), 40);
    EXPECT_EQ(ini.ReadInteger("Store", "LEDC1", 0), -2147483633);
    for (const char *kept : {"; settings of the editor", "; the dot style", "; last words"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
    EXPECT_LT(text.find("[Main]"), text.find("[Zuzez]"));
    EXPECT_LT(text.find("[Zuzez]"), text.find("[Store]"));
    EXPECT_LT(text.find("Extra=kept"), text.find("[Zuzez]"));

    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Main", "Zuzez", "Store"}));
    // Keys come in file order, and the section name matches without regard to case.
    EXPECT_EQ(ini.ReadSection("main"), (std::vector<std::string>{"FileName", "Dot", "Extra"}));
    Lines keys;
    keys.items = {"old"};
    // The TStrings form replaces the list's old contents rather than adding to them.
    ini.ReadSection("Zuzez", keys);
    EXPECT_EQ(keys.items, std::vector<std::string>{"Copyright"});
    ini.ReadSections(keys);
    EXPECT_EQ(keys.items, (std::vector<std::string>{"Main", "Zuzez", "Store"}));
}

TEST_F(IniFile, EraseAndDelete)
{
    write("[A]\nx=1\ny=2\n[B]\nz=3\n");
    TIniFile ini(path());
    // Names match without case here too, and both changes are on disk before again is opened.
    ini.DeleteKey("a", "X");
    ini.EraseSection("b");
    TIniFile again(path());
    EXPECT_FALSE(again.ValueExists("A", "x"));
    EXPECT_EQ(again.ReadInteger("A", "y", 0), 2);
    EXPECT_FALSE(again.SectionExists("B"));
}

// Every value comes back byte for byte from the file, and none of them
// adds a key or section of its own.
TEST_F(IniFile, AwkwardValuesRoundTrip)
{
    const std::string values[] = {
        "",
        " ",
        "\n",
        "two\n\nparagraphs\n\n",
        "x\r\ny\r",
        "ends with CR\r",
        "(c) 2022\nend_of_text\nsecond line",
        "END_OF_TEXT\n[Main]\nDot=7",
        "text\nEND_OF_TEXT  \nmore",
        "<<<END_OF_TEXT",
        "<<< Achtung bitte",
        "  leading and trailing blanks  ",
        "\ttabs\t",
        "back\\slash\\",
        "\\:",
        "\\:marker",
        "\\x41 \\n not escapes",
        "\\",
        "a=b;c # not a comment",
        "; comment-like",
        "[Section]",
        std::string("nul\0byte\0", 9),
        "\x01\x1f\x7f",
        "\xC3\x9cn\xC3\xAF \xC2\xAE \xE9",
    };
    {
        TIniFile ini(path());
        ini.WriteString("Zuzez", "before", "1");
        for (std::size_t i = 0; i < std::size(values); ++i)
            ini.WriteString("Zuzez", "k" + std::to_string(i), values[i]);
        ini.WriteString("Zuzez", "after", "still here");
    }
    TIniFile ini(path());
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(ini.ReadString("Zuzez", "k" + std::to_string(i), "?"), values[i]) << i;
    EXPECT_EQ(ini.ReadString("Zuzez", "after", ""), "still here");
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"Zuzez"});
    EXPECT_EQ(ini.ReadSection("Zuzez").size(), std::size(values) + 2);
    const std::string text = read();
    // Worked: the section line, before, after and one line per value give 24 + 3 line ends, so no
    // value spreads over several lines, not even one with line breaks or NUL bytes.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), static_cast<long>(std::size(values) + 3)) << text;

    // Overwriting keeps the other values as they are.
    TIniFile again(path());
    // k6 held several lines; replacing it must leave its neighbour k7, whose text imitates an end
    // marker and a section header, as it was.
    again.WriteString("Zuzez", "k6", "short");
    TIniFile third(path());
    EXPECT_EQ(third.ReadString("Zuzez", "k6", ""), "short");
    EXPECT_EQ(third.ReadString("Zuzez", "k7", ""), values[7]);
}

// Values without special characters are stored as they always were, and a
// file of the old form reads and writes back unchanged.
TEST_F(IniFile, PlainValuesKeepTheirForm)
{
    const std::string old = "[Main]\nFileName=/s/Panel.Skin\nDot=1\nPreviewText=1\n\n\n"
                            "[Store]\nLEDGX=50\nLEDC1=255\n\n\n[Zuzez]\nCopyright=(c) me \\ you\n";
    // Writing back the values already stored must leave every byte as it was, including the
    // doubled blank lines between sections.
    write(old);
    {
        TIniFile ini(path());
        EXPECT_EQ(ini.ReadString("Main", "FileName", ""), "/s/Panel.Skin");
        EXPECT_EQ(ini.ReadInteger("Store", "LEDC1", 0), 255);
        EXPECT_EQ(ini.ReadString("Zuzez", "Copyright", ""), "(c) me \\ you");
        ini.WriteInteger("Main", "Dot", 1);
        ini.WriteString("Zuzez", "Copyright", "(c) me \\ you");
    }
    EXPECT_EQ(read(), old);
    // Backslashes alone do not make a value special, so this path is stored as given.
    TIniFile(path()).WriteString("Zuzez", "Copyright", "C:\\skins\\a b");
    EXPECT_NE(read().find("\nCopyright=C:\\skins\\a b\n"), std::string::npos);
}

// Lines of other writers stay as they are, whatever they look like.
TEST_F(IniFile, ForeignLinesStayByteForByte)
{
    const struct
    {
        const char *text;
        int dot;              // Main.Dot as read, -1 when missing
        const char *expected; // after Main.Dot = 2
    } cases[] = {
        // A foreign multi-line value is a key beginning "<<<" and lines.
        {"[Zuzez]\nCopyright=<<<END\nline one\n\nEND\n[Main]\nDot=1\n", 1,
         "[Zuzez]\nCopyright=<<<END\nline one\n\nEND\n[Main]\nDot=2\n"},
        // Unterminated: the rest of the file is still read.
        {"[Text]\nA=<<<EOT\nB=x\n[Main]\nDot=1\n", 1, "[Text]\nA=<<<EOT\nB=x\n[Main]\nDot=2\n"},
        // A lone carriage return does not end a comment.
        {"[Main]\n; Dot=7\rDot=7\nX=1\n", -1, "[Main]\n; Dot=7\rDot=7\nX=1\nDot=2\n"},
        // Line ends, blanks, a signature and a last line without its end.
        {"\xEF\xBB\xBF[Main]\r\n  dot = 1 \r\n; c\r\n[X]\r\ny=1", 1,
         "\xEF\xBB\xBF[Main]\r\n  dot = 2\r\n; c\r\n[X]\r\ny=1"},
        {"; only a comment", -1, "; only a comment\n\n[Main]\nDot=2\n"},
        // Repeated keys and sections: the last key counts and is written.
        {"[Main]\nDot=1\nDot=5\n[main]\nOther\n\n", 5, "[Main]\nDot=1\nDot=2\n[main]\nOther\n\n"},
        {"[Main]\nDot=1\n[Other]\nx=y\n[MAIN]\nDot=3\n", 3, "[Main]\nDot=1\n[Other]\nx=y\n[MAIN]\nDot=2\n"},
        {"[Main]\nx=1\n; Store comes next\n\n[Store]\n", -1, "[Main]\nx=1\nDot=2\n; Store comes next\n\n[Store]\n"},
        {"[Store]\r\nLEDGX=1\r\n", -1, "[Store]\r\nLEDGX=1\r\n\r\n[Main]\r\nDot=2\r\n"},
        {"[Store]\nLEDGX=1\n\n", -1, "[Store]\nLEDGX=1\n\n[Main]\nDot=2\n"},
        {"", -1, "[Main]\nDot=2\n"},
    };
    // For each case: the value is read, an UpdateFile without changes must leave the bytes alone,
    // and then Dot=2 is written into the last matching section or a new one.
    for (const auto &c : cases) {
        write(c.text);
        {
            TIniFile ini(path());
            EXPECT_EQ(ini.ReadInteger("Main", "Dot", -1), c.dot) << c.text;
            ini.UpdateFile();
            EXPECT_EQ(read(), c.text);
            ini.WriteInteger("Main", "Dot", 2);
        }
        // Worked from the cases: a new key goes after the section's last key and before the
        // comment and blank line that follow it. A new section is appended after a blank line in
        // the file's own line-end style, with no extra blank when the file already ends in one and
        // none for an empty file. A rewritten value loses its trailing blanks.
        EXPECT_EQ(read(), c.expected) << c.text;
    }
    // Without its end line the multi-line value is not taken: A reads as the plain text "<<<EOT"
    // and B stays a key of its own.
    write("[Text]\nA=<<<EOT\nB=x\n");
    EXPECT_EQ(TIniFile(path()).ReadString("Text", "A", ""), "<<<EOT");
    EXPECT_EQ(TIniFile(path()).ReadString("Text", "B", ""), "x");
}

// Names that would not read back as themselves are refused.
TEST_F(IniFile, UnstorableNamesAreRefused)
{
    TIniFile ini(path());
    ini.WriteString("S", "before", "1");
    // Each refusal happens before anything is written, so the file still holds only the earlier
    // key.
    for (const char *key : {"a=b", "[k", ";k", "#k", " k", "k\t", "k\nx"})
        EXPECT_THROW(ini.WriteString("S", key, "v"), std::runtime_error) << key;
    for (const char *section : {"a]b", " S", "S\n[T"})
        EXPECT_THROW(ini.WriteString(section, "k", "v"), std::runtime_error) << section;
    EXPECT_EQ(read(), "[S]\nbefore=1\n");
}

TEST_F(IniFile, WriteFailureThrowsAndReadFailureThrows)
{
    write("x");
    // The parent path is an ordinary file, so creating the ini file fails, and the message carries
    // the system's error text.
    const std::string blocked = path() + "/sub.ini"; // its folder is a file
    TIniFile ini(blocked);
    try {
        ini.WriteString("Main", "FileName", "a");
        FAIL() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_EQ(std::string(e.what()), "Unable to create file \"" + blocked + "\": Not a directory");
    }
    EXPECT_EQ(read(), "x");

    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.ini")));
    // A folder cannot be read as an ini file, and the constructor throws rather than a later read.
    EXPECT_THROW(TIniFile(path("folder.ini")), std::runtime_error);
}

TEST_F(IniFile, MemIniFileWritesOnlyOnUpdate)
{
    write("[Info]\nTranslator=Someone\n", "english.lng");
    {
        // TMemIniFile does not save when it is destroyed, so the new key never reaches the file;
        // only UpdateFile writes.
        TMemIniFile lang(path("english.lng"));
        EXPECT_EQ(lang.ReadString("info", "translator", ""), "Someone");
        lang.WriteString("Text", "Doyouwanttoadditagain", "Do you want to add it again?");
    }
    EXPECT_EQ(read("english.lng"), "[Info]\nTranslator=Someone\n");

    TMemIniFile lang(path("english.lng"));
    lang.WriteString("Text", "Save", "Save~it");
    lang.UpdateFile();
    TMemIniFile again(path("english.lng"));
    EXPECT_EQ(again.ReadString("Text", "save", ""), "Save~it");
    EXPECT_EQ(again.ReadString("Info", "Translator", ""), "Someone");
}

TEST_F(IniFile, MemIniFileFromText)
{
    TMemIniFile lang(path("new.lng"));
    // SetText replaces the contents in memory only; the file appears only after UpdateFile, and it
    // then holds exactly what GetText returns.
    lang.SetText("[Info]\nTranslator=Quandrel\n[Main]\nlblName=Name|Hint\n");
    EXPECT_EQ(lang.ReadString("Main", "lblname", ""), "Name|Hint");
    EXPECT_EQ(lang.GetText(), "[Info]\nTranslator=Quandrel\n[Main]\nlblName=Name|Hint\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("new.lng"))));
    lang.UpdateFile();
    EXPECT_EQ(read("new.lng"), lang.GetText());
    lang.Clear();
    EXPECT_FALSE(lang.SectionExists("Info"));
}
