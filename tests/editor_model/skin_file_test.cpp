/*
 * Checks reading and writing skin files and their JPEG pictures. ReadSkin takes a skin file's
 * text: the first line is a header that is never an item, the second holds the globals, and each
 * later line is an item. An item's code must be in the catalogue from ReadCatalogue, which
 * supplies its name, Max and default shape; lines with other codes are counted as dropped.
 * WriteSkin writes rows back in the same form, and LoadSkin reads from a file with errors that
 * name it. LoadSkinPicture and DecodeSkinPicture refuse a picture by its declared size before
 * decoding.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>

#include "editor/model/skin_file.h"
#include "tools/file_io.h"
#include "tests/common/test_support.h"

namespace {

TCatalogue exampleCatalogue()
{
    // Items of code 31 read back as Volume with the first line's numbers, so the later line of
    // that code does not replace it. Max, DefW and DefH come from an entry's first three numbers,
    // and LEDs from its last.
    TStringList lines{"12: Pads: 16, 4, 4, 2, 12, 10, 16, 16", "-", "31: Volume: 1, 1, 1, 0, 0, 0, 0, 1",
                      "31: Volume Again: 7"};
    return ReadCatalogue(lines).Catalogue;
}

// Reading text without a file gives ReadSkin's bare errors rather than LoadSkin's, which name the
// file.
TSkin readText(const std::string &text, const TCatalogue &catalogue) { return ReadSkin(text, catalogue); }

// Line one is the header. Line two holds eight grid numbers and two colours. Lines three and four
// are the pads and volume items, the second with an LED tail.
const char *const kExample = "; Pellix Skin file\n"
                             "32 20 2 2 50 50 10 10 255 65280\n"
                             "12 16 4 4 16 2 12 10 16 1\n"
                             "31 1 1 1 1 0 0 4 2 1 80 76 10 10\n";

TItem examplePads()
{
    TItem pads;
    pads.Active = true; pads.Code = 12; pads.Name = "Pads"; pads.Max = 16; pads.W = 4; pads.H = 4;
    pads.Count = 16; pads.DefW = 4; pads.DefH = 4; pads.X1 = 2; pads.Y1 = 12; pads.X2 = 10; pads.Y2 = 16;
    pads.Sub = 1; pads.LedW = 10; pads.LedH = 10; pads.LEDs = 16;
    return pads;
}

TItem exampleVolume()
{
    // X1 and Y1 stay 0, and the tail 80 76 10 10 fills LedX to LedH; its thirteenth field, 10, is
    // above 0, so ItemLED is set.
    TItem v;
    v.Active = true; v.Code = 31; v.Name = "Volume"; v.Max = 1; v.W = 1; v.H = 1; v.Count = 1;
    v.DefW = 1; v.DefH = 1; v.X2 = 4; v.Y2 = 2; v.Sub = 1;
    v.ItemLED = true; v.LedX = 80; v.LedY = 76; v.LedW = 10; v.LedH = 10; v.LEDs = 1;
    return v;
}

std::string pathOf(const QTemporaryDir &dir, const char *name)
{
    return dir.filePath(QString::fromUtf8(name)).toStdString();
}

long peakResidentKiB()
{
    // ru_maxrss is a peak, so it never falls; the difference of two readings is how far the peak
    // rose in between.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void writeBytes(const std::string &path, const QByteArray &bytes)
{
    QFile f(QString::fromStdString(path));
    // The file is closed when f leaves scope, before the caller reads it.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// JPEG with the width and height of its baseline frame header replaced.
QByteArray declaringSize(QByteArray jpeg, int width, int height)
{
    // \xFF\xC0 is the baseline start-of-frame marker. A two-byte length and a one-byte precision
    // follow it, so the height sits big-endian at +5 and +6 and the width at +7 and +8.
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    EXPECT_GT(sof, 0);
    jpeg[sof + 5] = char(height >> 8);
    jpeg[sof + 6] = char(height);
    jpeg[sof + 7] = char(width >> 8);
    jpeg[sof + 8] = char(width);
    return jpeg;
}

} // namespace

TEST(SkinFile, ReadsTheExampleWithNamesAndShapeDefaultsFromTheCatalogue)
{
    const TCatalogue catalogue = exampleCatalogue();
    const TSkin skin = readText(kExample, catalogue);
    const TSkinGlobals expected{{32, 20, 2, 2, 50, 50, 10, 10}, 255, 65280};
    EXPECT_EQ(skin.Globals, expected);
    ASSERT_EQ(skin.Items.size(), 2u);
    EXPECT_EQ(skin.Items[0], examplePads());
    EXPECT_EQ(skin.Items[1], exampleVolume());
}

TEST(SkinFile, WritesTheExampleAndReadsItBack)
{
    const TSkinGlobals globals{{32, 20, 2, 2, 50, 50, 10, 10}, 255, 65280};
    const TItem pads = examplePads(), volume = exampleVolume();
    TItem unchecked = pads, unplaced = pads;
    unplaced.Active = false;
    // Only the first and last rows are written. The unchecked row, the row whose item is not
    // Active and the null row are all left out, so the text equals kExample exactly.
    const TStringList lines =
        WriteSkin(globals, {{&pads, true}, {&unchecked, false}, {&unplaced, true}, {nullptr, true}, {&volume, true}});
    EXPECT_EQ(lines.Text(), kExample);

    const TSkin back = ReadSkin(lines.Text(), exampleCatalogue());
    EXPECT_EQ(back.Globals, globals);
    ASSERT_EQ(back.Items.size(), 2u);
    EXPECT_EQ(back.Items[0], pads);
    EXPECT_EQ(back.Items[1], volume);
}

TEST(SkinFile, RoundTripTakesMaxFromTheCatalogueAndKeepsNegatives)
{
    const TSkinGlobals globals{{-3, 0, 0, 9, -1, 200, 0, -7}, -1, 0};
    TItem odd = examplePads();
    odd.Max = 99;  // the file says 99, the catalogue 16
    odd.X1 = -4;
    odd.Sub = 0;
    odd.Count = -2;
    // Negative and zero numbers come back unchanged in globals and items; only Max changes, since
    // reading takes it from the catalogue.
    const TSkin back = ReadSkin(WriteSkin(globals, {{&odd, true}}).Text(), exampleCatalogue());
    EXPECT_EQ(back.Globals, globals);
    ASSERT_EQ(back.Items.size(), 1u);
    TItem expected = odd;
    expected.Max = 16;
    EXPECT_EQ(back.Items[0], expected);
}

TEST(SkinFile, ItemLineEdges)
{
    struct Case
    {
        const char *line;
        bool kept;
        TItem expected;  // Code, Name, Max, DefW, DefH and LEDs filled in below
    };
    auto item = [](bool active, int w, int h, int count, int x1, int y1, int x2, int y2, int sub, bool itemLed,
                   int ledX, int ledY, int ledW, int ledH) {
        TItem i;
        i.Active = active; i.W = w; i.H = h; i.Count = count; i.X1 = x1; i.Y1 = y1; i.X2 = x2; i.Y2 = y2;
        i.Sub = sub; i.ItemLED = itemLed; i.LedX = ledX; i.LedY = ledY; i.LedW = ledW; i.LedH = ledH;
        return i;
    };
    // Traced fields after the code are Max, W, H, Count, X1, Y1, X2, Y2, Sub, LedX, LedY, LedW,
    // LedH. With a doubled blank, the empty Max pushes 1 into X1 and 0 into X2, so 1 < 0 fails and
    // the item is unplaced. A field that does not parse, such as 2147483648, --1 or x, keeps its
    // default. Note that x as LedW still leaves ItemLED false.
    const Case cases[] = {
        // Short lines take the defaults of the missing fields.
        {"31", true, item(false, 0, 0, 1, 0, 0, 0, 0, 1, false, 0, 0, 10, 10)},
        {"31 1 3", true, item(false, 3, 0, 1, 0, 0, 0, 0, 1, false, 0, 0, 10, 10)},
        // A doubled blank makes an empty field and shifts the rest.
        {"31  1 1 1 1 0 0 4 2 1", true, item(false, 1, 1, 1, 1, 0, 0, 4, 2, false, 1, 0, 10, 10)},
        {"31 1 1 1 1 0 0 4 2 1 ", true, item(true, 1, 1, 1, 0, 0, 4, 2, 1, false, 0, 0, 10, 10)},
        // The rectangle must run right and down to be placed.
        {"31 1 1 1 1 3 0 3 2 1", true, item(false, 1, 1, 1, 3, 0, 3, 2, 1, false, 0, 0, 10, 10)},
        {"31 1 1 1 1 0 5 4 2 1", true, item(false, 1, 1, 1, 0, 5, 4, 2, 1, false, 0, 0, 10, 10)},
        // The LED tail: field 13 above 0 sets ItemLED.
        {"31 1 1 1 1 0 0 4 2 1 80 76 10 10", true, item(true, 1, 1, 1, 0, 0, 4, 2, 1, true, 80, 76, 10, 10)},
        {"31 1 1 1 1 0 0 4 2 1 80 76 0 10", true, item(true, 1, 1, 1, 0, 0, 4, 2, 1, false, 80, 76, 0, 10)},
        {"31 1 1 1 1 0 0 4 2 1 80 76 -3 10", true, item(true, 1, 1, 1, 0, 0, 4, 2, 1, false, 80, 76, -3, 10)},
        {"31 1 1 1 1 0 0 4 2 1 80", true, item(true, 1, 1, 1, 0, 0, 4, 2, 1, false, 80, 0, 10, 10)},
        {"31 1 1 1 1 0 0 4 2 1 80 76 x 5", true, item(true, 1, 1, 1, 0, 0, 4, 2, 1, false, 80, 76, 10, 5)},
        {"31 1 1 1 1 0 0 4 2 1 1 2 3 4 5 6", true, item(true, 1, 1, 1, 0, 0, 4, 2, 1, true, 1, 2, 3, 4)},
        {"31 a b c d e f g h i", true, item(false, 0, 0, 1, 0, 0, 0, 0, 1, false, 0, 0, 10, 10)},
        // Numbers as ReadInt32 reads them: 32 bits, one sign, trimmed fields.
        {"31 1 1234567890 -2147483648 2147483648 0 0 4 2 1", true,
         item(true, 1234567890, INT32_MIN, 1, 0, 0, 4, 2, 1, false, 0, 0, 10, 10)},
        {"31 1 --1 1-2 -0 0 0 4 2 1", true, item(true, 0, 0, 0, 0, 0, 4, 2, 1, false, 0, 0, 10, 10)},
        {"31 1 2\t 3 +4 0 0 4 2 1", true, item(true, 2, 3, 4, 0, 0, 4, 2, 1, false, 0, 0, 10, 10)},
        {"31 1 007 - 4 0 0 4 2 1\x01", true, item(true, 7, 0, 4, 0, 0, 4, 2, 1, false, 0, 0, 10, 10)},
        // Codes the catalogue lacks are dropped, an empty line included.
        {"99 1 1 1 1 0 0 4 2 1", false, {}},
        {"", false, {}},
        {" 31 1 1 1 1 0 0 4 2 1", false, {}},
        {"x31 1 1 1 1 0 0 4 2 1", false, {}},
    };
    const TCatalogue catalogue = exampleCatalogue();
    for (const Case &c : cases) {
        // A header and a globals line come first, so each case line is read as an item.
        const TSkin skin = readText(std::string("anything\n1 2\n") + c.line + "\n", catalogue);
        ASSERT_EQ(skin.Items.size(), c.kept ? 1u : 0u) << c.line;
        if (!c.kept)
            continue;
        TItem expected = c.expected;
        // Fields a line never holds come from catalogue code 31, whose Max, DefW, DefH and LEDs
        // are all 1.
        expected.Code = 31; expected.Name = "Volume"; expected.Max = 1; expected.DefW = 1; expected.DefH = 1;
        expected.LEDs = 1;
        EXPECT_EQ(skin.Items[0], expected) << c.line;
    }
}

TEST(SkinFile, GlobalLineEdges)
{
    struct Case { const char *line; TSkinGlobals expected; };
    // Unparsed or empty grid numbers become 0, and the colours default to 255 and 16776960. The
    // doubled blank shifts 65280 past the tenth field, which is ignored like the 11 in the last
    // case.
    const Case cases[] = {
        {"", {{0, 0, 0, 0, 0, 0, 0, 0}, 255, 16776960}},
        {"32 20", {{32, 20, 0, 0, 0, 0, 0, 0}, 255, 16776960}},
        {"32  20 2 2 50 50 10 10 255 65280", {{32, 0, 20, 2, 2, 50, 50, 10}, 10, 255}},
        {"a 20 b 2 50 50 10 10 x -1", {{0, 20, 0, 2, 50, 50, 10, 10}, 255, -1}},
        {"1 2 3 4 5 6 7 8 9 10 11", {{1, 2, 3, 4, 5, 6, 7, 8}, 9, 10}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readText(std::string("; Pellix Skin file\n") + c.line + "\n", exampleCatalogue()).Globals,
                  c.expected) << c.line;
}

TEST(SkinFile, FirstLineIsNeverAnItemAndEmptyCatalogueDropsEveryLine)
{
    // The first line looks like a pads item but is the header, so only the third line counts.
    const std::string text = "12 16 4 4 16 2 12 10 16 1\n1 1\n12 16 4 4 16 2 12 10 16 1\n";
    EXPECT_EQ(readText(text, exampleCatalogue()).Items.size(), 1u);
    const TSkin none = readText(text, TCatalogue{});
    EXPECT_TRUE(none.Items.empty());
    EXPECT_EQ(none.DroppedLines, 1);
    // Blank lines are no items, not even for a catalogue entry of code 0.
    TStringList zero{"0: Zero"};
    const TSkin blank = readText("h\n1 1\n\n \t\n0\n", ReadCatalogue(zero).Catalogue);
    EXPECT_EQ(blank.Items.size(), 1u);
    EXPECT_EQ(blank.DroppedLines, 0);
}

TEST(SkinFile, DroppedLinesAreCountedAndAnnouncedOnce)
{
    struct Case
    {
        const char *items;
        bool emptyCatalogue;
        int64_t dropped;
        const char *message;
    };
    // Dropped lines are counted each time, but each code is named once, in order of appearance. A
    // line without a code, like x, is counted but not named. After five codes the list ends with
    // "and others", and a blank line is not counted. The message names the file without its
    // folder.
    const Case cases[] = {
        {"12\n31\n", false, 0, ""},
        {"12\n99 1\n\n31\n", false, 1,
         "1 item line of S.Skin was left out: the item catalogue has no item of code 99.\n"
         "Saving S.Skin will remove it."},
        {"99\n12\n-4\n99\n0\nx\n", false, 5,
         "5 item lines of S.Skin were left out: the item catalogue has no item of code 99, -4, 0.\n"
         "Saving S.Skin will remove them."},
        {"1\n2\n3\n4\n5\n6\n7\n", false, 7,
         "7 item lines of S.Skin were left out: the item catalogue has no item of code 1, 2, 3, 4, 5 and others.\n"
         "Saving S.Skin will remove them."},
        {"12\n31\n", true, 2,
         "2 item lines of S.Skin were left out: the item catalogue is empty, so no item code is known.\n"
         "Saving S.Skin will remove them."},
    };
    for (const Case &c : cases) {
        const TCatalogue catalogue = c.emptyCatalogue ? TCatalogue{} : exampleCatalogue();
        const TSkin skin = readText(std::string("h\n1 2\n") + c.items, catalogue);
        EXPECT_EQ(skin.DroppedLines, c.dropped) << c.items;
        EXPECT_EQ(DroppedLinesMessage(skin, catalogue, "/some/folder/S.Skin"), c.message) << c.items;
    }
}

TEST(SkinFile, ErrorsNameTheFile)
{
    QTemporaryDir dir;
    // An empty file, a header alone and a single \r\n line each have fewer than two lines.
    // LoadSkin puts the file name in front and keeps ReadSkin's list index text in parentheses.
    for (const char *text : {"", "; Pellix Skin file\n", "\r\n"}) {
        const std::string path = pathOf(dir, "Sample.Skin");
        writeBytes(path, QByteArray(text));
        try {
            LoadSkin(path, exampleCatalogue());
            ADD_FAILURE() << "no error for " << '"' << text << '"';
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(),
                         "Sample.Skin is not a skin file: it has fewer than two lines. (List index (1) out of bounds)");
        }
    }
    EXPECT_THROW(LoadSkin(pathOf(dir, "missing.Skin"), exampleCatalogue()), std::runtime_error);
}

// Peak memory grows with the item lines, not with blank lines: 100 MB of
// line breaks once took gigabytes.
TEST(SkinFile, BlankLinesCostNoMemory)
{
    QTemporaryDir dir;
    const std::string path = pathOf(dir, "Blank.Skin");
    // A file of 100 MiB of line breaks, written from a 1 MiB piece, so only the final item line
    // matters.
    constexpr std::size_t kSize = 100u << 20;
    {
        // Written in pieces, so that the test itself never holds the file.
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; Pellix Skin file\n32 20\n");
        const QByteArray breaks(1 << 20, '\n');
        for (std::size_t written = 0; written < kSize; written += breaks.size())
            f.write(breaks);
        f.write("12 16 4 4 16 2 12 10 16 1\n");
    }
    const long before = peakResidentKiB();
    const TSkin skin = LoadSkin(path, exampleCatalogue());
    const long grown = peakResidentKiB() - before;
    ASSERT_EQ(skin.Items.size(), 1u);
    EXPECT_EQ(skin.Items[0], examplePads());
    // The peak may rise by less than 3 x 104,857,600 / 1024 = 307,200 KiB. That leaves room for
    // the text, but not for a cost per blank line.
    EXPECT_LT(grown, long(3 * kSize / 1024)) << "KiB";
}

// Running out of memory while reading gives a message that names the file,
// never "std::bad_alloc". The reading runs in a child process whose address
// space is capped below what the file's items need.
TEST(SkinFileDeathTest, RunningOutOfMemoryNamesTheFile)
{
    // The threadsafe style runs the test binary again for the child, instead of forking a process
    // that may hold other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QTemporaryDir dir;
    const std::string path = pathOf(dir, "Huge.Skin");
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; Pellix Skin file\n32 20\n");
        QByteArray lines;
        // 1000 writes of 1000 lines give a million pads lines, about 26 MB of text.
        for (int i = 0; i < 1000; ++i)
            lines += "12 16 4 4 16 2 12 10 16 1\n";
        for (int i = 0; i < 1000; ++i)
            f.write(lines);
    }
    const TCatalogue catalogue = exampleCatalogue();
    auto readCapped = [&] {
        rlimit limit{};
        getrlimit(RLIMIT_AS, &limit);
        long pages = 0;
        // The first field of /proc/self/statm is the child's whole address space in pages. Adding
        // 80 MiB to it caps growth well below a million items.
        if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1)
                pages = 0;
            std::fclose(statm);
        }
        // Room for the file's text, not for its million items.
        limit.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (80u << 20);
        setrlimit(RLIMIT_AS, &limit);
        try {
            LoadSkin(path, catalogue);
            std::fprintf(stderr, "read without running out of memory\n");
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        // The child exits with 0 on either path, so only its stderr line decides whether the test
        // passes.
        std::exit(0);
    };
    EXPECT_EXIT(readCapped(), ::testing::ExitedWithCode(0), "(^|\n)Not enough memory to open Huge.Skin\n");
}

TEST(SkinFile, EveryLineEndingReadsTheSame)
{
    // The file's line endings are mixed, and it must give exactly the items of kExample.
    const TSkin skin = LoadSkin(testDataPath("skin_line_endings/mixed.Skin"), exampleCatalogue());
    EXPECT_EQ(skin.Globals.Color2, 65280);
    ASSERT_EQ(skin.Items.size(), 2u);
    EXPECT_EQ(skin.Items[0], examplePads());
    EXPECT_EQ(skin.Items[1], exampleVolume());
}

TEST(SkinFile, FewerThanTwoLinesIsTheListIndexError)
{
    // Without a file, the error is std::out_of_range with the bare list index text that LoadSkin
    // wraps.
    for (const char *text : {"", "; Pellix Skin file\n"}) {
        try {
            readText(text, exampleCatalogue());
            ADD_FAILURE() << "no error for " << '"' << text << '"';
        } catch (const std::out_of_range &e) {
            EXPECT_STREQ(e.what(), "List index (1) out of bounds");
        }
    }
}

TEST(SkinFile, PicturePathReplacesTheExtension)
{
    EXPECT_EQ(SkinPicturePath("/a/b.Skin"), "/a/b.jpg");
    EXPECT_EQ(SkinPicturePath("/a/b#1.Part"), "/a/b#1.jpg");
    // A dot in a folder name is no extension, so .jpg is appended.
    EXPECT_EQ(SkinPicturePath("/a.d/b"), "/a.d/b.jpg");
}

TEST(SkinPicture, SavesAndLoadsAJpeg)
{
    QTemporaryDir dir;
    QImage picture(120, 40, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    const std::string path = pathOf(dir, "s.jpg");
    SaveSkinPicture(picture, path);
    const QImage back = LoadSkinPicture(path);
    EXPECT_EQ(back.size(), picture.size());
    // Decoding the file's bytes must give the same image as loading it by path.
    EXPECT_EQ(DecodeSkinPicture(FReadAll(path), "bytes.jpg"), back);
    EXPECT_THROW(SaveSkinPicture(picture, pathOf(dir, "no/such/folder/s.jpg")), std::runtime_error);
}

TEST(SkinPicture, UnloadablePicturesAreErrorsNamingTheFile)
{
    QTemporaryDir dir;
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::red);

    const std::string png = pathOf(dir, "png.jpg");
    ASSERT_TRUE(small.save(QString::fromStdString(png), "PNG"));

    const std::string garbage = pathOf(dir, "garbage.jpg");
    writeBytes(garbage, QByteArray(600, 'x'));

    const std::string empty = pathOf(dir, "empty.jpg");
    writeBytes(empty, QByteArray());

    // A real JPEG whose frame header claims 65000 x 65000 pixels.
    const std::string huge = pathOf(dir, "huge.jpg");
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(small.save(&buffer, "JPG"));
        writeBytes(huge, declaringSize(bytes, 65000, 65000));
    }

    const std::string truncatedHeader = pathOf(dir, "cut.jpg");
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(small.save(&buffer, "JPG"));
        writeBytes(truncatedHeader, bytes.left(40));
    }

    // Each failure is a std::runtime_error whose text holds the full path, including for the PNG
    // content under a .jpg name.
    for (const std::string &path : {png, garbage, empty, huge, truncatedHeader, pathOf(dir, "missing.jpg")}) {
        try {
            LoadSkinPicture(path);
            ADD_FAILURE() << "no error for " << path;
        } catch (const std::runtime_error &e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
        // A missing file has no bytes to read, so only existing files are decoded from memory as
        // well.
        if (FKind(path) == TFileKind::Regular) {
            EXPECT_THROW(DecodeSkinPicture(FReadAll(path), path), std::runtime_error) << path;
        }
    }
}

// A file of a few bytes may declare any size, and the decoder fills in
// what its data lack: the declared size alone decides, before decoding.
TEST(SkinPicture, ThePictureMayHaveUpTo8192By8192Pixels)
{
    const std::string tall = testDataPath("picture_limit/tall.jpg");
    try {
        LoadSkinPicture(tall);
        ADD_FAILURE() << "no error for " << tall;
    } catch (const std::runtime_error &e) {
        // 4112 x 64271 = 264,282,352 pixels, refused against 8192 x 8192 = 67,108,864.
        EXPECT_EQ(std::string(e.what()), "Unable to load picture \"" + tall + "\": it is 4112 x 64271 pixels "
                                         "(264,282,352 pixels), larger than the 67,108,864 pixels (8192 x 8192) a "
                                         "picture may have");
    }

    const QByteArray bytes = QByteArray::fromStdString(FReadAll(tall));
    // A refused size just above the limit never reads as large as the limit.
    struct Case { int width, height; bool accepted; const char *pixels = ""; };
    // The limit counts pixels, not sides: 65500 x 1024 = 67,072,000 passes, while 65500 x 1025 =
    // 67,137,500 fails. An accepted size decodes to its full declared size even though the data
    // are only a few bytes.
    const Case cases[] = {{8192, 8192, true},
                          {65500, 1024, true},
                          {8192, 8193, false, "(67,117,056 pixels), larger than the 67,108,864 pixels"},
                          {8193, 8192, false, "(67,117,056 pixels), larger than the 67,108,864 pixels"},
                          {65500, 1025, false, "(67,137,500 pixels), larger than the 67,108,864 pixels"}};
    for (const Case &c : cases) {
        const QByteArray jpeg = declaringSize(bytes, c.width, c.height);
        const std::string_view data(jpeg.constData(), size_t(jpeg.size()));
        if (c.accepted) {
            EXPECT_EQ(DecodeSkinPicture(data, "p.jpg").size(), QSize(c.width, c.height));
            continue;
        }
        try {
            DecodeSkinPicture(data, "p.jpg");
            ADD_FAILURE() << "no error for " << c.width << " x " << c.height;
        } catch (const std::runtime_error &e) {
            EXPECT_NE(std::string(e.what()).find(std::to_string(c.width) + " x " + std::to_string(c.height)
                                                 + " pixels " + c.pixels),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(SampleSkins, ReadWithTheShippedCatalogueAndWriteBackByteForByte)
{
    const std::string resources = std::string(PELLIX_SOURCE_DIR) + "/resources";
    TStringList catalogueLines;
    catalogueLines.LoadFromFile(resources + "/tarvik.lst");
    const TCatalogue catalogue = ReadCatalogue(catalogueLines).Catalogue;

    const QStringList names = QDir(QString::fromStdString(resources + "/sample"))
                                  .entryList({QStringLiteral("*.Skin"), QStringLiteral("*.Part")}, QDir::Files);
    ASSERT_GE(names.size(), 2);
    for (const QString &name : names) {
        const std::string path = resources + "/sample/" + name.toStdString();
        TStringList lines;
        lines.LoadFromFile(path);
        const TSkin skin = ReadSkin(lines.Text(), catalogue);
        // Every line after the first two is an item, none dropped, with the shipped catalogue.
        ASSERT_EQ(static_cast<int>(skin.Items.size()), lines.Count() - 2) << path;
        std::vector<TSkinRow> rows;
        for (const TItem &item : skin.Items) {
            EXPECT_TRUE(item.Active) << path << ' ' << item.Name;
            rows.push_back({&item, true});
        }
        // Writing back must reproduce the file byte for byte.
        EXPECT_EQ(WriteSkin(skin.Globals, rows).Text(), lines.Text()) << path;

        const QImage picture = LoadSkinPicture(SkinPicturePath(path));
        const TSkinGlobals &g = skin.Globals;
        const int gridH = g.ScreenH + (g.TabH ? g.TabH * g.TabCount : 0);
        // The picture's aspect must match the grid's, ScreenW over ScreenH plus the tab rows,
        // compared by cross-multiplying so that no division rounds.
        EXPECT_EQ(picture.width() * gridH, picture.height() * g.ScreenW) << path;
    }
    EXPECT_EQ(LoadSkinPicture(resources + "/pictures/initial.jpg").size(), QSize(1500, 560));
}
