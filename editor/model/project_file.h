#pragma once

#include <string>

#include "tools/strings_list.h"

// The placeholder that stands for a project without a main skin.
inline constexpr const char *kProjectNoMainSkin = "*.Skin";

// Reads a .SkinProject file: one full path per line, the main skin first;
// every line is an entry, an empty line an empty entry, and an empty file
// gives the single entry "*.Skin". A relative path (a hand-written file) is
// taken relative to the project file's folder, never to the working
// folder; the placeholder "*.Skin" stays as it is. Throws
// std::runtime_error naming the file when it cannot be read; nothing is
// changed then.
TStringList ReadProjectFile(const std::string &path);

// Writes the entries one per line, replacing the file atomically. Throws
// std::runtime_error naming the file on failure.
void WriteProjectFile(const TStrings &entries, const std::string &path);
