/*
 * Keeps a control's tag as a Qt dynamic property, and keeps the main window in one guarded pointer
 * that reads as null once that widget is destroyed.
 */
#include "window_tools/controls.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

const char *const kTag = "Tag";

QPointer<QWidget> &mainForm()
{
    static QPointer<QWidget> form;
    return form;
}

} // namespace

int ControlTag(const QObject *control)
{
    return control->property(kTag).toInt();
}

void SetControlTag(QObject *control, int tag)
{
    control->setProperty(kTag, tag);
}

QWidget *MainForm()
{
    return mainForm();
}

void SetMainForm(QWidget *form)
{
    mainForm() = form;
}
