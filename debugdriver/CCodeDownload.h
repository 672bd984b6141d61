// The driver's Download operation and the OTP writer's operations: choose
// and read the code file, load the debug file, write the code into the
// target in blocks with progress and cancel, then read it back and report
// every mismatch.
//
// A short-lived helper over the session's data (paths, code segments, debug
// information, output) and a memory port, run on the caller's thread (the
// IDE's session worker; the dialogs are shown on the GUI thread). Cancel is
// read before each block of a download, its verification and the OTP
// programming write, so a cancelled transfer ends within one block.
#pragma once

#include "debugdriver/CodeFileReaders.h"
#include "debugdriver/interface/DebugRecords.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDebugInterface;
class CFileProcess;
class CMemoryPort;
class CProgressSink;
struct HexImage;

class CCodeDownload {
public:
    static constexpr size_t kOtpImageBytes = 0x4000;

    // `programSize` is the emulator's image size (the chip's program memory).
    CCodeDownload(CDebugInterface& session, CMemoryPort& memory, int32_t kind, size_t programSize,
                  const CFileProcess& fileProcess, HexImage& image);
    ~CCodeDownload();

    // 0 on success; -1 on failure, cancel or a verification mismatch.
    int32_t Download(int32_t fromMenu);

    // Blank check, verification only or programming, as the settings say:
    // 0 on success, -1 on failure or cancel.
    int32_t RunOtpOperation();

private:
    bool ReadCodeFile(bool forEmulator, driver::CodeFileRule rule = driver::CodeFileRule::Lenient);
    bool OtpRange(uint32_t& first, uint32_t& end);
    int32_t DownloadSegments();
    int32_t DownloadImage();
    int32_t BlankCheck();
    int32_t ProgramOtp(bool write);
    // Writes `length` bytes at `first` in blocks; false on a failure or a cancel.
    bool WriteOtp(const uint8_t* bytes, uint32_t first, uint32_t length);
    // Compares `read` with `expected` from `address` on and returns the
    // differences found; each is reported, at most `limit` of them (0: no
    // limit), and one more ends the comparison with `limitMessage`.
    int Compare(uint32_t address, const uint8_t* expected, const uint8_t* read, size_t length,
                int limit, int limitMessage, uint32_t limitColour);

    void OpenProgress(int lower, int upper, int step, const std::string& text);
    void StepProgress();
    void ShowBytes(uint64_t done, uint64_t total);
    void SetProgressText(const std::string& text);
    bool Cancelled();

    bool FillImageFromSegments();

    CDebugInterface& debug_;
    CMemoryPort& memory_;
    int32_t kind_;
    size_t programSize_;
    const CFileProcess& fileProcess_;
    HexImage& image_;
    std::unique_ptr<CProgressSink> progress_;
    std::string shownName_; // the file named in progress texts
    std::string codeName_;  // the code file read
};
