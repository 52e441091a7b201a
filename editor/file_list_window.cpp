#include "editor/file_list_window.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/main_window.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "tools/fields.h"
#include "tools/file_names.h"
#include "tools/flist.h"
#include "tools/strings_list.h"
#include "tools/qt_text.h"

TfrmFileList *frmFileList = nullptr;

namespace {


std::string nameOf(const std::string &path)
{
    const auto p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}

// Alphabetical with letter case ignored; names equal but for case keep a
// fixed order.
bool nameBefore(const std::string &a, const std::string &b)
{
    const std::string la = toAsciiLower(a);
    const std::string lb = toAsciiLower(b);
    return la != lb ? la < lb : a < b;
}

} // namespace

QRect FileListBounds(const QRect &Main, int ListWidth)
{
    const int left = std::max(0, Main.left() - ListWidth + 4);
    return QRect(left, Main.top() + 80, ListWidth - 8, Main.height() - 80);
}

std::string FileListFolder(const std::string &path)
{
    const auto p = path.find_last_of("/\\");
    if (p == std::string::npos)
        return {};
    return path.substr(0, p == 0 ? 1 : p);
}

TfrmFileList::TfrmFileList(TfrmMain *Main, QWidget *parent) : QWidget(parent), main_(Main)
{
    setObjectName(QStringLiteral("frmFileList"));
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint);
    // Only the main window's closing ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral(" Skin files"));
    resize(249, 500);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::NoFrame);
    Panel1->setFixedHeight(29);
    Label1 = new QLabel(QStringLiteral("Folder"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(6, 6);
    edtFolder = new QLineEdit(Panel1);
    edtFolder->setObjectName(QStringLiteral("edtFolder"));
    edtFolder->setReadOnly(true);
    edtFolder->setGeometry(44, 3, 176, 23);
    btnFolder = new QPushButton(QStringLiteral("..."), Panel1);
    btnFolder->setObjectName(QStringLiteral("btnFolder"));
    btnFolder->setGeometry(222, 2, 25, 25);
    Panel1->installEventFilter(this);

    lsbFile = new QListWidget(this);
    lsbFile->setObjectName(QStringLiteral("lsbFile"));
    lsbFile->setSelectionMode(QAbstractItemView::SingleSelection);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(lsbFile);

    connect(btnFolder, &QPushButton::clicked, this, [this] { Guarded([this] { btnFolderClick(); }); });
    connect(lsbFile, &QListWidget::itemClicked, this, [this] { Guarded([this] { lsbFileClick(); }); });
}

TfrmFileList::~TfrmFileList()
{
    if (frmFileList == this)
        frmFileList = nullptr;
}

bool TfrmFileList::eventFilter(QObject *watched, QEvent *event)
{
    // The folder edit widens with the panel; the button keeps to its right.
    if (watched == Panel1 && event->type() == QEvent::Resize) {
        const int w = Panel1->width();
        edtFolder->setGeometry(44, 3, std::max(0, w - 73), 23);
        btnFolder->setGeometry(w - 27, 2, 25, 25);
    }
    return false;
}

void TfrmFileList::SetFolder(const std::string &folder)
{
    folder_ = folder;
    edtFolder->setText(qs(folder));
}

std::string TfrmFileList::Line(int row) const
{
    const QListWidgetItem *item = lsbFile->item(row);
    return item ? item->data(Qt::UserRole).toByteArray().toStdString() : std::string();
}

void TfrmFileList::ShowOrHide()
{
    if (isVisible()) {
        hide();
        return;
    }
    const QRect bounds = FileListBounds(QRect(main_->x(), main_->y(), main_->width(), main_->height()),
                                        main_->pnlList->width());
    move(bounds.topLeft());
    resize(bounds.size());

    const std::string &file = main_->FileName;
    SetFolder(file.empty() ? SelfFolder("") : FileListFolder(file));
    Reload();

    lsbFile->setCurrentRow(-1);
    lsbFile->clearSelection();
    if (!file.empty()) {
        const std::string name = nameOf(file);
        for (int row = 0; row < lsbFile->count(); ++row)
            if (sameTextAscii(Line(row), name)) {
                lsbFile->setCurrentRow(row);
                break;
            }
    }
    show();
}

void TfrmFileList::Reload()
{
    TStringList names;
    TFListInfo info;
    FList(info, folder_, "*.Skin;*.Part", -1, names, TFListOptionSet{foClear}, 0);
    std::vector<std::string> sorted;
    sorted.reserve(names.Count());
    for (int i = 0; i < names.Count(); ++i)
        sorted.push_back(names[i]);
    std::sort(sorted.begin(), sorted.end(), nameBefore);

    lsbFile->clear();
    for (const std::string &name : sorted) {
        auto *item = new QListWidgetItem(qs(name), lsbFile);
        item->setData(Qt::UserRole, QByteArray::fromStdString(name));
    }
}

void TfrmFileList::btnFolderClick()
{
    TSelectDirectoryDialog dialog;
    dialog.Title = "Select Parent Folder";
    dialog.InitialDir = folder_;
    if (!dialog.Execute())
        return;
    SetFolder(dialog.FileName);
    Reload();
}

void TfrmFileList::lsbFileClick()
{
    const int row = lsbFile->currentRow();
    if (row < 0 || !lsbFile->item(row)->isSelected())
        return;
    // A file gone since the listing, or a folder with a skin's name, is
    // nothing the main window can open.
    std::error_code error;
    const auto status = std::filesystem::status(AddFolder(folder_, Line(row)), error);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status))
        return;
    if (!main_->AskSaveChanges())
        return;
    main_->Open(AddFolder(folder_, Line(row)));
}
