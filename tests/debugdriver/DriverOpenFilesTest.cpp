// Open on the simulator with code and debug files that are missing or
// damaged, and with verification off, through the driver's exported
// CreateDebugInstance only: the session either refuses with the file's name
// or goes on without source lines, and says which.
#include "DriverHarness.h"

#include "common/OutputColour.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

using namespace driver_test;
namespace colour = zelt::OutputColour;

namespace {

class DriverOpenFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(library.Loaded()) << DriverLibrary::DefaultPath();
        OutputRecorder::Clear();
    }

    void TearDown() override {
        if (driver_ != nullptr && driver_->IsOpen())
            driver_->Close(-1);
    }

    // Creates a simulator session of the folder's settings over `code` and `debug`.
    CDebugInterface* Create(const ProgramFolder& folder, const std::string& code,
                            const std::string& debug) {
        library_ = folder.DriverPath();
        code_ = code;
        debug_ = debug;
        // The driver keeps the record for the whole session, as the IDE does.
        DEBUG_CREATE_INFO& info = createInfo_;
        info = DEBUG_CREATE_INFO{};
        info.output = &OutputRecorder::Record;
        info.driverLibraryPath = library_.c_str();
        info.codeFilePath = code_.c_str();
        info.debugFilePath = debug_.c_str();
        info.chipName = "ZT16F452";
        EXPECT_EQ(library.Create(&info), 1);
        driver_ = info.driver;
        return driver_;
    }

    // A copy of a fixture file in `folder`, so the test may spoil it.
    static std::string CopyFixture(const ProgramFolder& folder, const std::string& name) {
        const std::string copy = folder.Path() + "/" + name;
        std::filesystem::copy_file(FixturePath(name), copy);
        return copy;
    }

    static DriverLibrary library;
    CDebugInterface* driver_ = nullptr;
    DEBUG_CREATE_INFO createInfo_{};
    std::string library_, code_, debug_;
};

DriverLibrary DriverOpenFilesTest::library;

TEST_F(DriverOpenFilesTest, AMissingCodeFileRefusesTheSessionAndNamesTheFile) {
    ProgramFolder folder(SimulatorSettings());
    const std::string missing = folder.Path() + "/none.hex";
    CDebugInterface* driver = Create(folder, missing, CopyFixture(folder, "session.cod"));
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(driver->Open(0), 0);
    EXPECT_TRUE(
        OutputRecorder::Contains("Load INHX32 file failed: " + missing + ".\r\n", colour::kError))
        << OutputRecorder::Joined();
    EXPECT_FALSE(OutputRecorder::Contains("Load debug file successfully.\r\n", colour::kNote));
}

// Without usable debug information the code is still downloaded and runs;
// only the source lines are missing, and the reason is written in red.
TEST_F(DriverOpenFilesTest, AMissingOrDamagedDebugFileLeavesASessionWithoutLines) {
    struct Case {
        const char* name;
        bool present;
        std::string debugText;
    };
    const Case cases[] = {
        {"missing", false, ""},
        {"empty", true, ""},
        {"damaged", true, std::string(512, '\x01')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OutputRecorder::Clear();
        ProgramFolder folder(SimulatorSettings());
        const std::string debug = folder.Path() + "/session.cod";
        if (c.present)
            std::ofstream(debug, std::ios::binary) << c.debugText;
        CDebugInterface* driver = Create(folder, CopyFixture(folder, "session.hex"), debug);
        ASSERT_NE(driver, nullptr);
        ASSERT_EQ(driver->Open(0), 1) << OutputRecorder::Joined();
        EXPECT_TRUE(OutputRecorder::Contains("Load debug file failed With the following error:",
                                             colour::kError))
            << OutputRecorder::Joined();
        EXPECT_FALSE(OutputRecorder::Contains("Load debug file successfully.\r\n", colour::kNote));
        EXPECT_EQ(driver->FindFileIndex(FixturePath("session.asm").c_str()), -1);
        LINE_LOCATION location{};
        EXPECT_EQ(driver->LookupAddress(0, &location), -1);
        // The code is there and runs.
        uint8_t code[2] = {};
        ASSERT_EQ(driver->ReadMemory(kInternalProgram, 0, 2, code), 0);
        EXPECT_EQ(code[0], 0x05); // movlw 0x05
        EXPECT_EQ(code[1], 0x0E);
        EXPECT_EQ(driver->Step(0), 2);
        driver->Close(-1);
    }
}

// The simulator drops bytes past its program memory, which a verification
// would report; with Verify = 0 nothing is read back and the session opens.
TEST_F(DriverOpenFilesTest, VerifyOffSkipsTheReadBack) {
    struct Case {
        const char* verifySetting;
        int32_t opened;
        bool mismatchReported;
    };
    for (const Case& c : {Case{"Verify = 1\r\n", 0, true}, Case{"Verify = 0\r\n", 1, false}}) {
        SCOPED_TRACE(c.verifySetting);
        OutputRecorder::Clear();
        ProgramFolder folder(SimulatorSettings(c.verifySetting));
        const std::string hex = folder.Path() + "/far.hex";
        // 01 02 at 0, and 03 04 at 0x00100000, beyond the 256 KiB of program memory.
        std::ofstream(hex) << ":020000000102FB\n:020000040010EA\n:020000000304F7\n:00000001FF\n";
        CDebugInterface* driver = Create(folder, hex, CopyFixture(folder, "session.cod"));
        ASSERT_NE(driver, nullptr);
        EXPECT_EQ(driver->Open(0), c.opened) << OutputRecorder::Joined();
        EXPECT_EQ(OutputRecorder::Contains("++ mismatched: Addr=0x100000, W=0x03, R=0x00\r\n",
                                           colour::kWarning),
                  c.mismatchReported)
            << OutputRecorder::Joined();
        if (c.opened == 1) {
            uint8_t code[2] = {};
            ASSERT_EQ(driver->ReadMemory(kInternalProgram, 0, 2, code), 0);
            EXPECT_EQ(code[0], 0x01);
            EXPECT_EQ(code[1], 0x02);
        }
        driver->Close(-1);
    }
}

} // namespace
