#include "platform/zip_writer.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <string_view>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#endif
#include <zip.h>
#include <zlib.h>

#include "tools/file_io.h"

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

std::runtime_error fileError(const std::string &what, const std::string &path, const std::string &reason)
{
    return std::runtime_error(what + " \"" + path + "\": " + reason);
}

// Opens PATH for reading; it must be a regular file. Never waits on a FIFO.
// Returns the descriptor and its status, or throws.
int openRegular(const std::string &path, struct stat &st)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw fileError("Unable to open file", path, std::strerror(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        const bool folder = S_ISDIR(st.st_mode);
        ::close(fd);
        throw fileError("Unable to open file", path,
                        folder ? "it is a folder" : S_ISREG(st.st_mode) ? std::strerror(error) : "it is not a regular file");
    }
    return fd;
}

struct FdCloser
{
    int fd;
    ~FdCloser()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads up to SIZE bytes; 0 at the end of the file, -1 with errno set.
ssize_t readSome(int fd, char *data, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, data, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// How many threads may run at once: the processors this process may use.
unsigned usableProcessors()
{
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return unsigned(CPU_COUNT(&set));
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

// The end-of-central-directory record of an archive without entries, which
// libzip does not write.
const std::string kEmptyArchive("PK\x05\x06\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22);

constexpr size_t kBlock = 128 * 1024;
constexpr size_t kRead = 64 * 1024;

// A piece of deflated data, mapped from the system directly: freed, it goes
// back at once instead of staying with the allocator of the thread that
// made it, so the memory held follows the data still to be written.
class Block
{
public:
    explicit Block(size_t capacity) : capacity_(capacity)
    {
        void *memory = ::mmap(nullptr, capacity, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            throw std::bad_alloc();
        data_ = static_cast<char *>(memory);
    }
    ~Block()
    {
        if (data_)
            ::munmap(data_, capacity_);
    }
    Block(Block &&other) noexcept
        : data_(std::exchange(other.data_, nullptr)), capacity_(other.capacity_), size_(other.size_)
    {
    }
    Block &operator=(Block &&) = delete;

    char *data() { return data_; }
    size_t capacity() const { return capacity_; }
    size_t size() const { return size_; }
    void setSize(size_t size) { size_ = size; }

private:
    char *data_;
    size_t capacity_;
    size_t size_ = 0;
};

// One file deflated the way libzip deflates at level 9 (raw deflate, 15-bit
// window, memory level 9), so that the choice between deflated and stored
// rests on the size the archive really holds.
struct Deflated
{
    std::string path;
    uint64_t cost = 0;  // bytes of memory the result may take
    // Set by the worker once done.
    bool done = false;
    std::string error;
    bool deflate = false;
    uint64_t size = 0;
    uint64_t compSize = 0;
    uint32_t crc = 0;
    std::vector<Block> blocks;  // the deflated bytes
};

// Deflates files on worker threads in the order given, while the archive
// takes the results in the same order. The results not yet taken hold at
// most BUDGET bytes, or one file when that alone is larger.
class ParallelDeflate
{
public:
    ParallelDeflate(std::vector<Deflated> jobs, uint64_t budget) : jobs_(std::move(jobs)), budget_(budget)
    {
        const size_t threads = std::min<size_t>(usableProcessors(), jobs_.size());
        for (size_t i = 0; i < threads; ++i) {
            try {
                threads_.emplace_back([this] { work(); });
            } catch (const std::system_error &) {
                // Fewer threads do the same work; none cannot.
                if (threads_.empty())
                    throw;
                break;
            }
        }
    }
    ~ParallelDeflate()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread &t : threads_)
            t.join();
    }
    ParallelDeflate(const ParallelDeflate &) = delete;
    ParallelDeflate &operator=(const ParallelDeflate &) = delete;

    // Job I once its worker is done with it.
    Deflated &wait(size_t i)
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return jobs_[i].done; });
        return jobs_[i];
    }
    // Frees the deflated bytes of job I (its sizes and CRC stay).
    void release(size_t i)
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_[i].blocks.clear();
            held_ -= jobs_[i].cost;
            jobs_[i].cost = 0;
        }
        changed_.notify_all();
    }
    // The first error of a worker, or "".
    std::string error()
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const Deflated &job : jobs_)
            if (!job.error.empty())
                return job.error;
        return {};
    }

