#include <dirent.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "platform/actions.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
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
    SmallDisk::writeFile(disk.file("X.Zuzez"), "old package");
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
