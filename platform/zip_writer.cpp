#include "platform/zip_writer.h"
#include "tools/qt_text.h"

#include <memory>
#include <stdexcept>

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <zip.h>
#include <zlib.h>

namespace {


bool sameName(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// The size DATA takes deflated the way libzip deflates at level 9 (raw
// deflate, 15-bit window, memory level 9), so that the choice between
// deflate and stored is made on the size the archive would really hold.
uint64_t deflatedSize(const std::string &data)
{
    z_stream z{};
    if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("Unable to start the deflate compressor");
    unsigned char out[64 * 1024];
    z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    int status;
    do {
        z.next_out = out;
        z.avail_out = sizeof out;
        status = deflate(&z, Z_FINISH);
    } while (status == Z_OK);
    const uint64_t size = z.total_out;
    deflateEnd(&z);
    if (status != Z_STREAM_END)
        throw std::runtime_error("Unable to deflate");
    return size;
}

// The end-of-central-directory record of an archive without entries, which
// libzip does not write.
const std::string kEmptyArchive("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);

// ARCHIVE, which ends with an end-of-central-directory record without a
// comment, with COMMENT set there. libzip refuses comments that are not
// UTF-8; this stores any bytes as they are.
std::string withComment(std::string archive, const std::string &comment)
{
    archive[archive.size() - 2] = char(comment.size() & 0xFF);
    archive[archive.size() - 1] = char(comment.size() >> 8);
    return archive + comment;
}

struct ArchiveCloser
{
    void operator()(zip_t *za) const { zip_discard(za); }
};

struct SourceFreer
{
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};

[[noreturn]] void fail(zip_t *za)
{
    throw std::runtime_error(std::string("Unable to write the archive: ") + zip_strerror(za));
}

} // namespace

int TZipWriter::find(const std::string &name) const
{
    for (int i = 0; i < Count(); ++i)
        if (sameName(entries_[i].name, name))
            return i;
    return -1;
}

bool TZipWriter::AddFile(const std::string &path)
{
    const QFileInfo info(qs(path));
    const std::string name = info.fileName().toStdString();
    if (find(name) >= 0)
        return false;
    QFile file(qs(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Unable to open file \"" + path + "\"");
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error("Unable to open file \"" + path + "\"");
    Entry entry{name, bytes.toStdString(), info.lastModified().toSecsSinceEpoch(), false};
    entry.deflate = deflatedSize(entry.data) < entry.data.size();
    entries_.push_back(std::move(entry));
    return true;
}

const std::string &TZipWriter::EntryName(int index) const { return entries_.at(index).name; }

bool TZipWriter::Rename(int index, const std::string &name)
{
    Entry &entry = entries_.at(index);
    const int other = find(name);
    if (other >= 0 && other != index)
        return false;
    entry.name = name;
    return true;
}

std::string TZipWriter::archiveBytes() const
{
    if (Comment.size() > 0xFFFF)
        throw std::runtime_error("The archive comment is longer than 65535 bytes");
    if (entries_.empty())
        return withComment(kEmptyArchive, Comment);

    zip_error_t error;
    zip_error_init(&error);
    std::unique_ptr<zip_source_t, SourceFreer> buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer)
        throw std::runtime_error(std::string("Unable to write the archive: ") + zip_error_strerror(&error));
    std::unique_ptr<zip_t, ArchiveCloser> za(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!za) {
        const std::string message = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw std::runtime_error("Unable to write the archive: " + message);
    }
    // The archive now owns the buffer; keep it alive past zip_close to read
    // the result.
    zip_source_keep(buffer.get());

    for (const Entry &e : entries_) {
        zip_source_t *data = zip_source_buffer(za.get(), e.data.data(), e.data.size(), 0);
        if (!data)
            fail(za.get());
        const zip_int64_t index = zip_file_add(za.get(), e.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            fail(za.get());
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_set_file_compression(za.get(), at, e.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, e.deflate ? 9 : 0) < 0 ||
            zip_file_set_mtime(za.get(), at, static_cast<time_t>(e.mtime), 0) < 0 ||
            zip_file_set_external_attributes(za.get(), at, 0, ZIP_OPSYS_UNIX, 0100644u << 16) < 0)
            fail(za.get());
    }
    if (zip_close(za.get()) < 0)
        fail(za.get());
    za.release();

    zip_stat_t stat;
    if (zip_source_stat(buffer.get(), &stat) < 0 || zip_source_open(buffer.get()) < 0)
        throw std::runtime_error("Unable to write the archive");
    std::string bytes(static_cast<size_t>(stat.size), '\0');
    const zip_int64_t read = zip_source_read(buffer.get(), bytes.data(), stat.size);
    zip_source_close(buffer.get());
    if (read != static_cast<zip_int64_t>(stat.size) || bytes.size() < kEmptyArchive.size())
        throw std::runtime_error("Unable to write the archive");
    return withComment(std::move(bytes), Comment);
}

void TZipWriter::Save(const std::string &path) const
{
    const std::string bytes = archiveBytes();
    QSaveFile file(qs(path));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
        !file.commit())
        throw std::runtime_error("Unable to create file \"" + path + "\"");
}