private:
    void work()
    {
        std::unique_ptr<char[]> buffer(new char[kRead]);
        for (;;) {
            size_t i;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                // Jobs start in order, so a job waiting for the archive has
                // always started: nothing else holds memory then.
                changed_.wait(lock, [&] {
                    return stop_ || next_ == jobs_.size() || held_ == 0 || held_ + jobs_[next_].cost <= budget_;
                });
                if (stop_ || next_ == jobs_.size())
                    return;
                i = next_++;
                held_ += jobs_[i].cost;
            }
            Deflated &job = jobs_[i];
            std::string error;
            try {
                deflateFile(job, buffer.get());
            } catch (const std::exception &e) {
                error = e.what();
                job.deflate = false;
                job.blocks.clear();
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                job.error = error;
                job.done = true;
                if (!job.deflate) {
                    held_ -= job.cost;
                    job.cost = 0;
                }
            }
            changed_.notify_all();
        }
    }

    void deflateFile(Deflated &job, char *buffer)
    {
        struct stat st{};
        FdCloser file{openRegular(job.path, st)};
        job.size = uint64_t(st.st_size);
        z_stream z{};
        if (deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("Unable to start the deflate compressor");
        struct Ender
        {
            z_stream &z;
            ~Ender() { deflateEnd(&z); }
        } ender{z};
        uLong crc = crc32(0, nullptr, 0);
        uint64_t read = 0;
        bool end = false;
        for (;;) {
            if (z.avail_in == 0 && !end) {
                const ssize_t n = readSome(file.fd, buffer, kRead);
                if (n < 0)
                    throw fileError("Unable to read file", job.path, std::strerror(errno));
                end = n == 0;
                crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer), uInt(n));
                read += uint64_t(n);
                z.next_in = reinterpret_cast<Bytef *>(buffer);
                z.avail_in = uInt(n);
            }
            if (z.avail_out == 0) {
                if (!job.blocks.empty())
                    job.blocks.back().setSize(job.blocks.back().capacity());
                job.blocks.emplace_back(std::min<uint64_t>(kBlock, job.size + 64));
                z.next_out = reinterpret_cast<Bytef *>(job.blocks.back().data());
                z.avail_out = uInt(job.blocks.back().capacity());
            }
            const int status = deflate(&z, end ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_END)
                break;
            if (status != Z_OK && status != Z_BUF_ERROR)
                throw std::runtime_error("Unable to deflate \"" + job.path + "\"");
            // Deflating cannot shrink this file: it is stored, read again
            // when the archive takes it.
            if (z.total_out >= job.size) {
                job.blocks.clear();
                return;
            }
        }
        if (read != job.size)
            throw fileError("Unable to read file", job.path, "it changed while it was read");
        job.deflate = z.total_out < job.size;
        if (!job.deflate) {
            job.blocks.clear();
            return;
        }
        job.blocks.back().setSize(job.blocks.back().capacity() - z.avail_out);
        job.compSize = z.total_out;
        job.crc = uint32_t(crc);
    }

    std::vector<Deflated> jobs_;
    const uint64_t budget_;
    std::mutex mutex_;
    std::condition_variable changed_;
    size_t next_ = 0;
    uint64_t held_ = 0;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

// What a data source of ours keeps for libzip: the error that a failed
// command leaves, for ZIP_SOURCE_ERROR.
struct SourceError
{
    zip_error_t error;

    SourceError() { zip_error_init(&error); }
    ~SourceError() { zip_error_fini(&error); }
    SourceError(const SourceError &) = delete;
    SourceError &operator=(const SourceError &) = delete;

    zip_int64_t failed(int zipError, int systemError)
    {
        zip_error_set(&error, zipError, systemError);
        return -1;
    }
};

// libzip's callback for a source whose state is a T.
template <class T> zip_int64_t callSource(void *state, void *data, zip_uint64_t length, zip_source_cmd_t cmd)
{
    return static_cast<T *>(state)->command(data, length, cmd);
}

// The data of one entry as libzip reads it: the deflated bytes, which libzip
// copies as they are because the stat gives the method, sizes and CRC, or
// the file itself when it is stored.
struct EntrySource : SourceError
{
    EntrySource(ParallelDeflate *pool, size_t index, zip_t *za) : pool(pool), index(index), za(za) {}

    ParallelDeflate *pool;
    size_t index;
    zip_t *za;
    Deflated *job = nullptr;
    size_t block = 0, offset = 0;
    bool opened = false;
    int fd = -1;
    uint64_t read = 0;

