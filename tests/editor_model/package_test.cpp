/*
 * Tests how a skin project is packed: which files go in and in what order, which are reported
 * missing, which control pictures are found beside the main skin, and how each entry is named in
 * the package. File lookups go through a TFileExists callable, so most cases run against an
 * in-memory set of paths, and one case checks a temporary folder on disk.
 */
#include <set>
#include <string>
#include <vector>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "editor/model/package.h"
#include "editor/model/skin_file.h"
#include "tools/strings_list.h"

namespace {

// A folder of files that exist only in the test.
TFileExists filesOf(std::set<std::string> files)
{
    // The set is moved into the lambda, which answers true only for exact path strings that it
    // holds.
    return [files = std::move(files)](const std::string &path) { return files.count(path) > 0; };
}

} // namespace

TEST(Package, FilesInTheOrderOfAdding)
{
    const TStringList project{"/s/X.Skin", "/s/X#1.Part", "/s/X#2.Part"};
    const TPackageFiles files = PackageFiles(
        project, filesOf({"/s/X.Skin", "/s/X.jpg", "/s/X#1.Part", "/s/X#1.jpg", "/s/X#2.Part", "/s/X#2.jpg",
                          "/s/X#Value.png", "/s/Value.png", "/s/Joystick.png", "/s/White.png", "/s/Y#Black.png",
                          "/other/Volume.png"}));
    // Each project file is followed straight away by its .jpg picture, in project order.
    EXPECT_EQ(files.Project, (std::vector<std::string>{"/s/X.Skin", "/s/X.jpg", "/s/X#1.Part", "/s/X#1.jpg",
                                                       "/s/X#2.Part", "/s/X#2.jpg"}));
    // Only the main skin's own Value picture; pictures of other skins and
    // folders are not packed.
    EXPECT_EQ(files.Controls, (std::vector<std::string>{"/s/X#Value.png", "/s/Joystick.png", "/s/White.png"}));
    // Nothing missing gives an empty string rather than a lone separator.
    EXPECT_EQ(files.Missing, "");
}

TEST(Package, MissingFilesAreListedInProjectOrderEachFileBeforeItsPicture)
{
    const TStringList project{"/s/X.Skin", "/s/X#1.Part", "/s/X#2.Part"};
    const TPackageFiles files = PackageFiles(project, filesOf({"/s/X.Skin", "/s/X.jpg", "/s/X#1.Part"}));
    // Each missing path is prefixed with a carriage return. Missing files are left out of Project,
    // and a part's picture is still checked after its .Part is found missing.
    EXPECT_EQ(files.Missing, "\r/s/X#1.jpg\r/s/X#2.Part\r/s/X#2.jpg");
    EXPECT_EQ(files.Project, (std::vector<std::string>{"/s/X.Skin", "/s/X.jpg", "/s/X#1.Part"}));
    EXPECT_TRUE(files.Controls.empty());
}

TEST(Package, ControlPicturesPreferTheMainSkinsOwn)
{
    // The lookup tries the main skin's base plus '#Name.png' first, then Name.png in the same
    // folder, and gives an empty string when neither exists. Names must match exactly, so a .pngx
    // file never counts, and a skin path with no folder looks for a bare file name.
    const auto exists = filesOf({"/s/X#Value.png", "/s/Value.png", "/s/Black.png", "Volume.png", "X#Volume.pngx"});
    EXPECT_EQ(ControlPictureFile("/s/X.Skin", "Value", exists), "/s/X#Value.png");
    EXPECT_EQ(ControlPictureFile("/s/X.Skin", "Black", exists), "/s/Black.png");
    EXPECT_EQ(ControlPictureFile("/s/X.Skin", "White", exists), "");
    EXPECT_EQ(ControlPictureFile("X.Skin", "Volume", exists), "Volume.png");

    // Against the disk: a folder of a picture's name is no picture.
    QTemporaryDir dir;
    const std::string skin = dir.filePath(QStringLiteral("X.Skin")).toStdString();
    QDir(dir.path()).mkdir(QStringLiteral("X#Value.png"));
    QFile value(dir.filePath(QStringLiteral("Value.png")));
    ASSERT_TRUE(value.open(QIODevice::WriteOnly));
    value.close();
    // The overload without a callable checks the disk; it passes over the folder named X#Value.png
    // and falls back to Value.png.
    EXPECT_EQ(ControlPictureFile(skin, "Value"), dir.filePath(QStringLiteral("Value.png")).toStdString());
}

TEST(Package, PartNumbersAndEntryNames)
{
    struct Case
    {
        const char *path;
        const char *number;
    };
    // The number is the trimmed text after the first '#' of the last path component, up to a
    // following '#' or '.'; no '#' or nothing after it gives an empty string.
    const Case cases[] = {
        {"/s/X#3.Part", "3"},        {"/s/X.Part", ""},           {"/s/X# 12 .Part", "12"},
        {"/s/X#1#2.Part", "1"},      {"/s/a#b/X#4.Part", "4"},   {"C:\\s\\X#5.Part", "5"},
        {"/s/X#.Part", ""},          {"/s/#7.Part", "7"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PartNumber(c.path), c.number) << c.path;

    const TStringList project{"/s/X.Skin", "/s/X#1.Part", "/s/Y.Part", "/s/X#12.Part"};
    // Index i counts package entries: entries 2k and 2k + 1 are project file k and its picture.
    // The main skin is named 0, each part is named by its number (empty for Y.Part), and the
    // entries after those are control pictures named by what follows their last '#', trimmed.
    const std::vector<std::pair<std::string, std::string>> entries = {
        {"X.Skin", "0.Skin"},       {"X.jpg", "0.jpg"},         {"X#1.Part", "1.Part"},   {"X#1.jpg", "1.jpg"},
        {"Y.Part", ".Part"},        {"Y.jpg", ".jpg"},          {"X#12.Part", "12.Part"}, {"X#12.jpg", "12.jpg"},
        {"X#Value.png", "Value.png"}, {"Joystick.png", "Joystick.png"}, {"A#B# Black.png", "Black.png"},
    };
    for (int i = 0; i < int(entries.size()); ++i)
        EXPECT_EQ(PackageEntryName(project, i, entries[i].first), entries[i].second) << i;
}

TEST(Package, PathsBesideTheMainSkin)
{
    // The extension after the last dot is replaced, .Skin by .Zuzez and .Part by .jpg; a path with
    // no extension gets .jpg appended.
    EXPECT_EQ(ZuzezFileName("/s/X.Skin"), "/s/X.Zuzez");
    EXPECT_EQ(SkinPicturePath("/s/X#1.Part"), "/s/X#1.jpg");
    EXPECT_EQ(SkinPicturePath("/s/X"), "/s/X.jpg");
    EXPECT_EQ(kControlPictures.size(), 13u);
    EXPECT_STREQ(kControlPictures.front(), "Value");
    EXPECT_STREQ(kControlPictures.back(), "WhitePress");
}
