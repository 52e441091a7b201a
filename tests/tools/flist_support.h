/*
 * Test helpers for FList. TempTree builds files and folders under a temporary folder that is
 * removed together with the object. listWith runs one FList call and copies its lines, any TFInfo
 * records hung on them, and the totals into a plain Listing. The string overload of listWith
 * builds a filter from one include mask, with no exclude mask and no attribute limits.
 */
#pragma once

#include "tools/file_names.h"
#include "tools/flist.h"
#include "tools/strings_list.h"

#include <QTemporaryDir>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

// A temporary folder in which tests build small trees of files.
class TempTree
{
public:
    // dir_ is declared before root_, so it is built first and root_ can read its path.
    TempTree() : root_(dir_.path().toStdString()) {}
    const std::string &root() const { return root_; }
    std::string path(const std::string &rel) const { return root_ + "/" + rel; }

    std::string file(const std::string &rel, const std::string &bytes = std::string()) const
    {
        const std::string p = path(rel);
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    std::string folder(const std::string &rel) const
    {
        const std::string p = path(rel);
        ::mkdir(p.c_str(), 0755);
        return p;
    }

private:
    QTemporaryDir dir_;
    std::string root_;
};

// What one FList call gave: the lines, the records hung on them (when
// foAddInfo was asked for) and the totals.
struct Listing
{
    std::vector<std::string> lines;
    std::vector<TFInfo> records;
    TFListInfo info;
};

inline Listing listWith(const std::string &pathList, const TFFilter &filter, TFListOptionSet options,
                        int maxLevel = 0)
{
    Listing out;
    TStringList list;
    try {
        // If FList throws, the records it already hung on the list are freed before the exception
        // is passed on.
        FList(out.info, pathList, filter, list, options, maxLevel);
    } catch (...) {
        StrsFreeObject(list);
        throw;
    }
    for (int i = 0; i < list.Count(); ++i) {
        out.lines.push_back(list[i]);
        if (const auto *rec = static_cast<const TFInfo *>(list.GetObject(i)))
            out.records.push_back(*rec);
    }
    // The records were copied by value above, so freeing the list's objects leaves out.records
    // whole.
    StrsFreeObject(list);
    return out;
}

inline Listing listWith(const std::string &pathList, const std::string &mask, TFListOptionSet options,
                        int maxLevel = 0)
{
    return listWith(pathList, FFilter(mask, -1, std::string(), -1), options, maxLevel);
}
