#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/ini_file.h"
#include "tests/common/small_disk.h"
#include "tests/editor/main_window_fixture.h"
#include "tools/file_io.h"

using namespace main_window_test;

namespace {

// Every file of FOLDER with its bytes.
std::map<std::string, std::string> snapshot(const std::string &folder)
{
    std::map<std::string, std::string> files;
    if (DIR *dir = ::opendir(folder.c_str())) {
        while (const dirent *e = ::readdir(dir)) {
            const std::string name = e->d_name;
            if (name != "." && name != "..")
                files[name] = FReadAll(folder + "/" + name);
        }
        ::closedir(dir);
    }
    return files;
}

} // namespace

// The program's folder on a disk that is full: every file the window writes
// (skin, project, package, settings) fails with the file's name and the
// system's reason, the old files stay byte for byte, nothing is left behind,
// and the document is still marked modified.
TEST(FullDiskTest, EveryWriteKeepsTheOldFileAndSaysWhy)
{
    SmallDisk disk(512 * 1024);
    REQUIRE_SMALL_DISK(disk);
    TScriptedDialogs dialogs;
    const std::string skin = disk.file("X.Skin");
    SmallDisk::writeFile(disk.file("tarvik.lst"), kCatalogue);
    SmallDisk::writeFile(skin, "; Pellix Skin file\n8 4 0 0 50 50 30 30 255 65280\n12 16 4 4 16 0 0 3 1 1\n");
    writePicture(disk.file("X.jpg"), 64, 32);
    SmallDisk::writeFile(disk.file("X.SkinProject"), skin + "\n");
    SmallDisk::writeFile(disk.file("X.Zuzez"), std::string("PK\x03\x04", 4) + "old package");
    SmallDisk::writeFile(disk.file("pellix-skin-editor.ini"), "[Zuzez]\nCopyright=(c) 2022\n");

    TfrmMain::TStartup startup;
    startup.ProgramPath = disk.file("pellix-skin-editor");
    auto w = std::make_unique<TfrmMain>(startup);
    w->show();
    w->Open(skin);
    w->ProjectAddFile(skin);
    w->Modified = true;
    disk.fill();
    const auto before = snapshot(disk.path());

    const std::pair<std::string, std::function<void()>> writes[] = {
        {skin, [&] { w->actSave->trigger(); }},
        {disk.file("X.SkinProject"),
         [&] {
             dialogs.Choose(disk.file("X.SkinProject"));
             w->actProjectSave->trigger();
         }},
        {disk.file("X.Zuzez"), [&] { Guarded([&] { w->BuildZuzez(disk.file("X.Zuzez"), "(c)"); }); }},
        {disk.file("pellix-skin-editor.ini"), [&] { w->hide(); }},
    };
    for (const auto &[file, write] : writes) {
        SCOPED_TRACE(file);
        dialogs.Requests.clear();
        write();
        std::vector<std::string> messages;
        for (const TDialogRequest &r : dialogs.Requests)
            if (r.Kind == dkMessage)
                messages.push_back(r.Text);
        ASSERT_EQ(messages.size(), 1u);
        const std::string &text = messages[0];
        EXPECT_EQ(text.rfind("Unable to create file \"" + file + "\": ", 0), 0u) << text;
        EXPECT_TRUE(text.ends_with(": No space left on device.")) << text;
        EXPECT_EQ(snapshot(disk.path()), before);
        EXPECT_TRUE(w->Modified);
    }
}

