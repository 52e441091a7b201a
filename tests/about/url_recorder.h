#pragma once

#include <string>
#include <vector>

#include <QCoreApplication>
#include <QThread>
#include <QUrl>

#include "about/about.h"

// Takes the place of the browser and mail program while it lives: records
// every address opened, and whether all were opened on the GUI thread, and
// answers Succeed.
struct UrlRecorder
{
    explicit UrlRecorder(bool succeed = true)
    {
        previous = SetUrlOpener([this, succeed](const QUrl &url) {
            urls.push_back(url.toString().toStdString());
            onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
            return succeed;
        });
    }
    ~UrlRecorder() { SetUrlOpener(previous); }
    UrlRecorder(const UrlRecorder &) = delete;
    UrlRecorder &operator=(const UrlRecorder &) = delete;

    std::vector<std::string> urls;
    bool onGuiThread = true;
    TUrlOpener previous;
};
