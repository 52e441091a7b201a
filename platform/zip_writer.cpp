#include "platform/zip_writer.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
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

constexpr size_t kBlock = 256 * 1024;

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
    std::vector<std::string> blocks;  // the deflated bytes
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
        for (size_t i = 0; i < threads; ++i)
            threads_.emplace_back([this] { work(); });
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
            jobs_[i].blocks = {};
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
        std::unique_ptr<char[]> buffer(new char[kBlock]);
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
                job.blocks = {};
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
                const ssize_t n = readSome(file.fd, buffer, kBlock);
                if (n < 0)
                    throw fileError("Unable to read file", job.path, std::strerror(errno));
                end = n == 0;
                crc = crc32(crc, reinterpret_cast<const Bytef *>(buffer), uInt(n));
                read += uint64_t(n);
                z.next_in = reinterpret_cast<Bytef *>(buffer);
                z.avail_in = uInt(n);
            }
            if (z.avail_out == 0) {
                job.blocks.emplace_back(std::min<uint64_t>(kBlock, job.size + 64), '\0');
                z.next_out = reinterpret_cast<Bytef *>(job.blocks.back().data());
                z.avail_out = uInt(job.blocks.back().size());
            }
            const int status = deflate(&z, end ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_END)
                break;
            if (status != Z_OK && status != Z_BUF_ERROR)
                throw std::runtime_error("Unable to deflate \"" + job.path + "\"");
            // Deflating cannot shrink this file: it is stored, read again
            // when the archive takes it.
            if (z.total_out >= job.size) {
                job.blocks = {};
                return;
            }
        }
        if (read != job.size)
            throw fileError("Unable to read file", job.path, "it changed while it was read");
        job.deflate = z.total_out < job.size;
        if (!job.deflate) {
            job.blocks = {};
            return;
        }
        job.blocks.back().resize(job.blocks.back().size() - z.avail_out);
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

// The data of one entry as libzip reads it: the deflated bytes, which libzip
// copies as they are because the stat gives the method, sizes and CRC, or
// the file itself when it is stored.
struct EntrySource
{
    ParallelDeflate *pool;
    size_t index;
    zip_t *za;
    zip_error_t error;
    Deflated *job = nullptr;
    size_t block = 0, offset = 0;
    int fd = -1;
    uint64_t read = 0;

    zip_int64_t fail(int zipError, int systemError)
    {
        zip_error_set(&error, zipError, systemError);
        return -1;
    }

    zip_int64_t command(void *data, zip_uint64_t length, zip_source_cmd_t cmd)
    {
        switch (cmd) {
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE | ZIP_SOURCE_MAKE_COMMAND_BITMASK(ZIP_SOURCE_GET_FILE_ATTRIBUTES);
        case ZIP_SOURCE_STAT: {
            if (!job) {
                job = &pool->wait(index);
                if (!job->error.empty())
                    return fail(ZIP_ER_READ, 0);
                // The method is known only now that the file is deflated;
                // libzip reads it from the entry after this stat, and would
                // deflate a stored entry again unless told.
                if (!job->deflate && zip_set_file_compression(za, index, ZIP_CM_STORE, 0) < 0)
                    return fail(ZIP_ER_INTERNAL, 0);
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
            if (!job)
                return fail(ZIP_ER_INTERNAL, 0);
            block = offset = 0;
            read = 0;
            if (!job->deflate) {
                fd = ::open(job->path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
                if (fd < 0)
                    return fail(ZIP_ER_OPEN, errno);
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
            zip_error_fini(&error);
            delete this;
            return 0;
        default:
            return fail(ZIP_ER_OPNOTSUPP, 0);
        }
    }

    zip_int64_t readDeflated(char *data, zip_uint64_t length)
    {
        zip_uint64_t done = 0;
        while (done < length && block < job->blocks.size()) {
            std::string &bytes = job->blocks[block];
            const size_t n = std::min<size_t>(length - done, bytes.size() - offset);
            std::memcpy(data + done, bytes.data() + offset, n);
            done += n;
            offset += n;
            if (offset == bytes.size()) {
                // Taken: give the memory back as the archive streams.
                std::string().swap(bytes);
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
            return fail(ZIP_ER_READ, errno);
        read += uint64_t(n);
        if (n == 0 && read != job->size)
            return fail(ZIP_ER_READ, EIO);
        return n;
    }
};

zip_int64_t entrySource(void *state, void *data, zip_uint64_t length, zip_source_cmd_t cmd)
{
    return static_cast<EntrySource *>(state)->command(data, length, cmd);
}

// Sets COMMENT in the end-of-central-directory record that ends the archive
// at FILE, which libzip wrote without one: libzip refuses comments that are
// not UTF-8, and the comment is stored byte for byte.
void setComment(const std::string &file, const std::string &path, const std::string &comment)
{
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throw fileError("Unable to create file", path, std::strerror(errno));
    struct stat st{};
    char end[22];
    bool ok = ::fstat(fd, &st) == 0 && st.st_size >= 22 && ::pread(fd, end, 22, st.st_size - 22) == 22;
    if (ok && (std::memcmp(end, "PK\x05\x06", 4) != 0 || end[20] != 0 || end[21] != 0)) {
        ::close(fd);
        throw fileError("Unable to create file", path, "the archive does not end as expected");
    }
    const char size[2] = {char(comment.size() & 0xFF), char(comment.size() >> 8)};
    ok = ok && ::pwrite(fd, size, 2, st.st_size - 2) == 2 &&
         ::pwrite(fd, comment.data(), comment.size(), st.st_size) == ssize_t(comment.size());
    const int error = errno;
    if (::close(fd) != 0 && ok)
        throw fileError("Unable to create file", path, std::strerror(errno));
    if (!ok)
        throw fileError("Unable to create file", path, std::strerror(error));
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

void TZipWriter::writeEntries(const std::string &archive, const std::string &path) const
{
    std::vector<Deflated> jobs(entries_.size());
    uint64_t largest = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        jobs[i].path = entries_[i].path;
        jobs[i].cost = entries_[i].size;
        largest = std::max(largest, entries_[i].size);
    }
    // Enough for every processor to work on files of a usual size.
    ParallelDeflate pool(std::move(jobs), std::max<uint64_t>(largest, 8u << 20));

    int code = 0;
    zip_t *za = zip_open(archive.c_str(), ZIP_TRUNCATE, &code);
    if (!za) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        throw fileError("Unable to create file", path, reason);
    }
    // A file that could not be read is named by its own error; anything
    // else failed in writing the archive.
    const auto failed = [&] {
        std::string message = pool.error();
        if (message.empty())
            message = fileError("Unable to create file", path, zip_strerror(za)).what();
        zip_discard(za);
        return std::runtime_error(message);
    };
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry &e = entries_[i];
        auto *state = new EntrySource{&pool, i, za, {}};
        zip_error_init(&state->error);
        zip_source_t *data = zip_source_function(za, entrySource, state);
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
    if (entries_.empty()) {
        file.Write(kEmptyArchive);
    } else {
        // libzip writes the archive by name, through a file of its own that
        // it renames to that name when done.
        writeEntries(file.TempName(), path);
    }
    if (!Comment.empty())
        setComment(file.TempName(), path, Comment);
    file.Commit();
}
