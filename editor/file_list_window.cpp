#include "editor/file_list_window.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <QAbstractListModel>
#include <QEvent>
#include <QFrame>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/busy_cursor.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "tools/fields.h"
#include "tools/file_names.h"
#include "tools/flist.h"
#include "tools/strings_list.h"
#include "tools/qt_text.h"

TfrmFileList *frmFileList = nullptr;

// The lines of lsbFile: the listed names in alphabetical order, letter case
// ignored. A name becomes text only when its row is drawn, so that a large
// folder costs little more than its listing.
class TFileLines final : public QAbstractListModel
{
public:
    using QAbstractListModel::QAbstractListModel;

    // Lists the skin and part files of FOLDER anew.
    void Fill(const std::string &folder);
    const std::string &Line(int row) const { return names_[order_[row]]; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(order_.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
            return {};
        return qs(Line(index.row()));
    }

private:
    // Orders the rows alphabetically, letter case ignored.
    void sort();

    TStringList names_;
    std::vector<int> order_;  // which name each row shows
};

void TFileLines::Fill(const std::string &folder)
{
    beginResetModel();
    try {
        TFListInfo info;
        FList(info, folder, "*.Skin;*.Part", -1, names_, TFListOptionSet{foClear}, 0);
        sort();
    } catch (...) {
        // The view must not be left with rows that name nothing.
        names_.Clear();
        order_.clear();
        endResetModel();
        throw;
    }
    endResetModel();
}

void TFileLines::sort()
{
    const int count = names_.Count();
    // Every name lowered once, into one buffer, rather than at each
    // comparison; names equal but for case keep a fixed order.
    std::string lowered;
    std::vector<std::size_t> starts(count + 1);
    for (int i = 0; i < count; ++i) {
        starts[i] = lowered.size();
        lowered += names_[i];
    }
    starts[count] = lowered.size();
    lowered = toAsciiLower(lowered);
    std::vector<std::pair<std::string_view, int>> keys(count);
    for (int i = 0; i < count; ++i)
        keys[i] = {std::string_view(lowered).substr(starts[i], starts[i + 1] - starts[i]), i};
    std::sort(keys.begin(), keys.end(), [this](const auto &a, const auto &b) {
        if (const int c = a.first.compare(b.first))
            return c < 0;
        return names_[a.second] < names_[b.second];
    });
    order_.resize(count);
    for (int row = 0; row < count; ++row)
        order_[row] = keys[row].second;
}

QRect FileListBounds(const QRect &Screen, const QRect &Frame, const QRect &ItemList, const QSize &Size)
{
    const int w = Size.width();
    const int screenEnd = Screen.left() + Screen.width();
    const int listEnd = ItemList.left() + ItemList.width();
    const auto at = [&](int left) { return QRect(QPoint(left, Frame.top() + 80), Size); };

    if (const int left = Frame.left() - 4 - w; left >= Screen.left())
        return at(left);
    if (const int left = Frame.left() + Frame.width() + 4; left + w <= screenEnd)
        return at(left);
    // No room beside the main window: over its picture, never over the list.
    const int right = std::min(listEnd + 4, screenEnd - w);
    if (right >= listEnd || ItemList.left() - 4 - w < Screen.left())
        return at(std::max(right, Screen.left()));
    return at(ItemList.left() - 4 - w);
}

QSize FileListSize(const TFileListSurroundings &Around)
{
    return QSize(Around.ItemList.width() - 8, Around.Height - 80);
}

std::string FileListFolder(const std::string &path)
{
    const auto p = path.find_last_of("/\\");
    if (p == std::string::npos)
        return {};
    return path.substr(0, p == 0 ? 1 : p);
}

TfrmFileList::TfrmFileList(TFileListHost *Host, QWidget *parent) : QWidget(parent), host_(Host)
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

    lines_ = new TFileLines(this);
    lsbFile = new QListView(this);
    lsbFile->setObjectName(QStringLiteral("lsbFile"));
    lsbFile->setModel(lines_);
    lsbFile->setSelectionMode(QAbstractItemView::SingleSelection);
    lsbFile->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line of text per row: no row needs measuring of its own.
    lsbFile->setUniformItemSizes(true);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(lsbFile);

    connect(btnFolder, &QPushButton::clicked, this, [this] { Guarded([this] { btnFolderClick(); }); });
    connect(lsbFile, &QListView::clicked, this, [this] { Guarded([this] { lsbFileClick(); }); });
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

int TfrmFileList::LineCount() const
{
    return lines_->rowCount();
}

std::string TfrmFileList::Line(int row) const
{
    return row >= 0 && row < LineCount() ? lines_->Line(row) : std::string();
}

int TfrmFileList::SelectedLine() const
{
    const QModelIndex current = lsbFile->currentIndex();
    return current.isValid() && lsbFile->selectionModel()->isSelected(current) ? current.row() : -1;
}

void TfrmFileList::SelectLine(int row)
{
    if (row < 0) {
        lsbFile->selectionModel()->clear();
        return;
    }
    lsbFile->setCurrentIndex(lines_->index(row));
}

void TfrmFileList::ShowOrHide()
{
    if (isVisible()) {
        hide();
        return;
    }
    const TFileListSurroundings around = host_->HostSurroundings();
    const QRect bounds = FileListBounds(around.Screen, around.Frame, around.ItemList, FileListSize(around));
    move(bounds.topLeft());
    resize(bounds.size());

    const std::string &file = host_->HostFileName();
    SetFolder(file.empty() ? SelfFolder("") : FileListFolder(file));
    Reload();

    SelectLine(-1);
    if (!file.empty()) {
        const std::string name = ExtractFileName(file);
        for (int row = 0; row < LineCount(); ++row)
            if (sameTextAscii(lines_->Line(row), name)) {
                SelectLine(row);
                break;
            }
    }
    show();
}

void TfrmFileList::Reload()
{
    // A folder of many thousand files takes a noticeable moment.
    TBusyCursor busy;
    lines_->Fill(folder_);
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
    const int row = SelectedLine();
    if (row < 0)
        return;
    // A file gone since the listing, or a folder with a skin's name, is
    // nothing the main window can open.
    std::error_code error;
    const auto status = std::filesystem::status(AddFolder(folder_, Line(row)), error);
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status))
        return;
    if (host_->HostModified() && !host_->HostAskSave())
        return;
    host_->HostOpen(AddFolder(folder_, Line(row)));
}
