#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reading access to an archive file by position, for the directory
// readers: opened for reading only (not locking out others), a regular file
// only, read through a small window so that the many short header reads
// cost few system calls. Reads past the end come back short.
class ArchiveFile
{
public:
    explicit ArchiveFile(const std::string &path);
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile &) = delete;
    ArchiveFile &operator=(const ArchiveFile &) = delete;

    bool isOpen() const { return fd_ >= 0; }

    // Copies up to Count bytes from Pos on; returns how many there were.
    std::size_t read(std::uint64_t pos, void *out, std::size_t count);
    bool readExact(std::uint64_t pos, void *out, std::size_t count) { return read(pos, out, count) == count; }
    // Count bytes from Pos on as a text; False when the file ends first.
    bool readText(std::uint64_t pos, std::size_t count, std::string &out);
    // The bytes from Pos on up to the first byte equal to Stop1 or Stop2
    // (not included); False when the file ends first.
    bool readTextUntil(std::uint64_t pos, unsigned char stop1, unsigned char stop2, std::string &out);
    // The position of the first byte from Pos on that is not 0; False when
    // the file ends first.
    bool skipZeros(std::uint64_t pos, std::uint64_t &found);

private:
    // Makes the window start at Pos; returns the bytes it holds.
    std::size_t fill(std::uint64_t pos);

    int fd_ = -1;
    std::vector<unsigned char> window_;
    std::uint64_t windowPos_ = 0;
    std::size_t windowLen_ = 0;
};

// Little-endian fields.
inline std::uint16_t le16(const unsigned char *p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t le32(const unsigned char *p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
           | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