// Save as onto a full disk: the skin cannot be written, so the document
// keeps its name everywhere (caption, FileName, the save dialog's preset,
// the settings) and stays modified; once there is room, Ctrl+S writes the
// original file.
TEST(FullDiskTest, AFailedSaveAsLeavesTheDocumentWhereItWas)
{
    SmallDisk disk(64 * 1024);
    REQUIRE_SMALL_DISK(disk);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const std::string folder = home.path().toStdString();
    TScriptedDialogs dialogs;
    SmallDisk::writeFile(folder + "/tarvik.lst", kCatalogue);
    const std::string sample = folder + "/Sample.Skin";
    SmallDisk::writeFile(sample, "; Pellix Skin file\n8 4 0 1 50 50 30 30 255 65280\n12 16 4 4 16 0 0 3 1 1\n");
    writePicture(folder + "/Sample.jpg", 64, 32);
    const std::string settings = folder + "/pellix-skin-editor.ini";

    TfrmMain::TStartup startup;
    startup.ProgramPath = folder + "/pellix-skin-editor";
    auto w = std::make_unique<TfrmMain>(startup);
    w->show();
    w->Open(sample);
    const QString caption = w->windowTitle();
    w->speWidth->setValue(40);
    w->Modified = true;
    auto messages = [&] {
        std::vector<std::string> texts;
        for (const TDialogRequest &r : dialogs.Requests)
            if (r.Kind == dkMessage)
                texts.push_back(r.Text);
        dialogs.Requests.clear();
        return texts;
    };

    disk.fill();
    dialogs.Choose(disk.file("New.Skin"));
    w->actSaveAs->trigger();
    EXPECT_EQ(messages(), std::vector<std::string>{"Unable to create file \"" + disk.file("New.Skin") +
                                                   "\": No space left on device."});
    EXPECT_EQ(w->FileName, sample);
    EXPECT_EQ(w->dlgSave->FileName, sample);
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_TRUE(w->Modified);
    EXPECT_EQ(FKind(disk.file("New.Skin")), TFileKind::None);

    ASSERT_EQ(::unlink(disk.file(".filler").c_str()), 0);
    w->actSave->trigger();
    EXPECT_TRUE(messages().empty());  // no dialog, no error
    EXPECT_EQ(FReadAll(sample).substr(0, 25), "; Pellix Skin file\n40 4 0");
    EXPECT_EQ(FKind(disk.file("New.Skin")), TFileKind::None);
    EXPECT_FALSE(w->Modified);
    w->hide();
    EXPECT_EQ(TIniFile(settings).ReadString("Main", "FileName", "?"), sample);

    // Room for a skin, none for its picture: the save writes neither, so
    // no skin ever names a picture that is not there. Whatever this save
    // created is gone again, an old skin stays byte for byte, and the
    // document keeps its name, caption, changes and remembered file.
    const std::string own = disk.file("Own.Skin");  // a skin on the disk without its picture
    SmallDisk::writeFile(own, FReadAll(sample));
    SmallDisk::writeFile(disk.file("Old.Skin"), "; an old skin\n");
    const struct
    {
        const char *name;
        std::string open;    // the document's file; empty: the sample
        std::string saveAs;  // empty: Save to the document's own file
        std::string picture;
    } cases[] = {
        {"a new skin", "", disk.file("Pic.Skin"), disk.file("Pic.jpg")},
        {"a new part skin", "", disk.file("Pic.Part"), disk.file("Pic.jpg")},
        {"over an old skin", "", disk.file("Old.Skin"), disk.file("Old.jpg")},
        {"Save with the picture missing", own, "", disk.file("Own.jpg")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        w->Open(c.open.empty() ? sample : c.open);
        w->speWidth->setValue(41);
        w->Modified = true;
        const std::string name = w->FileName;
        const QString title = w->windowTitle();
        disk.fill();
        const int filler = ::open(disk.file(".filler").c_str(), O_WRONLY);
        ASSERT_GE(filler, 0);
        ASSERT_EQ(::ftruncate(filler, ::lseek(filler, 0, SEEK_END) - 4096), 0);
        ::close(filler);
        const auto before = snapshot(disk.path());
        messages();
        if (c.saveAs.empty()) {
            w->actSave->trigger();
        } else {
            dialogs.Choose(c.saveAs);
            w->actSaveAs->trigger();
        }
        EXPECT_EQ(messages(), std::vector<std::string>{"Unable to create file \"" + c.picture +
                                                       "\": No space left on device."});
        EXPECT_EQ(snapshot(disk.path()), before);
        EXPECT_EQ(w->FileName, name);
        EXPECT_EQ(w->dlgSave->FileName, name);
        EXPECT_EQ(w->windowTitle(), title);
        EXPECT_TRUE(w->Modified);
        w->hide();
        EXPECT_EQ(TIniFile(settings).ReadString("Main", "FileName", "?"), name);
        w->show();
        ASSERT_EQ(::unlink(disk.file(".filler").c_str()), 0);
    }

    // With room, the pair is written and the document named after it.
    w->speWidth->setValue(41);
    dialogs.Choose(disk.file("Pic.Part"));
    w->actSaveAs->trigger();
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(FReadAll(disk.file("Pic.Part")).substr(0, 25), "; Pellix Skin file\n41 4 0");
    EXPECT_EQ(FKind(disk.file("Pic.jpg")), TFileKind::Regular);
    EXPECT_EQ(w->FileName, disk.file("Pic.Part"));
    EXPECT_FALSE(w->Modified);
}
