// Tells whether a write replaced a file whole or rewrote it in place. It keeps
// a hard link to the file as it was: a write that puts a new file under the
// name (a temporary file renamed over it) leaves the link with the old content
// and gives the name another inode; a write into the file itself changes what
// the link sees. This holds for root too, whom a read-only mode does not stop.
// The link lives in a folder of its own below the same temporary folder, so
// the folder under test holds no more files than before.
#pragma once

#include "tests/TempFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace zelt::test {

class FileWitness {
public:
    explicit FileWitness(const std::string& path)
        : path_(path), link_(folder_.Path("before")), before_(ReadFile(path)) {
        std::filesystem::create_hard_link(path_, link_);
    }

    ::testing::AssertionResult ReplacedWhole() const {
        struct stat now = {};
        struct stat kept = {};
        if (stat(path_.c_str(), &now) != 0)
            return ::testing::AssertionFailure() << path_ << " is gone";
        if (stat(link_.c_str(), &kept) != 0)
            return ::testing::AssertionFailure() << "the link to the old file is gone";
        if (now.st_ino == kept.st_ino && now.st_dev == kept.st_dev)
            return ::testing::AssertionFailure() << path_ << " was rewritten in place";
        if (ReadFile(link_) != before_)
            return ::testing::AssertionFailure() << "the old file was changed";
        return ::testing::AssertionSuccess();
    }

private:
    TempFolder folder_;
    std::string path_;
    std::string link_;
    std::string before_;
};

} // namespace zelt::test
