#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "editor/model/project_file.h"

TEST(ProjectFile, RoundTripEmptyFileAndEmptyLines)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath(QStringLiteral("p.SkinProject")).toStdString();
    const TStringList entries{"/a/X.Skin", "", "/a/X#1.Part"};
    WriteProjectFile(entries, path);
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("/a/X.Skin\n\n/a/X#1.Part\n"));
    file.close();
    EXPECT_EQ(ReadProjectFile(path).Text(), entries.Text());

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.close();
    EXPECT_EQ(ReadProjectFile(path).Text(), "*.Skin\n");

    // Any line end; a lone line end is one empty entry, not an empty project.
    struct Case { QByteArray bytes; std::string entries; };
    const Case cases[] = {
        {"/a/X.Skin\r\n/a/X#1.Part\r\n", "/a/X.Skin\n/a/X#1.Part\n"},
        {"/a/X.Skin\r/a/X#1.Part", "/a/X.Skin\n/a/X#1.Part\n"},
        {"*.Skin\n\r\n/a/X#2.Part\n", "*.Skin\n\n/a/X#2.Part\n"},
        {"\n", "\n"},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(ReadProjectFile(path).Text(), c.entries) << c.bytes.toStdString();
    }

    EXPECT_THROW(ReadProjectFile(path + ".missing"), std::runtime_error);
    EXPECT_THROW(WriteProjectFile(entries, dir.path().toStdString() + "/no/such/p.SkinProject"), std::runtime_error);
}
