/*
 * Lists the entries of ZIP, CAB, ZOO, ARJ, ARC, RAR, TAR, ACE and LZH archives for FileListing
 * without unpacking anything. Each reader opens the archive through ArchiveFile and checks the
 * format's signature. It then walks from header to header using the sizes each header gives,
 * turning every entry into a TFInfo record through archiveEntry and passing it to AddItem. A walk
 * ends on a short read, a wrong tag, a zero length or, for ZOO and RAR, a step that would not move
 * on. Only the ZIP reader uses InnerPath and SubFolders; the others list everything they reach.
 */
#include "tools/archives.h"

#include "tools/archive_file.h"
#include "tools/fields.h"
#include "tools/file_names.h"
#include "tools/values.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_set>

namespace {

// attrEntry is set on every record, and attrFolder is the bit that archiveEntry tests to make a
// folder record.
constexpr std::int32_t attrEntry = 2048;
constexpr std::int32_t attrFolder = 16;
constexpr std::int32_t attrFolderEntry = attrEntry + attrFolder;

// The record of the entry FullName of the archive at ArchivePath: a folder
// when Attr has the folder bit, a file otherwise.
TFInfo archiveEntry(const std::string &archivePath, const std::string &fullName, std::int64_t size,
                    std::int32_t attr)
{
    // ClearFInfo runs first, so the fields not set here start from its cleared state.
    TFInfo r;
    ClearFInfo(r);
    r.Kind = (attr & attrFolder) ? fkFolder : fkFile;
    r.Attr = attr;
    r.Folder = archivePath;
    r.FullName = fullName;
    r.Size = size;
    return r;
}

// The text of a fixed-width field up to its first 0 byte.
std::string fieldText(const unsigned char *p, std::size_t width)
{
    // Without a 0 byte the whole width is taken, so a name that fills its field exactly keeps
    // every character.
    const void *end = std::memchr(p, 0, width);
    return std::string(reinterpret_cast<const char *>(p),
                       end ? static_cast<const unsigned char *>(end) - p : width);
}

// The run-time library's text-to-integer conversion: optional leading
// blanks, an optional sign and decimal digits, within the 32-bit range.
std::int32_t strToInt32(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t digits = i;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The loop stops once the value passes 2147483648, before the 64-bit value could overflow.
        // The digit that was consumed but not stepped past then fails the end test below.
        if (value > std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1)
            break;
    }
    // The text is rejected when it has no digits, has anything after them (trailing blanks
    // included), or is out of range for its sign. "-2147483648" passes because only the negative
    // side may reach 2147483648.
    if (i == digits || i != text.size() || (negative ? -value < std::numeric_limits<std::int32_t>::min()
                                                     : value > std::numeric_limits<std::int32_t>::max()))
        throw EConvertError("\"" + text + "\" is not a valid integer value");
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::string withoutTrailingSeparator(std::string s)
{
    // Only one trailing separator is removed, so "docs\" becomes "docs" and a doubled separator
    // leaves one behind.
    if (!s.empty() && (s.back() == '\\' || s.back() == '/'))
        s.pop_back();
    return s;
}

} // namespace

void FileListing::AddFilesInZIP(const std::string &ArchivePath, const std::string &InnerPath, bool SubFolders)
{
    ArchiveFile f(ArchivePath);
    if (!f.isOpen())
        return;
    constexpr std::uint32_t localHeader = 0x04034B50;
    // InnerPath is lowered and stripped once, then compared with each entry's folder.
    const std::string wanted = toAsciiLower(withoutTrailingSeparator(InnerPath));
    std::uint64_t pos = 0;
    unsigned char h[30];
    std::string name;
    // The walk stops at the first block that is cut short or does not start with localHeader.
    while (f.readExact(pos, h, sizeof h) && le32(h) == localHeader) {
        const std::uint16_t nameLength = le16(h + 26);
        const std::uint32_t packed = le32(h + 18);
        if (!f.readText(pos + 30, nameLength, name))
            break;
        ConvertUnixPathToDosPath(name);
        // A converted name that ends in a backslash is a folder, and the backslash is dropped from
        // the entry name.
        const bool folder = !name.empty() && name.back() == '\\';
        const std::string entry = folder ? name.substr(0, name.size() - 1) : name;
        bool selected = SubFolders;
        if (!selected) {
            // Without SubFolders, an entry is taken only when the text before its last backslash
            // equals InnerPath, ignoring ASCII case. For example, "Docs\a.txt" is taken for
            // InnerPath "docs\", and a name with no backslash matches an empty InnerPath.
            const std::size_t d = entry.rfind('\\');
            selected = toAsciiLower(d == std::string::npos ? std::string() : entry.substr(0, d)) == wanted;
        }
        if (selected) {
            const std::string fullName = AddFolder(ArchivePath, entry);
            TFInfo r = archiveEntry(ArchivePath, fullName, le32(h + 22), folder ? attrFolderEntry : attrEntry);
            r.Archive.Version = le16(h + 4);
            r.Archive.Flags = le16(h + 6);
            r.Archive.Method = le16(h + 8);
            r.Archive.CRC = static_cast<std::int32_t>(le32(h + 14));
            r.Archive.PackedSize = packed;
            AddItem(r, fullName);
        }
        // The next header follows the 30 fixed bytes, the name, the extra field (its length is at
        // offset 28) and the packed data. A name of 8, extra of 4 and packed size of 100 move pos
        // on by 142.
        pos += 30 + std::uint64_t(nameLength) + le16(h + 28) + packed;
    }
}

