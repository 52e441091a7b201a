#include <QApplication>

#include "editor/main_window.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pellix Skin Editor"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pellix Skin Editor"));

    TfrmMain frmMain;
    frmMain.show();
    return app.exec();
}
