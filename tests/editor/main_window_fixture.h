#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <QApplication>
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "editor/main_window.h"
#include "platform/dialogs.h"

// What the main window's tests share: a program folder of their own with an
// item catalogue, the dialogs answered from a script, small file helpers and
// the window's caption; and, for the tests of the window's areas, the window
// shown over a catalogue made for its editors.
namespace main_window_test {

inline const char *const kCatalogue = "; test catalogue\n"
                                      "-: Pads\n"
                                      "12: Pads: 16, 4, 4, 2, 12, 10, 16, 16\n"
                                      "31: Volume\n"
                                      "-: Skin\n"
                                      "1: Skin Main: 1, 1, 1\n";

// A skin of that catalogue: a 32 x 20 grid with two tab rows of height 2,
// the Pads, and Volume with an LED of its own.
inline const char *const kPanelSkin = "; Pellix Skin file\n"
                                      "32 20 2 2 50 50 10 10 255 65280\n"
                                      "12 16 4 4 16 2 12 10 16 1\n"
                                      "31 1 1 1 1 0 0 4 2 1 80 76 10 10\n";

// The window's caption, with the document's NAME when it has one.
inline std::string caption(const std::string &name = {})
{
    std::string c = "Skin Editor v" PELLIX_VERSION " for Brevatone and Pellix - Quandrel\xC2\xAE";
    return name.empty() ? c : c + " [" + name + "]";
}

inline std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string &path, const std::string &text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline void writePicture(const std::string &path, int w, int h, QColor colour = Qt::darkBlue)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(QString::fromStdString(path), "JPG"));
}

inline bool exists(const std::string &path) { return QFileInfo::exists(QString::fromStdString(path)); }

// Closes W and tells whether the save question came, exactly once; the
// question goes unanswered, which is Cancel, so the window then stays open.
inline bool closingAsks(TfrmMain &w, TScriptedDialogs &dialogs)
{
    dialogs.Requests.clear();
    const bool closed = w.close();
    const bool asked = !dialogs.Requests.empty();
    EXPECT_EQ(closed, !asked);
    if (asked) {
        EXPECT_EQ(dialogs.Requests.size(), 1u);
        EXPECT_EQ(dialogs.Requests[0].Text, "The skin has been changed.\nDo you want to Save it?");
    }
    return asked;
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeFile(path("tarvik.lst"), kCatalogue);
    }

    std::string path(const std::string &name) const { return dir.filePath(QString::fromStdString(name)).toStdString(); }
    std::string settings() const { return path("pellix-skin-editor.ini"); }

    std::unique_ptr<TfrmMain> create(std::vector<std::string> args = {})
    {
        TfrmMain::TStartup startup;
        startup.ProgramPath = path("pellix-skin-editor");
        startup.Arguments = std::move(args);
        return std::make_unique<TfrmMain>(startup);
    }

    // A skin of the sample catalogue with its picture beside it.
    std::string makeSkin(const std::string &name, const std::string &body, bool picture = true)
    {
        writeFile(path(name), body);
        if (picture)
            writePicture(path(QFileInfo(QString::fromStdString(name)).completeBaseName().toStdString() + ".jpg"), 64,
                         32);
        return path(name);
    }

    std::vector<std::string> errors() const
    {
        std::vector<std::string> texts;
        for (const TDialogRequest &r : dialogs.Requests)
            if (r.Kind == dkMessage && r.DlgType == mtError)
                texts.push_back(r.Text);
        return texts;
    }

    QTemporaryDir dir;
    TScriptedDialogs dialogs;
};

// Item types for the editors: Max 2, 1 and 4, with and without LEDs; two
// names that contain "sli", the one that begins with it coming second; and
// a name that begins a name before it.
inline const char *const kEditorCatalogue = "-: Buttons\n"
                                            "9: Volume Slider: 2, 1, 2, 0, 0, 4, 2, 2\n"
                                            "5: Single: 1, 1, 1, 4, 0, 6, 2, 0\n"
                                            "7: Slider: 4, 1, 2, 6, 0, 8, 4, 3\n"
                                            "-: Leds\n"
                                            "10: Dark Wide: 4, 4, 1, 0, 6, 8, 8, 0\n"
                                            "8: Dark: 4, 2, 2, 0, 4, 4, 6, 0\n";
// The item list's rows and the catalogue combo's entries of that catalogue.
enum { rowVolumeSlider, rowSingle, rowSlider, rowDarkWide, rowDark };
enum { entryButtons, entryVolumeSlider, entrySingle, entrySlider, entryLeds, entryDarkWide, entryDark };

// The main window shown, with the editor catalogue.
class ShownWindowTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        writeFile(path("tarvik.lst"), kEditorCatalogue);
        w = create();
        w->show();
        QApplication::processEvents();
    }

    // Makes ROW current and loads it, as a click on it does.
    void load(int row)
    {
        w->chlMain->setCurrentRow(row);
        w->chlMainClick();
    }

    std::unique_ptr<TfrmMain> w;
};

// A press and release of the left button at (5, 5) of CONTROL.
inline void click(QWidget *control)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), control->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(control, &release);
}

}  // namespace main_window_test