void FileListing::AddFilesInCAB(const std::string &ArchivePath, const std::string &, bool)
{
    ArchiveFile f(ArchivePath);
    unsigned char h[30];
    if (!f.isOpen() || !f.readExact(0, h, sizeof h) || le32(h) != 0x4643534D)
        return;
    // The walk starts at the offset held at 16 and reads the number of entries held at 28.
    std::uint64_t pos = le32(h + 16);
    const std::uint16_t count = le16(h + 28);
    std::string name;
    for (std::uint32_t i = 0; i < count; ++i) {
        unsigned char e[16];
        if (!f.readExact(pos, e, sizeof e) || !f.readTextUntil(pos + 16, 0, 0, name))
            break;
        ConvertUnixPathToDosPath(name);
        AddItem(archiveEntry(ArchivePath, name, le32(e), attrEntry), name);
        // Steps over the 16 fixed bytes, the name and its terminating 0, so a 5-byte name moves
        // pos on by 22.
        pos += 16 + name.size() + 1;
    }
}

void FileListing::AddFilesInZOO(const std::string &ArchivePath, const std::string &, bool)
{
    constexpr std::uint32_t tag = 0xFDC4A7DC;
    ArchiveFile f(ArchivePath);
    unsigned char h[28];
    if (!f.isOpen() || !f.readExact(0, h, sizeof h) || le32(h + 20) != tag)
        return;
    std::uint64_t pos = le32(h + 24);
    // The chain may lead back to an entry already read; that ends it.
    std::unordered_set<std::uint64_t> visited;
    std::string name;
    while (visited.insert(pos).second) {
        unsigned char e[38];
        // Every entry must repeat the tag, and its name ends at a 0 or 0x1F byte.
        if (!f.readExact(pos, e, sizeof e) || le32(e) != tag || !f.readTextUntil(pos + 38, 0x00, 0x1F, name))
            break;
        // Entries with empty names are not listed, but their chain is still followed.
        if (!name.empty()) {
            ConvertUnixPathToDosPath(name);
            AddItem(archiveEntry(ArchivePath, name, le32(e + 20), attrEntry), name);
        }
        // The next position is read from offset 6 of this entry rather than counted from sizes.
        pos = le32(e + 6);
    }
}

