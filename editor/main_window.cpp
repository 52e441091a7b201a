#include "editor/main_window.h"

TfrmMain::TfrmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Pellix Skin Editor"));
    resize(1200, 600);
    setMinimumSize(1100, 400);
}

TfrmMain::~TfrmMain() = default;
