/*
 * Checks that ReadBoundedFile refuses FIFOs, devices, links to devices, folders, sockets,
 * oversized files and missing paths before reading any of them. Each refusal must clear the output
 * string and write an error naming both the path and a reason. It also checks that a plain file is
 * read whole, that ReadFileUpTo applies the limit the caller passes, and that the reason follows
 * the current language.
 */
#include "common/BoundedFile.h"
#include "common/StringTable.h"
#include "tests/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace zelt;

namespace {

// A bound listening-less socket file, closed with the test.
class SocketFile {
public:
    // The socket is created in the initialiser; if that fails, fd_ is negative and bound_ stays
    // false, so the test stops at its assertion.
    explicit SocketFile(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address is zeroed first, and at most sun_path's size minus one bytes are copied, so
        // the socket path always ends in a zero byte.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        bound_ = fd_ >= 0 &&
                 ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~SocketFile() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool Bound() const { return bound_; }

private:
    int fd_;
    bool bound_ = false;
};

} // namespace

// Every file the system reads that is not a plain file of a sane size is
// refused before it is read, with the file named; none of them blocks.
TEST(BoundedFile, RefusesWhatIsNotAPlainFileOfItsSize) {
    // The expected reasons below are English words, so the language is fixed first.
    SetCurrentLanguage(Language::English);
    const test::TempFolder folder;
    const std::string fifo = folder.Path("pipe.zpj");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0); // no writer: a blocking open would hang here
    const std::string socket = folder.Path("s.lcd");
    const SocketFile bound(socket);
    ASSERT_TRUE(bound.Bound());
    const std::string large = folder.Write("large.ini", "");
    // One byte over the AdcSettings limit is enough; truncate makes the file that size without
    // writing the data.
    ASSERT_EQ(::truncate(large.c_str(), MaxFileBytes(FileKind::AdcSettings) + 1), 0);
    const std::string link = folder.Path("zero.hex");
    // The link points at a device, and its case expects the reason "device", so the check looks at
    // what the link points to.
    ASSERT_EQ(::symlink("/dev/zero", link.c_str()), 0);

    const struct {
        std::string path;
        FileKind kind;
        FileRefusal refusal;
        const char* reason;
    } cases[] = {
        {fifo, FileKind::Project, FileRefusal::NotRegular, "FIFO"},
        {"/dev/zero", FileKind::Source, FileRefusal::NotRegular, "device"},
        {link, FileKind::CodeFile, FileRefusal::NotRegular, "device"},
        {folder.Path(), FileKind::WatchList, FileRefusal::NotRegular, "folder"},
        {socket, FileKind::LcdSettings, FileRefusal::NotRegular, "socket"},
        {large, FileKind::AdcSettings, FileRefusal::TooLarge, "1048576 bytes"},
        {folder.Path("none.sc"), FileKind::SegmentMap, FileRefusal::CannotOpen, "No such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // The output starts non-empty so that the check below proves a refusal clears it.
        std::string content = "stale";
        std::string error;
        EXPECT_EQ(ReadBoundedFile(c.path, c.kind, content, &error), c.refusal);
        EXPECT_TRUE(content.empty());
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

// Also checks that a refusal still names the file when the language is Chinese.
TEST(BoundedFile, ReadsAPlainFileWholeAndNamesTheFileInChinese) {
    const test::TempFolder folder;
    const std::string path = folder.Write("a.asm", std::string(100000, 'x') + "end");
    std::string content;
    EXPECT_EQ(ReadBoundedFile(path, FileKind::Source, content), FileRefusal::None);
    EXPECT_EQ(content.size(), 100003u);
    // The content is 100003 bytes, so a limit of 100002 is one byte short and must be refused.
    EXPECT_EQ(ReadFileUpTo(path, 100002, content), FileRefusal::TooLarge);

    SetCurrentLanguage(Language::Chinese);
    std::string error;
    EXPECT_EQ(ReadBoundedFile("/dev/null", FileKind::WatchList, content, &error),
              FileRefusal::NotRegular);
    // English is restored before the checks so that a failure cannot leave the language changed
    // for later tests.
    SetCurrentLanguage(Language::English);
    EXPECT_NE(error.find("/dev/null"), std::string::npos);
    // The reason must appear in Chinese text rather than in English.
    EXPECT_NE(error.find("设备"), std::string::npos) << error;
}
