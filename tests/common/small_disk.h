#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

// A file system of a few pages mounted on a fresh folder, to test what
// happens when the disk fills up. Mounting needs root (or a user inside
// `unshare -rm`); where that fails, reason() says why and tests skip.
class SmallDisk
{
public:
    explicit SmallDisk(size_t bytes = 256 * 1024)
    {
        char pattern[] = "/tmp/pellix-small-disk-XXXXXX";
        if (!::mkdtemp(pattern)) {
            reason_ = std::string("mkdtemp: ") + std::strerror(errno);
            return;
        }
        path_ = pattern;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            reason_ = std::string("cannot mount a small file system here (") + std::strerror(errno) +
                      "); run as root or inside unshare -rm";
            ::rmdir(path_.c_str());
            path_.clear();
            return;
        }
        mounted_ = true;
    }
    ~SmallDisk()
    {
        if (mounted_)
            ::umount2(path_.c_str(), MNT_DETACH);
        if (!path_.empty())
            ::rmdir(path_.c_str());
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool ok() const { return mounted_; }
    const std::string &reason() const { return reason_; }
    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

    // Puts Data in the file Name, then fills every byte left on the disk,
    // so that the next write of any size fails with "No space left on device".
    void writeThenFill(const std::string &name, const std::string &data) const
    {
        writeFile(file(name), data);
        fill();
    }
    void fill() const
    {
        const int fd = ::open(file(".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return;
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        while (::write(fd, block.data(), 1) > 0) {
        }
        ::close(fd);
    }
    static void writeFile(const std::string &path, const std::string &data)
    {
        if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data.data(), 1, data.size(), f);
            std::fclose(f);
        }
    }

private:
    std::string path_;
    std::string reason_;
    bool mounted_ = false;
};

// Skips the current test when a small disk cannot be had here.
#define REQUIRE_SMALL_DISK(disk)                                                                   \
    do {                                                                                           \
        if (!(disk).ok())                                                                          \
            GTEST_SKIP() << (disk).reason();                                                       \
    } while (0)
