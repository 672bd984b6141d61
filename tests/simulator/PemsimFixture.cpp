/*
 * Loads the simulator library once per process, lets it fill a shared operation table, and routes
 * its Output calls into one report list. Each test's SetUp reinstates the collector, reopens the
 * machine with default settings and empties the reports. The helpers wrap single table calls and
 * record a test failure when a call does not return 1.
 */
#include "tests/simulator/PemsimFixture.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

namespace pemsim_test {

namespace {

TargetOps table{};
std::vector<Report> reports;

// Formats into a 512-byte buffer, so a longer message is stored truncated.
void CollectReport(uint32_t colour, const char* format, ...) {
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    reports.push_back(Report{colour, text});
}

} // namespace

void PemsimTest::SetUpTestSuite() {
    // The table lives at namespace scope across suites, so a filled TargetOpen means the library
    // is already installed and later suites skip dlopen.
    if (table.TargetOpen != nullptr) {
        return;
    }
    // Loaded once for the whole program and never unloaded: the library
    // holds one process-wide machine, as in the driver.
    const std::string path = std::string(ZELT_DIST_DIR) + "/IDE/libPemsim.so";
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    const auto install = reinterpret_cast<InstallTargetFn>(dlsym(handle, "InstallTarget"));
    ASSERT_NE(install, nullptr);
    table = TargetOps{};
    table.Output = CollectReport;
    install(&table);
    // Set again after installing, so any value InstallTarget left in Output is replaced by the
    // collector.
    table.Output = CollectReport;
}

void PemsimTest::SetUp() {
    ASSERT_NE(table.TargetOpen, nullptr);
    table.Output = CollectReport;
    Open();
    // Cleared after Open, so messages produced by opening never reach a test.
    reports.clear();
}

TargetOps& PemsimTest::Ops() {
    return table;
}
std::vector<Report>& PemsimTest::Reports() {
    return reports;
}

void PemsimTest::Open(int32_t extended, int32_t programSize) {
    TargetConfig config{programSize, extended};
    ASSERT_EQ(table.TargetOpen(&config), 1);
}

void PemsimTest::WriteWords(uint32_t address, std::initializer_list<uint16_t> words) {
    for (const uint16_t word : words) {
        // Each word is split low byte first: 0x6ED6 is written as 0xD6 at address, then 0x6E at
        // address + 1.
        const uint8_t bytes[2] = {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)};
        EXPECT_EQ(table.TargetWriteProgram(static_cast<int32_t>(address), bytes, 2), 1);
        address += 2;
    }
}

void PemsimTest::WriteProgramByte(uint32_t address, uint8_t value) {
    EXPECT_EQ(table.TargetWriteProgram(static_cast<int32_t>(address), &value, 1), 1);
}

uint8_t PemsimTest::ProgramByte(uint32_t address) {
    uint8_t value = 0;
    EXPECT_EQ(table.TargetReadProgram(static_cast<int32_t>(address), &value, 1), 1);
    return value;
}

uint8_t PemsimTest::Data(uint32_t address) {
    uint8_t value = 0;
    EXPECT_EQ(table.TargetReadDataByte(static_cast<int32_t>(address), &value), 1);
    return value;
}

void PemsimTest::SetData(uint32_t address, uint8_t value) {
    EXPECT_EQ(table.TargetWriteDataByte(static_cast<int32_t>(address), value), 1);
}

uint32_t PemsimTest::Pc() {
    // If the call leaves pc unchanged, the -1 comes back as 0xFFFFFFFF after the cast.
    int32_t pc = -1;
    EXPECT_EQ(table.TargetGetPC(&pc), 1);
    return static_cast<uint32_t>(pc);
}

void PemsimTest::SetPc(uint32_t pc) {
    EXPECT_EQ(table.TargetSetPC(static_cast<int32_t>(pc)), 1);
}

uint32_t PemsimTest::StackEntry(int32_t level) {
    uint32_t value = 0xDEADBEEF;
    EXPECT_EQ(table.TargetReadStackLevel(level, &value), 1);
    return value;
}

std::vector<std::string> PemsimTest::ReportTexts() {
    std::vector<std::string> texts;
    for (const Report& report : reports) {
        texts.push_back(report.text);
    }
    return texts;
}

} // namespace pemsim_test
