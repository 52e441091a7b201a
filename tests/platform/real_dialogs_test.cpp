// The real Qt dialogs behind the layer, answered by a timer that works the
// dialog as a user would (offscreen, no display needed).
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QScreen>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/dialogs.h"

namespace {

// Runs ACT on the modal dialog of type D as soon as it is shown.
template <class D>
void whenShown(std::function<void(D *)> act)
{
    // Every 10 ms the timer looks for an active modal widget of type D. It has to be started
    // before the blocking dialog call, which returns only once the dialog is closed. The timer
    // stops and schedules its own deletion before act runs, so act runs once; until such a dialog
    // appears it keeps polling.
    auto *timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto *d = qobject_cast<D *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(d);
        }
    });
    timer->start(10);
}

QAbstractButton *buttonWithText(QMessageBox *box, const QString &text)
{
    // Button texts may carry an ampersand that marks the mnemonic letter, and it is removed before
    // comparing.
    for (QAbstractButton *b : box->buttons())
        if (b->text().remove(QLatin1Char('&')) == text)
            return b;
    return nullptr;
}

} // namespace

TEST(RealDialogs, MessageBoxButtonsGiveTheirResults)
{
    const struct
    {
        TMsgDlgButtons buttons;
        QMessageBox::StandardButton press;
        TModalResult expected;
    } cases[] = {
        {{mbYes, mbNo, mbCancel}, QMessageBox::Yes, mrYes},
        {{mbYes, mbNo, mbCancel}, QMessageBox::No, mrNo},
        {{mbYes, mbNo, mbCancel}, QMessageBox::Cancel, mrCancel},
        {{mbOK, mbAbort}, QMessageBox::Abort, mrAbort},
        {{mbOK}, QMessageBox::Ok, mrOk},
    };
    for (const auto &c : cases) {
        QString title, text;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            title = box->windowTitle();
            text = box->text();
            box->button(c.press)->click();
        });
        EXPECT_EQ(MessageBox("", "The skin has been changed.\r\nDo you want to Save it?", mtConfirmation,
                             c.buttons),
                  c.expected);
        // An empty caption gives the dialog type's title, Confirmation here, and the \r\n line
        // break reaches the box as a single \n.
        EXPECT_EQ(title.toStdString(), "Confirmation");
        EXPECT_EQ(text.toStdString(), "The skin has been changed.\nDo you want to Save it?");
    }

    // The All button is found and pressed by its shown text.
    whenShown<QMessageBox>([](QMessageBox *box) { buttonWithText(box, QStringLiteral("All"))->click(); });
    EXPECT_EQ(MessageBox("Copy", "Replace?", mtCustom, {mbYes, mbAll}), mrAll);

    // Closing the box with Escape gives the No of a Yes/No box.
    whenShown<QMessageBox>([](QMessageBox *box) { box->reject(); });
    // Rejecting the box, as Escape would, gives mrNo when the buttons are Yes and No.
    EXPECT_EQ(MessageBox("", "Add again?", mtWarning, {mbYes, mbNo}), mrNo);
}

// The default button named by the caller is the box's default, and Enter
// presses it; without one the platform's choice stands.
TEST(RealDialogs, EnterPressesTheDefaultButton)
{
    const struct
    {
        TMsgDlgButtons buttons;
        std::optional<TMsgDlgBtn> defaultButton;
        TModalResult expected;
    } cases[] = {
        {{mbYes, mbNo}, mbNo, mrNo},
        {{mbYes, mbNo, mbCancel}, mbCancel, mrCancel},
        {{mbYes, mbNo}, mbYes, mrYes},
        {{mbOK, mbAbort}, mbOK, mrOk},
    };
    for (const auto &c : cases) {
        QAbstractButton *shownDefault = nullptr;
        whenShown<QMessageBox>([&](QMessageBox *box) {
            // The default button is captured before Enter is sent, and every case must have one.
            shownDefault = box->defaultButton();
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(box, &enter);
        });
        EXPECT_EQ(MessageBox("", "Replace it?", mtWarning, c.buttons, 0, c.defaultButton), c.expected);
        EXPECT_NE(shownDefault, nullptr);
    }
}

