#include "editor/file_list_window.h"
#include "editor/main_window.h"
#include "platform/error_report.h"

int main(int argc, char *argv[])
{
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    TApplication app(argc, argv);
    // The title is set as the name only: a display name would be appended
    // to every window's caption.
    QApplication::setApplicationName(QStringLiteral("Pellix Skin Editor"));

    // Being created first, the main window is the one whose closing ends
    // the program. The file list window stays hidden until its command.
    TfrmMain frmMain;
    TfrmFileList fileList(&frmMain);
    frmFileList = &fileList;
    frmMain.show();
    return app.exec();
}