    zip_int64_t command(void *data, zip_uint64_t length, zip_source_cmd_t cmd)
    {
        switch (cmd) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_GET_FILE_ATTRIBUTES);
        case ZIP_SOURCE_STAT: {
            if (!job) {
                job = &pool->wait(index);
                if (!job->error.empty())
                    return failed(ZIP_ER_READ, 0);
                // The method is known only now that the file is deflated;
                // libzip reads it from the entry after this stat, and would
                // deflate a stored entry again unless told.
                if (!job->deflate && zip_set_file_compression(za, index, ZIP_CM_STORE, 0) < 0)
                    return failed(ZIP_ER_INTERNAL, 0);
            }
            auto *st = static_cast<zip_stat_t *>(data);
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD;
            st->size = job->size;
            st->comp_method = job->deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
            if (job->deflate) {
                st->valid |= ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC;
                st->comp_size = job->compSize;
                st->crc = job->crc;
            }
            return sizeof *st;
        }
        case ZIP_SOURCE_GET_FILE_ATTRIBUTES:
            if (job && job->deflate) {
                // What libzip's own deflate at level 9 declares: maximum compression.
                auto *attributes = static_cast<zip_file_attributes_t *>(data);
                attributes->valid |= ZIP_FILE_ATTRIBUTES_GENERAL_PURPOSE_BIT_FLAGS;
                attributes->general_purpose_bit_flags = 0x0002;
                attributes->general_purpose_bit_mask = 0x0006;
            }
            return 0;
        case ZIP_SOURCE_OPEN:
            // The deflated bytes are given back as they are read: once only.
            if (!job || (job->deflate && opened))
                return failed(ZIP_ER_INTERNAL, 0);
            opened = true;
            block = offset = 0;
            read = 0;
            if (!job->deflate) {
                fd = ::open(job->path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
                if (fd < 0)
                    return failed(ZIP_ER_OPEN, errno);
            }
            return 0;
        case ZIP_SOURCE_READ:
            return job->deflate ? readDeflated(static_cast<char *>(data), length)
                                : readStored(static_cast<char *>(data), length);
        case ZIP_SOURCE_CLOSE:
            if (fd >= 0)
                ::close(fd);
            fd = -1;
            pool->release(index);
            return 0;
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error, data, length);
        case ZIP_SOURCE_FREE:
            if (fd >= 0)
                ::close(fd);
            delete this;
            return 0;
        default:
            return failed(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    zip_int64_t readDeflated(char *data, zip_uint64_t length)
    {
        zip_uint64_t done = 0;
        while (done < length && block < job->blocks.size()) {
            Block &bytes = job->blocks[block];
            const size_t n = std::min<size_t>(length - done, bytes.size() - offset);
            std::memcpy(data + done, bytes.data() + offset, n);
            done += n;
            offset += n;
            if (offset == bytes.size()) {
                // Taken: give the memory back as the archive streams.
                const Block taken(std::move(bytes));
                ++block;
                offset = 0;
            }
        }
        return zip_int64_t(done);
    }

    zip_int64_t readStored(char *data, zip_uint64_t length)
    {
        const ssize_t n = readSome(fd, data, std::min<zip_uint64_t>(length, job->size - read));
        if (n < 0)
            return failed(ZIP_ER_READ, errno);
        read += uint64_t(n);
        if (n == 0 && read != job->size)
            return failed(ZIP_ER_READ, EIO);
        return n;
    }
};

} // namespace

// The temporary file of a TAtomicFile, which libzip writes through a source
// of ours: every write, seek and the close checked, no file of libzip's own.
// Errors name PATH, the file that it stands in for.
class TZipWriter::Archive : SourceError
{
public:
    Archive(const std::string &temp, const std::string &path) : path_(path)
    {
        fd_ = ::open(temp.c_str(), O_RDWR | O_CLOEXEC);
        if (fd_ < 0)
            fail(errno);
    }
    ~Archive()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    const std::string &path() const { return path_; }