void FileListing::AddFilesInARJ(const std::string &ArchivePath, const std::string &, bool)
{
    constexpr std::uint16_t headerId = 0xEA60;
    ArchiveFile f(ArchivePath);
    unsigned char h[4];
    if (!f.isOpen() || !f.readExact(0, h, sizeof h) || le16(h) != headerId)
        return;
    // The walk begins past the first header: the size at offset 2 plus 10 bytes.
    std::uint64_t pos = std::uint64_t(le16(h + 2)) + 10;
    std::string name;
    for (;;) {
        unsigned char e[34];
        const std::size_t got = f.read(pos, e, sizeof e);
        if (got < 4 || le16(e) != headerId)
            break;
        const std::uint16_t basicSize = le16(e + 2);
        // A basic size of 0 ends the archive, and a block shorter than the 34 fixed bytes ends the
        // walk.
        if (basicSize == 0 || got < sizeof e)
            break;
        // The name follows the fixed part, whose length the header gives at
        // offset 4; archivers of version 3 and later write a longer fixed
        // part than the 30 bytes of the older ones.
        std::uint64_t nameOffset = (e[8] & 0x08) ? 38 : 34;
        // For example, e[4] = 30 gives 34, or 38 with flag 0x08, while e[4] = 40 gives 44 whatever
        // the flag.
        nameOffset = std::max<std::uint64_t>(nameOffset, 4 + std::uint64_t(e[4]));
        if (!f.readTextUntil(pos + nameOffset, 0, 0, name))
            break;
        // The file attribute field holds DOS attributes only when the
        // archive was made on a DOS-like host (MS-DOS, OS/2, Windows); other
        // hosts store their own file mode there, and the file type byte
        // (3: directory) tells a folder.
        const unsigned char host = e[7];
        const bool dosAttributes = host == 0 || host == 5 || host == 10 || host == 11;
        const unsigned char attrByte = dosAttributes ? e[30] : (e[10] == 3 ? attrFolder : 0);
        ConvertUnixPathToDosPath(name);
        TFInfo r = archiveEntry(ArchivePath, name, le32(e + 20), attrEntry + attrByte);
        r.Archive.PackedSize = le32(e + 16);
        AddItem(r, name);
        // The next header follows the basic header, 10 more bytes and the packed size at offset
        // 16.
        pos += std::uint64_t(basicSize) + 10 + le32(e + 16);
    }
}

void FileListing::AddFilesInARC(const std::string &ArchivePath, const std::string &, bool)
{
    ArchiveFile f(ArchivePath);
    unsigned char s[3];
    if (!f.isOpen())
        return;
    const std::size_t got = f.read(0, s, sizeof s);
    // The first byte must be 0x1A, and files whose next two bytes are HP or ST are refused.
    if (got < 1 || s[0] != 0x1A)
        return;
    if (got == 3 && ((s[1] == 'H' && s[2] == 'P') || (s[1] == 'S' && s[2] == 'T')))
        return;
    std::uint64_t pos = 0;
    std::string name;
    for (;;) {
        unsigned char e[29];
        const std::size_t n = f.read(pos, e, sizeof e);
        // A second byte of 0 ends the archive, and so does a record shorter than 29 bytes.
        if (n < 2 || e[0] != 0x1A || e[1] == 0 || n < sizeof e)
            break;
        name = fieldText(e + 2, 13);
        ConvertUnixPathToDosPath(name);
        AddItem(archiveEntry(ArchivePath, name, le32(e + 25), attrEntry), name);
        // The packed size at offset 15 is added to the 29 record bytes to reach the next record.
        pos += sizeof e + std::uint64_t(le32(e + 15));
    }
}

