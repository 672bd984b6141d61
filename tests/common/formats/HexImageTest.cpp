// The shared image reader on files: the size limit and an unreadable path.
// (Its record rules are tested through both callers.)
#include "common/formats/HexImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using namespace zelt::formats;

class HexImageFile : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelt-hex-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        ASSERT_GE(fd, 0);
        close(fd);
        path_ = pattern;
        std::ofstream(path_, std::ios::binary) << ":020010000102EB\n:00000001FF\n";
    }
    void TearDown() override { std::remove(path_.c_str()); }
    std::string path_;
};

TEST_F(HexImageFile, ReadsWithinTheLimitAndRefusesBeyondIt) {
    HexImage image;
    PrepareHexImage(image, 0x100);
    ReadHexImageFile(path_, image, 1024);
    EXPECT_EQ(image.status, kHexLoaded);
    EXPECT_EQ(image.dataEnd, 0x12);
    EXPECT_EQ(image.bytes[0x10], 1);

    HexImage small;
    PrepareHexImage(small, 0x100);
    ReadHexImageFile(path_, small, 8);
    EXPECT_EQ(small.status, kHexCannotOpen);
    EXPECT_EQ(small.dataEnd, 0);
}

TEST_F(HexImageFile, AMissingFileCannotBeOpened) {
    HexImage image;
    PrepareHexImage(image, 0x100);
    ReadHexImageFile(path_ + ".missing", image, 1024);
    EXPECT_EQ(image.status, kHexCannotOpen);
}

} // namespace

namespace {

// Fields read like strtoul, a sign included: the status bar and the download
// place this record's bytes at 0x10 alike.
TEST(HexImageText, ASignedFieldReadsItsDigits) {
    HexImage image;
    PrepareHexImage(image, 0x100);
    ReadHexImageText(":02+010000102EB\n:00000001FF\n", image);
    EXPECT_EQ(image.status, kHexLoaded);
    EXPECT_EQ(image.bytes[0x10], 1);
    EXPECT_EQ(image.bytes[0], 0xFF);
}

} // namespace