    void write(std::string_view data, off_t at)
    {
        while (!data.empty()) {
            const ssize_t n = ::pwrite(fd_, data.data(), data.size(), at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                fail(n < 0 ? errno : EIO);
            data.remove_prefix(size_t(n));
            at += n;
        }
    }
    // Sets COMMENT in the end-of-central-directory record that ends the
    // archive, which has none: libzip refuses comments that are not UTF-8,
    // and the comment is stored byte for byte.
    void setComment(const std::string &comment)
    {
        struct stat st{};
        if (::fstat(fd_, &st) != 0)
            fail(errno);
        const off_t end = st.st_size;
        char record[22];
        if (end < 22 || ::pread(fd_, record, 22, end - 22) != 22 || std::memcmp(record, "PK\x05\x06", 4) != 0 ||
            record[20] != 0 || record[21] != 0)
            throw fileError("Unable to create file", path_, "the archive does not end as expected");
        const char length[2] = {char(comment.size() & 0xFF), char(comment.size() >> 8)};
        write(std::string_view(length, 2), end - 2);
        write(comment, end);
    }
    // Closes the file; close() reports write errors that a file system
    // defers until then.
    void close()
    {
        if (::close(std::exchange(fd_, -1)) != 0)
            fail(errno);
    }

    // The file as libzip's data source: an empty archive to start from, then
    // written and rewritten in place.
    zip_int64_t command(void *data, zip_uint64_t length, zip_source_cmd_t cmd)
    {
        switch (cmd) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_WRITABLE;
        case ZIP_SOURCE_STAT: {
            auto *st = static_cast<zip_stat_t *>(data);
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE;
            st->size = 0;
            return sizeof *st;
        }
        // Nothing is read: the archive starts empty. Committing is left to
        // the TAtomicFile, and so is removing the file when a write failed.
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_READ:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_SEEK:
        case ZIP_SOURCE_TELL:
        case ZIP_SOURCE_COMMIT_WRITE:
        case ZIP_SOURCE_ROLLBACK_WRITE:
        case ZIP_SOURCE_REMOVE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_BEGIN_WRITE:
            return ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0 ? 0 : failed(ZIP_ER_WRITE, errno);
        case ZIP_SOURCE_WRITE: {
            const char *bytes = static_cast<const char *>(data);
            zip_uint64_t done = 0;
            while (done < length) {
                const ssize_t n = ::write(fd_, bytes + done, length - done);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return failed(ZIP_ER_WRITE, n < 0 ? errno : EIO);
                done += zip_uint64_t(n);
            }
            return zip_int64_t(done);
        }
        case ZIP_SOURCE_SEEK_WRITE: {
            const auto *args = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &error);
            if (!args)
                return -1;
            return ::lseek(fd_, off_t(args->offset), args->whence) < 0 ? failed(ZIP_ER_SEEK, errno) : 0;
        }
        case ZIP_SOURCE_TELL_WRITE: {
            const off_t at = ::lseek(fd_, 0, SEEK_CUR);
            return at < 0 ? failed(ZIP_ER_TELL, errno) : zip_int64_t(at);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&error, data, length);
        default:
            return failed(ZIP_ER_OPNOTSUPP, 0);
        }
    }

private:
    [[noreturn]] void fail(int error) { throw fileError("Unable to create file", path_, std::strerror(error)); }

    std::string path_;
    int fd_ = -1;
};

int TZipWriter::find(const std::string &name) const
{
    for (int i = 0; i < Count(); ++i)
        if (sameName(entries_[i].name, name))
            return i;
    return -1;
}

bool TZipWriter::AddFile(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (find(name) >= 0)
        return false;
    struct stat st{};
    FdCloser file{openRegular(path, st)};
    entries_.push_back({name, path, int64_t(st.st_mtime), uint64_t(st.st_size)});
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

void TZipWriter::writeEntries(Archive &archive) const
{
    std::vector<Deflated> jobs(entries_.size());
    uint64_t largest = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        jobs[i].path = entries_[i].path;
        jobs[i].cost = entries_[i].size;
        largest = std::max(largest, entries_[i].size);
    }
    // Room for the largest file twice over, and for several small ones:
    // enough to keep a few processors busy while memory stays bounded by
    // the files, not by their number.
    ParallelDeflate pool(std::move(jobs), 2 * largest + (2u << 20));

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *target = zip_source_function_create(callSource<Archive>, &archive, &error);
    zip_t *za = target ? zip_open_from_source(target, ZIP_TRUNCATE, &error) : nullptr;
    if (!za) {
        if (target)
            zip_source_free(target);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw fileError("Unable to create file", archive.path(), reason);
    }
    zip_error_fini(&error);
    // A file that could not be read is named by its own error; anything
    // else failed in writing the archive.
    const auto failed = [&] {
        std::string message = pool.error();
        if (message.empty())
            message = fileError("Unable to create file", archive.path(), zip_strerror(za)).what();
        zip_discard(za);
        return std::runtime_error(message);
    };
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry &e = entries_[i];
        auto *state = new EntrySource(&pool, i, za);
        zip_source_t *data = zip_source_function(za, callSource<EntrySource>, state);
        if (!data) {
            delete state;
            throw failed();
        }
        const zip_int64_t index = zip_file_add(za, e.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            throw failed();
        }
        const auto at = static_cast<zip_uint64_t>(index);
        if (zip_file_set_mtime(za, at, static_cast<time_t>(e.mtime), 0) < 0 ||
            zip_file_set_external_attributes(za, at, 0, ZIP_OPSYS_UNIX, 0100644u << 16) < 0)
            throw failed();
    }
    if (zip_close(za) < 0)
        throw failed();
}

void TZipWriter::Save(const std::string &path) const
{
    if (Comment.size() > 0xFFFF)
        throw std::runtime_error("The archive comment is longer than 65535 bytes");
    TAtomicFile file(path);
    Archive archive(file.TempName(), path);
    if (entries_.empty())
        archive.write(kEmptyArchive, 0);
    else
        writeEntries(archive);
    if (!Comment.empty())
        archive.setComment(Comment);
    archive.close();
    file.Commit();
}
