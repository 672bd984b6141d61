// Makes a file or folder read-only for every user of the machine, root
// included, for as long as it lives. The mode loses its write bits; where
// that does not stop this process (root writes through any mode), the file
// system's immutable attribute is set as well. The destructor undoes both,
// so the temporary folder holding it can be removed. A test asserts Holds()
// rather than skipping: an error path that runs for no one is untested.
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zelt::test {

class ReadOnlyForAll {
public:
    explicit ReadOnlyForAll(std::string path) : path_(std::move(path)) {
        struct stat info {};
        if (stat(path_.c_str(), &info) != 0) {
            problem_ = path_ + ": " + std::strerror(errno);
            return;
        }
        mode_ = info.st_mode & 07777;
        chmod(path_.c_str(), mode_ & ~(S_IWUSR | S_IWGRP | S_IWOTH));
        if (access(path_.c_str(), W_OK) != 0)
            return;
        if (!SetImmutable(true)) {
            problem_ = "cannot make " + path_ + " read-only for this user (mode and immutable " +
                       "attribute): " + std::strerror(errno);
            return;
        }
        immutable_ = true;
        if (access(path_.c_str(), W_OK) == 0)
            problem_ = path_ + " is still writable";
    }
    ~ReadOnlyForAll() {
        if (immutable_)
            SetImmutable(false);
        if (mode_)
            chmod(path_.c_str(), mode_);
    }
    ReadOnlyForAll(const ReadOnlyForAll&) = delete;
    ReadOnlyForAll& operator=(const ReadOnlyForAll&) = delete;

    bool Holds() const { return problem_.empty(); }
    const std::string& Problem() const { return problem_; }

private:
    bool SetImmutable(bool on) const {
        const int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        const int saved = errno;
        close(fd);
        errno = saved;
        return done;
    }

    std::string path_;
    mode_t mode_ = 0;
    bool immutable_ = false;
    std::string problem_;
};

} // namespace zelt::test
