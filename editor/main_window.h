#pragma once

#include <QMainWindow>

// The editor's main window. Its areas (files, catalogue, painting, layout,
// editors, LEDs, mouse, items, project, package) are defined in one source
// file each.
class TfrmMain : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmMain(QWidget *parent = nullptr);
    ~TfrmMain() override;
};
