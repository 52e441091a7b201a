#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <QTemporaryDir>

#include "platform/ini_file.h"
#include "tools/strings_list.h"

namespace {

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
    ini.WriteInteger("MAIN", "DOT", 3);
    EXPECT_EQ(read(), "[Main]\nFileName=/s/Panel.Skin\nDot=3\n");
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
    std::string text = "[S]\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        text += "k" + std::to_string(i) + "=" + cases[i].text + "\n";
    write(text);
    TIniFile ini(path());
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
    EXPECT_TRUE(ini.ReadBool("S", "empty", true));
    EXPECT_FALSE(ini.ReadBool("S", "missing", false));
    ini.WriteBool("S", "one", false);
    ini.WriteBool("S", "new", true);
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
    EXPECT_EQ(ini.ReadSection("main"), (std::vector<std::string>{"FileName", "Dot", "Extra"}));
    Lines keys;
    keys.items = {"old"};
    ini.ReadSection("Zuzez", keys);
    EXPECT_EQ(keys.items, std::vector<std::string>{"Copyright"});
    ini.ReadSections(keys);
    EXPECT_EQ(keys.items, (std::vector<std::string>{"Main", "Zuzez", "Store"}));
}

TEST_F(IniFile, EraseAndDelete)
{
    write("[A]\nx=1\ny=2\n[B]\nz=3\n");
    TIniFile ini(path());
    ini.DeleteKey("a", "X");
    ini.EraseSection("b");
    TIniFile again(path());
    EXPECT_FALSE(again.ValueExists("A", "x"));
    EXPECT_EQ(again.ReadInteger("A", "y", 0), 2);
    EXPECT_FALSE(again.SectionExists("B"));
}

TEST_F(IniFile, ValuesWithLineBreaksRoundTrip)
{
    const std::string values[] = {
        "(c) 2022 Quandrel\nAll rights reserved.",
        "two\n\nparagraphs\n",
        "  leading and trailing blanks  ",
        "a=b;c # not a comment",
        "Ünïcödé ®",
    };
    {
        TIniFile ini(path());
        for (std::size_t i = 0; i < std::size(values); ++i)
            ini.WriteString("Zuzez", "k" + std::to_string(i), values[i]);
        ini.WriteString("Zuzez", "after", "still here");
    }
    TIniFile ini(path());
    for (std::size_t i = 0; i < std::size(values); ++i)
        EXPECT_EQ(ini.ReadString("Zuzez", "k" + std::to_string(i), ""), values[i]);
    EXPECT_EQ(ini.ReadString("Zuzez", "after", ""), "still here");
}

// Values the file cannot hold whole are refused rather than written in a
// form that would swallow the keys after them.
TEST_F(IniFile, UnstorableValuesAreRefused)
{
    TIniFile ini(path());
    ini.WriteString("S", "before", "1");
    EXPECT_THROW(ini.WriteString("S", "k", "<<<TAG"), std::runtime_error);
    EXPECT_THROW(ini.WriteString("S", "k", "text\nEND_OF_TEXT\nmore"), std::runtime_error);
    ini.WriteString("S", "after", "2");
    TIniFile again(path());
    EXPECT_FALSE(again.ValueExists("S", "k"));
    EXPECT_EQ(again.ReadString("S", "after", ""), "2");
}

TEST_F(IniFile, WriteFailureThrowsAndReadFailureThrows)
{
    write("x");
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
    EXPECT_THROW(TIniFile(path("folder.ini")), std::runtime_error);
}

TEST_F(IniFile, MemIniFileWritesOnlyOnUpdate)
{
    write("[Info]\nTranslator=Someone\n", "english.lng");
    {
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
    lang.SetText("[Info]\nTranslator=Quandrel\n[Main]\nlblName=Name|Hint\n");
    EXPECT_EQ(lang.ReadString("Main", "lblname", ""), "Name|Hint");
    EXPECT_EQ(lang.GetText(), "[Info]\nTranslator=Quandrel\n\n\n[Main]\nlblName=Name|Hint\n");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("new.lng"))));
    lang.UpdateFile();
    EXPECT_EQ(read("new.lng"), lang.GetText());
    lang.Clear();
    EXPECT_FALSE(lang.SectionExists("Info"));
}