TEST(RealDialogs, SaveDialogUsesFilterAndDefaultExtension)
{
    QTemporaryDir dir;
    TSaveDialog dlg;
    // The filter holds description and mask pairs separated by bars; FilterIndex counts from 1, so
    // 2 selects the Part pair.
    dlg.Filter = "Skin Files (*.Skin)|*.Skin|Part Files (*.Part)|*.Part";
    dlg.FilterIndex = 2;
    dlg.DefaultExt = ".Skin";
    dlg.InitialDir = dir.path().toStdString();
    dlg.FileName = "panel";
    QStringList filters;
    QString selected, directory, preset;
    whenShown<QFileDialog>([&](QFileDialog *d) {
        filters = d->nameFilters();
        selected = d->selectedNameFilter();
        directory = d->directory().absolutePath();
        preset = d->findChild<QLineEdit *>()->text();
        d->selectNameFilter(filters[0]);
        d->findChild<QLineEdit *>()->setText(QStringLiteral("other"));
        static_cast<QDialog *>(d)->accept(); // QFileDialog::accept is protected
    });
    ASSERT_TRUE(dlg.Execute());
    // Each mask reaches Qt as a bracket pattern that ignores letter case, added after its
    // description.
    EXPECT_EQ(filters.join(QLatin1Char('|')).toStdString(),
              "Skin Files (*.Skin) (*.[Ss][Kk][Ii][Nn])|Part Files (*.Part) (*.[Pp][Aa][Rr][Tt])");
    EXPECT_EQ(selected.toStdString(), "Part Files (*.Part)"); // the masks are hidden
    EXPECT_EQ(directory.toStdString(), dir.path().toStdString());
    EXPECT_EQ(preset.toStdString(), "panel");
    // The typed name "other" comes back with the folder and the .Skin extension, and FilterIndex
    // follows the user's choice back to 1.
    EXPECT_EQ(dlg.FileName, dir.path().toStdString() + "/other.Skin");
    EXPECT_EQ(dlg.FilterIndex, 1);

    whenShown<QFileDialog>([](QFileDialog *d) { d->reject(); });
    // Cancelling returns false and leaves FileName as the last accepted name.
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.FileName, dir.path().toStdString() + "/other.Skin");
}

// Qt's file dialog opens at 626 x 437, too small for its columns; ours open
// larger, within the screen, and the folder dialog too.
TEST(RealDialogs, FileAndFolderDialogsOpenLargeWithinTheScreen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    // size and title are captured by reference, so they must outlive the dialog; an empty choose
    // cancels, otherwise the dialog accepts that folder.
    const auto sizeOnShow = [](QSize &size, QString &title, QString choose) {
        whenShown<QFileDialog>([&size, &title, choose](QFileDialog *d) {
            size = d->size();
            title = d->windowTitle();
            if (choose.isEmpty()) {
                d->reject();
            } else {
                d->setDirectory(choose);
                static_cast<QDialog *>(d)->accept();
            }
        });
    };
    // The available area of the primary screen excludes the desktop's panels and bounds the
    // dialog's size.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    const auto expectLarge = [&screen](QSize size) {
        EXPECT_GT(size.width(), 626);
        EXPECT_GT(size.height(), 437);
        EXPECT_LE(size.width(), screen.width());
        EXPECT_LE(size.height(), screen.height());
    };

    QSize size;
    QString title;
    TOpenDialog open;
    open.InitialDir = dir.path().toStdString();
    sizeOnShow(size, title, {});
    EXPECT_FALSE(open.Execute());
    expectLarge(size);

    TSelectDirectoryDialog folder;
    folder.InitialDir = dir.path().toStdString();
    sizeOnShow(size, title, dir.filePath(QStringLiteral("sub")));
    ASSERT_TRUE(folder.Execute());
    expectLarge(size);
    // The folder dialog gets a title of its own.
    EXPECT_FALSE(title.isEmpty());
    EXPECT_EQ(folder.FileName, dir.filePath(QStringLiteral("sub")).toStdString());
}

TEST(RealDialogs, ColorDialogReturnsTheChosenColour)
{
    TColorDialog dlg;
    dlg.Color = clRed;
    dlg.CustomColors = {clBlack, clMaroon, clGreen};
    QColor shown;
    whenShown<QColorDialog>([&](QColorDialog *d) {
        shown = d->currentColor();
        // TColor keeps red in its low byte: QColor(0x56, 0x34, 0x12) comes back as 0x123456, and
        // clRed is shown as pure red.
        d->setCurrentColor(QColor(0x56, 0x34, 0x12));
        d->accept();
    });
    ASSERT_TRUE(dlg.Execute());
    EXPECT_EQ(shown, QColor(255, 0, 0));
    EXPECT_EQ(dlg.Color, 0x123456);
    // CustomColors fills Qt's custom colour slots in order, so slot 1 holds clMaroon, red 0x80.
    EXPECT_EQ(QColorDialog::customColor(1), QColor(0x80, 0, 0));
}
