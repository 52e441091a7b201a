#include "editor/model/project_file.h"

TStringList ReadProjectFile(const std::string &path)
{
    TStringList entries;
    entries.LoadFromFile(path);
    if (entries.Count() == 0)
        entries.Add(kProjectNoMainSkin);
    return entries;
}

void WriteProjectFile(const TStrings &entries, const std::string &path)
{
    TStringList lines;
    lines.Assign(entries);
    lines.SaveToFile(path);
}
