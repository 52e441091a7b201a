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
    EXPECT_EQ(ReadProjectFile(path).Text(), entries.Text());

    QFile empty(QString::fromStdString(path));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    empty.close();
    EXPECT_EQ(ReadProjectFile(path).Text(), "*.Skin\n");

    EXPECT_THROW(ReadProjectFile(path + ".missing"), std::runtime_error);
    EXPECT_THROW(WriteProjectFile(entries, dir.path().toStdString() + "/no/such/p.SkinProject"), std::runtime_error);
}
