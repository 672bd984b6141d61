// The debug settings file: reading, writing and its defaults.
#include "ReaderTestSupport.h"

#include "debugdriver/DriverSettings.h"
#include "tests/FileWitness.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace reader_test;

namespace {

// ParseSettings matches keys without regard to case and drops text after ';'. It ignores lines
// with no '=' or starting with '=', lets the last line for a key win, reads numbers from their
// leading digits (so "0x" gives 0), trims a text value and keeps defaults for unknown keys.
TEST(DriverSettingsTest, ReadingFollowsTheSystemsTextStyle) {
    struct Case {
        const char* name;
        std::string text;
        int target;
        int verify;
        std::string selected;
    };
    const std::vector<Case> cases = {
        {"empty", "", 0, 1, ""},
        {"comment after value", "   target=2   ; the simulator\r\n", 2, 1, ""},
        {"key without =", "Verify\r\nTarget = 1\r\n", 1, 1, ""},
        {"line starting with =", "=Verify = 0\r\n", 0, 1, ""},
        {"later line wins", "Target = 1\nTarget = 2\n", 2, 1, ""},
        {"no digits", "Target = abc\nVerify = 0x\n", 0, 0, ""},
        {"text value", "strSelectFile = /home/u/code.hex \r\nVERIFY=0", 0, 0, "/home/u/code.hex"},
        {"unknown keys", "[Section]\nColour = 3\n", 0, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const driver::DriverSettings settings = driver::ParseSettings(c.text);
        EXPECT_EQ(settings.target, c.target);
        EXPECT_EQ(settings.verify, c.verify);
        EXPECT_EQ(settings.selectedFile, c.selected);
        EXPECT_EQ(settings.tcpPort, 5510);
        EXPECT_EQ(settings.baudRate, 115200);
    }
    // A file that does not exist gives the defaults, port type 3 among them.
    EXPECT_EQ(driver::ReadSettingsFile("/nonexistent/ZELTMicroDebug.ini").portType, 3);
}

// FormatSettings writes a heading comment and a blank line, then every key in a fixed order with
// CRLF endings. An empty selected file leaves nothing after "strSelectFile = ".
TEST(DriverSettingsTest, DefaultsAreWrittenInTheirOrder) {
    EXPECT_EQ(driver::FormatSettings(driver::DriverSettings()),
              ";ZELTMicro Debug settings\r\n\r\nTarget = 0\r\nnPortType = 3\r\nnPort = "
              "0\r\nnTCPPort = 5510\r\n"
              "nBaudRate = 115200\r\nbSelectFile = 0\r\nstrSelectFile = \r\nVerify = "
              "1\r\nOnlyCheck = 0\r\n"
              "OnlyBlank = 0\r\n");
}

// Even with the file made read-only, WriteSettingsFile succeeds, and the witness sees the whole
// file replaced rather than edited in place.
TEST(DriverSettingsTest, AReadOnlyFileIsOverwrittenAndReadBack) {
    TempFile file("Target = 1\r\n", ".ini");
    ASSERT_EQ(chmod(file.Path().c_str(), 0444), 0);
    const zelt::test::FileWitness witness(file.Path());
    driver::DriverSettings settings;
    settings.target = 2;
    settings.selectedFile = "/home/dev/a b.hex\r\nTarget = 0"; // a line break cannot add keys
    std::string error;
    ASSERT_TRUE(driver::WriteSettingsFile(file.Path(), settings, &error)) << error;
    EXPECT_TRUE(witness.ReplacedWhole());
    const driver::DriverSettings read = driver::ReadSettingsFile(file.Path());
    EXPECT_EQ(read.target, 2);
    EXPECT_EQ(read.selectedFile, "/home/dev/a b.hex");
}

// A name cut where its line could not carry it reads back as it was written.
TEST(DriverSettingsTest, ANameCutAtALineBreakOrNulReadsBackTheSame) {
    // Each name has a CR, NUL or LF after trailing spaces or a vertical tab. The written value
    // reads back as "a.hex", and formatting that result gives the same text again.
    for (const std::string& name : {std::string("a.hex  \rTarget = 0"),
                                    std::string("a.hex \v\0b", 10), std::string("a.hex \n")}) {
        driver::DriverSettings settings;
        settings.selectedFile = name;
        const std::string written = driver::FormatSettings(settings);
        EXPECT_EQ(driver::ParseSettings(written).selectedFile, "a.hex");
        EXPECT_EQ(driver::FormatSettings(driver::ParseSettings(written)), written);
    }
}

// The settings name is placed in the library's folder with backslashes turned into slashes; an
// empty path gives the bare name.
TEST(DriverSettingsTest, TheFileLivesBesideTheDriverLibrary) {
    EXPECT_EQ(driver::SettingsFileFor(""), "ZELTMicroDebug.ini");
    EXPECT_EQ(driver::SettingsFileFor("/opt/zelt/IDE/libZELTM16Debug.so"),
              "/opt/zelt/IDE/ZELTMicroDebug.ini");
    EXPECT_EQ(driver::SettingsFileFor("C:\\ZELT\\IDE\\ZELTM16Debug.dll"),
              "C:/ZELT/IDE/ZELTMicroDebug.ini");
}

} // namespace