void FileListing::AddFilesInRAR(const std::string &ArchivePath, const std::string &, bool)
{
    static const unsigned char signature[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
    ArchiveFile f(ArchivePath);
    unsigned char s[7];
    if (!f.isOpen() || !f.readExact(0, s, sizeof s) || std::memcmp(s, signature, sizeof s) != 0)
        return;
    std::uint64_t pos = 7;
    std::string name;
    for (;;) {
        unsigned char b[32];
        const std::size_t n = f.read(pos, b, sizeof b);
        // Every block needs 7 bytes, for its type at offset 2, its flags at 3 and its header size
        // at 5.
        if (n < 7)
            break;
        const unsigned char type = b[2];
        const std::uint16_t headerSize = le16(b + 5);
        std::uint64_t next;
        // Type 0x74 blocks are entries, and their packed size at offset 7 is skipped along with
        // the header. Flags with all of 0xE0 set mark a folder.
        if (type == 0x74) {
            if (n < 32)
                break;
            const std::uint16_t flags = le16(b + 3);
            const std::uint32_t packed = le32(b + 7);
            const std::uint16_t nameSize = le16(b + 26);
            // A zero-length name adds no entry, but the block is still stepped over.
            if (nameSize != 0) {
                if (!f.readText(pos + 32, nameSize, name))
                    break;
                ConvertUnixPathToDosPath(name);
                const bool folder = (flags & 0xE0) == 0xE0;
                AddItem(archiveEntry(ArchivePath, name, le32(b + 11), folder ? attrFolderEntry : attrEntry), name);
            }
            next = pos + headerSize + packed;
        } else if (type == 0x77) {
            if (n < 11)
                break;
            next = pos + headerSize + le32(b + 7);
        } else {
            next = pos + headerSize;
        }
        // A block of header size 0 would be read again and again.
        if (next <= pos)
            break;
        pos = next;
    }
}

void FileListing::AddFilesInTAR(const std::string &ArchivePath, const std::string &, bool)
{
    static const char gnuMagic[8] = {'u', 's', 't', 'a', 'r', ' ', ' ', '\0'};
    ArchiveFile f(ArchivePath);
    if (!f.isOpen())
        return;
    std::uint64_t pos = 0;
    unsigned char h[512];
    std::string name;
    // Each header is 512 bytes, and any magic at offset 257 other than gnuMagic ends the walk.
    while (f.readExact(pos, h, sizeof h) && std::memcmp(h + 257, gnuMagic, sizeof gnuMagic) == 0) {
        // The octal digits are read as a decimal number first; NumToDec then
        // gives the number they mean in base 8.
        const std::int32_t size = NumToDec(strToInt32(fieldText(h + 124, 11)), 8);
        // So a size field of "00000001750" reads as 1750 and becomes 1000 bytes.
        name = fieldText(h, 100);
        ConvertUnixPathToDosPath(name);
        // Type flag '5' at offset 156 marks a folder.
        AddItem(archiveEntry(ArchivePath, name, size, h[156] == '5' ? attrFolderEntry : attrEntry), name);
        // skipZeros steps over the zero padding after the data to reach the next header. When only
        // zeros remain it fails, and the walk ends.
        if (!f.skipZeros(pos + sizeof h + std::uint64_t(size), pos))
            break;
    }
}

void FileListing::AddFilesInACE(const std::string &ArchivePath, const std::string &, bool)
{
    ArchiveFile f(ArchivePath);
    unsigned char h[14];
    if (!f.isOpen() || !f.readExact(0, h, sizeof h) || std::memcmp(h + 7, "**ACE**", 7) != 0)
        return;
    // Listing starts past the first header: the size at offset 2 plus 4 bytes.
    std::uint64_t pos = std::uint64_t(le16(h + 2)) + 4;
    std::string name;
    for (;;) {
        unsigned char b[35];
        if (!f.readExact(pos, b, sizeof b))
            break;
        const std::uint16_t nameSize = le16(b + 33);
        if (nameSize == 0xFFFF)
            break;
        // Taken as a signed count, sizes from $8000 up give an empty name.
        const std::int16_t count = static_cast<std::int16_t>(nameSize);
        if (!f.readText(pos + 35, count > 0 ? static_cast<std::size_t>(count) : 0, name))
            break;
        // The attribute at offset 19 is added to attrEntry, so its folder bit makes a folder
        // record.
        const std::uint16_t attr = le16(b + 19);
        ConvertUnixPathToDosPath(name);
        AddItem(archiveEntry(ArchivePath, name, le32(b + 11), attrEntry + attr), name);
        // The next block follows 4 bytes, the header size at offset 2 and the packed size at
        // offset 7.
        pos += 4 + std::uint64_t(le16(b + 2)) + le32(b + 7);
    }
}

void FileListing::AddFilesInLZH(const std::string &ArchivePath, const std::string &, bool)
{
    ArchiveFile f(ArchivePath);
    if (!f.isOpen())
        return;
    std::uint64_t pos = 0;
    std::string name;
    for (;;) {
        unsigned char b[22];
        const std::size_t n = f.read(pos, b, sizeof b);
        if (n < 1 || b[0] == 0 || n < sizeof b)
            break;
        // The method text at offset 2 must start with "-lz" or "-lh".
        if (b[2] != '-' || b[3] != 'l' || (b[4] != 'z' && b[4] != 'h'))
            break;
        // Level 2 and later headers lay out their fields otherwise; read as
        // level 0 or 1 they would give garbage names.
        if (b[20] > 1)
            break;
        const unsigned char nameLength = b[21];
        if (nameLength == 0 || !f.readText(pos + 22, nameLength, name))
            break;
        ConvertUnixPathToDosPath(name);
        AddItem(archiveEntry(ArchivePath, name, le32(b + 11), attrEntry), name);
        // The next header follows b[0] header bytes, the packed size at offset 7 and 2 more bytes,
        // so b[0] = 30 and a packed size of 500 give 532.
        pos += std::uint64_t(b[0]) + le32(b + 7) + 2;
    }
}
