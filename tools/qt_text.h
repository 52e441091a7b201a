#pragma once

#include <string_view>

#include <QString>

// The editor's texts are UTF-8 byte strings; this is where they become Qt's.
inline QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
