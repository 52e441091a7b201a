#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

// A part of a test run as an ordinary user, for what depends on file
// permissions: root may write any file. Run as root, the process takes the
// user and group 65534 while the object lives (the saved user stays root,
// so root comes back at the end); run as anyone else, nothing changes and
// files are the tester's own. Where the switch fails, reason() says why and
// tests skip.
class OrdinaryUser
{
public:
    static constexpr uid_t kId = 65534;

    OrdinaryUser()
    {
        if (::geteuid() != 0)
            return;
        groups_.resize(static_cast<size_t>(std::max(::getgroups(0, nullptr), 0)));
        if (::getgroups(static_cast<int>(groups_.size()), groups_.data()) < 0)
            groups_.clear();
        if (::setgroups(0, nullptr) != 0) {
            fail();
            return;
        }
        switched_ = true; // from here on, the end restores root
        if (::setresgid(kId, kId, 0) != 0 || ::setresuid(kId, kId, 0) != 0)
            fail();
    }
    ~OrdinaryUser()
    {
        if (switched_)
            restore();
    }
    OrdinaryUser(const OrdinaryUser &) = delete;
    OrdinaryUser &operator=(const OrdinaryUser &) = delete;

    bool ok() const { return reason_.empty(); }
    const std::string &reason() const { return reason_; }

    // Gives PATH to the user the tests write as (called as root, before the
    // switch; anyone else owns the files already).
    static bool Own(const std::string &path)
    {
        return ::geteuid() != 0 || ::lchown(path.c_str(), kId, kId) == 0;
    }

private:
    void fail() { reason_ = "cannot run as user " + std::to_string(kId) + ": " + std::strerror(errno); }
    void restore()
    {
        // The user first: changing groups needs root back.
        if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0 ||
            ::setgroups(groups_.size(), groups_.data()) != 0)
            std::abort(); // a test program left without root would mislead every later test
    }

    std::vector<gid_t> groups_;
    std::string reason_;
    bool switched_ = false;
};

// Skips the current test when it cannot run as an ordinary user.
#define REQUIRE_ORDINARY_USER(user)                                                                \
    do {                                                                                           \
        if (!(user).ok())                                                                          \
            GTEST_SKIP() << (user).reason();                                                       \
    } while (0)
