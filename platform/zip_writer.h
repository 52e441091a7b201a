#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A ZIP archive that is described entry by entry and written by Save().
// Entries keep the order in which they were added; each is named after its
// file without folders, and no two entries have names that differ only in
// ASCII letter case. Each entry is deflated at the maximum level, or stored
// when deflating would not make it smaller (so an empty file is stored).
// Files are read only by Save(); nothing is written before it, so a writer
// freed without it leaves the disk as it was.
class TZipWriter
{
public:
    // Adds the file at PATH under its name without folders. Returns false and
    // adds nothing when an entry of that name is present already. Throws
    // std::runtime_error "Unable to open file "<path>": <reason>" when PATH
    // is not a regular file that can be read.
    bool AddFile(const std::string &path);

    int Count() const { return static_cast<int>(entries_.size()); }
    // The name of entry INDEX (from 0). Throws std::out_of_range.
    const std::string &EntryName(int index) const;
    // Gives entry INDEX the name NAME, keeping its place. Returns false and
    // changes nothing when another entry has that name. Throws
    // std::out_of_range for a bad index.
    bool Rename(int index, const std::string &name);

    // The archive comment, stored byte for byte; empty for none. At most
    // 65535 bytes (Save throws otherwise).
    std::string Comment;

    // Writes the archive to PATH with the current names and comment. The
    // files are deflated once each, in parallel on the processors this
    // process may use, and streamed into a temporary file beside PATH that
    // replaces PATH only when all of it was written and synced. When it
    // fails, a file that was at PATH stays whole and no temporary file is
    // left. Throws std::runtime_error naming the file and the reason. The
    // writer stays usable.
    void Save(const std::string &path) const;

private:
    struct Entry
    {
        std::string name;
        std::string path;
        int64_t mtime;  // seconds since the epoch
        uint64_t size;  // when added
    };
    // The index of the entry named NAME (letter case ignored), or -1.
    int find(const std::string &name) const;
    // The file that the archive is written to.
    class Archive;
    // Writes the entries as an archive into ARCHIVE.
    void writeEntries(Archive &archive) const;

    std::vector<Entry> entries_;
};
