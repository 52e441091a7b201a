#include "editor/file_list_window.h"
#include "editor/main_window.h"
#include "platform/error_report.h"
#include "tools/file_names.h"

int main(int argc, char *argv[])
{
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // The start path as the system passed it: Qt's copy of the arguments
    // replaces bytes that are not UTF-8.
    SetStartPath(argc > 0 ? argv[0] : "");
    TApplication app(argc, argv);
    // The title is set as the name only: a display name would be appended
    // to every window's caption.
    QApplication::setApplicationName(QStringLiteral("Pellix Skin Editor"));

    // Being created first, the main window is the one whose closing ends
    // the program. The file list window stays hidden until its command.
    // The application object has taken its own options out of argv.
    TfrmMain frmMain(TfrmMain::TStartup::FromCommandLine(argc, argv));
    TfrmFileList fileList(&frmMain);
    frmFileList = &fileList;
    frmMain.show();
    return app.exec();
}
