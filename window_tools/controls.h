#pragma once

#include <QFrame>
#include <QLabel>

class QObject;
class QWidget;

// Small counterparts of component-library notions that the window routines
// rely on and Qt lacks.

// A static text: a label in a window of its own. It differs from a QLabel
// only in its class, which the window routines test (ConvertLabelsToStaticTexts
// makes them; the translation walk leaves them alone, as it does every class
// outside its table).
class TStaticText : public QLabel
{
    Q_OBJECT

public:
    explicit TStaticText(QWidget *parent = nullptr) : QLabel(parent) {}
};

// A frame: a reusable group of controls placed in a window. The translation
// walk does not enter it.
class TFrame : public QFrame
{
    Q_OBJECT

public:
    explicit TFrame(QWidget *parent = nullptr) : QFrame(parent) {}
};

// A free integer that a program hangs on a control (0 when never set);
// Theme skips the children whose tag is not 0.
int ControlTag(const QObject *control);
void SetControlTag(QObject *control, int tag);

// The application's main window (the window created first); null until set.
// Its own title is never translated.
QWidget *MainForm();
void SetMainForm(QWidget *form);
