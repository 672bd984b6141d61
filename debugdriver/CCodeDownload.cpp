/*
 * Loads a program file and puts it onto the target through CMemoryPort, with optional read-back
 * verification. Download sends either 255-byte slices of a whole image (emulator) or download
 * blocks built from code segments (other targets). RunOtpOperation runs either a blank check or
 * one-time programming followed by a check. The download paths and OTP programming first call
 * ReadCodeFile, which fills image_ or debug_.codeSegments_. Progress and cancel go through an
 * optional dialog. Each result is 0 on success or -1 otherwise, with the reason written to the
 * session's output.
 */
#include "debugdriver/CCodeDownload.h"

#include "common/OutputColour.h"
#include "common/TextIds.h"
#include "common/TextUtil.h"
#include "debugdriver/CFileProcess.h"
#include "debugdriver/CMemoryPort.h"
#include "debugdriver/interface/CDebugInterface.h"
#include "debugdriver/CDriverDialogs.h"
#include "debugdriver/CodeFileReaders.h"
#include "debugdriver/DriverSettings.h"
#include "debugdriver/DriverText.h"

#include <algorithm>
#include <chrono>
#include <thread>

using driver::TextOf;
using driver::WriteMessage;
using zelt::OutputColour::kError;
using zelt::OutputColour::kNotice;
using zelt::OutputColour::kWarning;

namespace {

// Bytes per slice of the emulator image and per write call while programming the OTP part.
constexpr size_t kBlockBytes = 255;
// Mismatch lines Compare writes in the blank and OTP checks before one summary message takes over.
constexpr int kMismatchLimit = 10;

} // namespace

CCodeDownload::CCodeDownload(CDebugInterface& session, CMemoryPort& memory, int32_t kind,
                             size_t programSize, const CFileProcess& fileProcess, HexImage& image)
    : debug_(session), memory_(memory), kind_(kind), programSize_(programSize),
      fileProcess_(fileProcess), image_(image) {}

CCodeDownload::~CCodeDownload() = default;

void CCodeDownload::OpenProgress(int lower, int upper, int step, const std::string& text) {
    // Every progress helper checks progress_, so when the dialog cannot be opened the work goes on
    // with no progress display and no way to cancel.
    progress_ = CDriverDialogs::Current().OpenProgress(debug_.frameWindow_);
    if (!progress_)
        return;
    progress_->SetRange(lower, upper);
    progress_->SetStep(step);
    progress_->SetText(text);
}

void CCodeDownload::ShowBytes(uint64_t done, uint64_t total) {
    if (progress_)
        progress_->SetBytes(done, total);
}

void CCodeDownload::StepProgress() {
    if (progress_)
        progress_->StepIt();
}

void CCodeDownload::SetProgressText(const std::string& text) {
    if (progress_)
        progress_->SetText(text);
}

bool CCodeDownload::Cancelled() {
    return progress_ && progress_->IsCancelled();
}

bool CCodeDownload::ReadCodeFile(bool forEmulator, driver::CodeFileRule rule) {
    const driver::DriverSettings& settings = driver::CurrentSettings();
    const Output output = debug_.output_;
    // Messages name the user's chosen file when selectFile is set, and the session's debug file
    // path otherwise.
    shownName_ = settings.selectFile ? settings.selectedFile : debug_.debugFilePath_;
    codeName_ = debug_.codeFilePath_;
    // With a chosen file, its extension picks the reader: ".asc" loads segments directly, ".hex"
    // becomes the session's code file, and anything else is refused.
    if (settings.selectFile) {
        const std::string& file = settings.selectedFile;
        codeName_ = file;
        if (zelt::EndsWithIgnoreCase(file, ".asc")) {
            if (!driver::LoadAsc(file, debug_.codeSegments_, rule, output)) {
                WriteMessage(output, kError, TextOf(zelt::text::AscLoadFailed, file.c_str()));
                return false;
            }
            // For the emulator the ASC segments are also laid into image_, since DownloadImage
            // sends image_ only.
            return !forEmulator || FillImageFromSegments();
        }
        if (!zelt::EndsWithIgnoreCase(file, ".hex")) {
            WriteMessage(output, kError, TextOf(zelt::text::NotAnObjectFile, file.c_str()));
            return false;
        }
        debug_.codeFilePath_ = file;
        if (forEmulator)
            debug_.debugFilePath_ = file.substr(0, file.size() - 3) + "cod";
    }
    // Emulator loads fill image_ up to programSize_; other targets get segments in
    // debug_.codeSegments_ under the given rule.
    const bool loaded =
        forEmulator ? driver::LoadHexImage(fileProcess_, image_, programSize_, codeName_, output)
                    : driver::LoadInhx32(codeName_, debug_.codeSegments_, output, rule);
    if (!loaded)
        WriteMessage(output, kError, TextOf(zelt::text::Inhx32LoadFailed, codeName_.c_str()));
    return loaded;
}

// The emulator takes a whole program image; an ASC file's segments are laid
// into one, 0xFF where the file has nothing, as an INHX32 file would be.
bool CCodeDownload::FillImageFromSegments() {
    fileProcess_.PrepareImage(image_, programSize_);
    for (const CodeSegment& segment : debug_.codeSegments_)
        for (size_t k = 0; k < segment.bytes.size(); ++k)
            if (uint64_t(segment.start) + k < programSize_)
                image_.bytes[segment.start + k] = segment.bytes[k];
    return true;
}

int32_t CCodeDownload::Download(int32_t) {
    // Declining the settings confirmation returns -1 before any file is read.
    if (!CDriverDialogs::Current().ConfirmDownloadSettings(debug_.frameWindow_))
        return -1;
    return kind_ == kTargetEmulator ? DownloadImage() : DownloadSegments();
}

int CCodeDownload::Compare(uint32_t address, const uint8_t* expected, const uint8_t* read,
                           size_t length, int limit, int limitMessage, uint32_t limitColour) {
    int differences = 0;
    // A limit of 0 turns off the cut-off, so every mismatch is written and counted, as the
    // download verifies use it.
    for (size_t i = 0; i < length; ++i) {
        if (expected[i] == read[i])
            continue;
        // The limit's message says "more than": it waits for one difference past the limit.
        if (differences == limit && limit > 0) {
            WriteMessage(debug_.output_, limitColour, TextOf(limitMessage));
            // Returning limit + 1 marks the limit as passed. With limit 10, an 11th difference
            // writes the limit message and returns 11, which callers treat as already reported.
            return differences + 1;
        }
        ++differences;
        WriteMessage(debug_.output_, kWarning,
                     TextOf(zelt::text::VerifyMismatch, static_cast<unsigned>(address + i),
                            expected[i], read[i]));
    }
    return differences;
}

int32_t CCodeDownload::DownloadSegments() {
    const Output output = debug_.output_;
    if (!ReadCodeFile(false))
        return -1;
    debug_.LoadDebugInfo();
    CodeSegmentList blocks;
    // Download blocks are built from the loaded segments; the dialog steps once per block while
    // bytes are shown separately.
    driver::BuildDownloadBlocks(debug_.codeSegments_, blocks);

    OpenProgress(0, static_cast<int>(blocks.size()), 1,
                 TextOf(zelt::text::Downloading, shownName_.c_str()));
    const uint64_t total = driver::CountCodeBytes(blocks);
    uint64_t done = 0;
    for (const CodeSegment& block : blocks) {
        StepProgress();
        // Bytes are shown before each write, so the count lags one block behind until the
        // ShowBytes after the loop shows the total.
        ShowBytes(done, total);
        // Cancel is checked between blocks only; blocks already written stay on the target.
        if (Cancelled()) {
            WriteMessage(output, kNotice, TextOf(zelt::text::DownloadCancelled));
            return -1;
        }
        if (!memory_.WriteProgram(block.start, block.bytes.data(), block.Length())) {
            WriteMessage(output, kError, TextOf(zelt::text::DownloadFailed, shownName_.c_str()));
            return -1;
        }
        done += block.Length();
    }
    ShowBytes(done, total);
    if (!driver::CurrentSettings().verify)
        return 0;

    SetProgressText(TextOf(zelt::text::Verifying));
    // Verification reuses the same dialog with its position restarted at 0.
    if (progress_)
        progress_->SetPos(0);
    bool allMatch = true;
    std::vector<uint8_t> readBack;
    done = 0;
    for (const CodeSegment& block : blocks) {
        StepProgress();
        ShowBytes(done, total);
        done += block.Length();
        if (Cancelled()) {
            WriteMessage(output, kNotice, TextOf(zelt::text::VerifyCancelled));
            return -1;
        }
        readBack.assign(block.Length(), 0);
        if (!memory_.ReadProgram(block.start, readBack.data(), block.Length())) {
            WriteMessage(output, kError, TextOf(zelt::text::VerifyFailed));
            return -1;
        }
        // A mismatch does not stop the check: every block is compared so that all differences are
        // reported, and the result becomes -1 at the end.
        allMatch &=
            Compare(block.start, block.bytes.data(), readBack.data(), block.Length(), 0, 0, 0) == 0;
    }
    return allMatch ? 0 : -1;
}

int32_t CCodeDownload::DownloadImage() {
    const Output output = debug_.output_;
    if (!ReadCodeFile(true))
        return -1;
    debug_.LoadDebugInfo();
    const std::vector<uint8_t> image = image_.bytes;
    // Full blocks of 255 bytes; the rest follows the last full one as a block of its own.
    const size_t fullBlocks = image.size() / kBlockBytes;
    std::vector<std::pair<size_t, size_t>> blocks; // offset, length
    for (size_t i = 0; i < fullBlocks; ++i)
        blocks.emplace_back(i * kBlockBytes, kBlockBytes);
    // Example: 1000 bytes give three blocks of 255 at offsets 0, 255 and 510, then 235 bytes at
    // 765.
    if (image.size() % kBlockBytes)
        blocks.emplace_back(fullBlocks * kBlockBytes, image.size() % kBlockBytes);

    OpenProgress(0, static_cast<int>(fullBlocks), 1,
                 TextOf(zelt::text::Downloading, shownName_.c_str()));
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (progress_)
            progress_->SetPos(static_cast<int>(i));
        ShowBytes(blocks[i].first, image.size());
        if (Cancelled()) {
            WriteMessage(output, kNotice, TextOf(zelt::text::DownloadCancelled));
            return -1;
        }
        const auto [offset, length] = blocks[i];
        // Image offsets serve as program addresses, so the image is written starting at address 0.
        if (!memory_.WriteProgram(static_cast<uint32_t>(offset), image.data() + offset, length)) {
            WriteMessage(output, kError, TextOf(zelt::text::DownloadFailed, shownName_.c_str()));
            return -1;
        }
    }
    ShowBytes(image.size(), image.size());
    if (!driver::CurrentSettings().verify)
        return 0;
    SetProgressText(TextOf(zelt::text::Verifying));
    bool allMatch = true;
    std::vector<uint8_t> readBack;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (progress_)
            progress_->SetPos(static_cast<int>(i));
        ShowBytes(blocks[i].first, image.size());
        if (Cancelled()) {
            WriteMessage(output, kError, TextOf(zelt::text::VerifyCancelled));
            return -1;
        }
        const auto [offset, length] = blocks[i];
        readBack.assign(length, 0);
        if (!memory_.ReadProgram(static_cast<uint32_t>(offset), readBack.data(), length)) {
            WriteMessage(output, kError, TextOf(zelt::text::VerifyFailed));
            return -1;
        }
        // As in the segment verify, every block is compared before the result is decided.
        allMatch &= Compare(static_cast<uint32_t>(offset), image.data() + offset, readBack.data(),
                            length, 0, 0, 0) == 0;
    }
    return allMatch ? 0 : -1;
}

int32_t CCodeDownload::RunOtpOperation() {
    if (!CDriverDialogs::Current().ConfirmDownloadSettings(debug_.frameWindow_))
        return -1;
    const driver::DriverSettings& settings = driver::CurrentSettings();
    // onlyBlank takes precedence over onlyCheck; with neither set, the code is programmed and then
    // checked.
    if (settings.onlyBlank)
        return BlankCheck();
    return ProgramOtp(!settings.onlyCheck);
}

int32_t CCodeDownload::BlankCheck() {
    const Output output = debug_.output_;
    constexpr size_t kCheckedBytes = 0x3FFE;
    OpenProgress(0, 1, 1, TextOf(zelt::text::CheckingBlank, 8));
    std::vector<uint8_t> read(kCheckedBytes, 0);
    if (!memory_.ReadProgram(0, read.data(), kCheckedBytes)) {
        WriteMessage(output, kError, TextOf(zelt::text::ReadOperationFailed));
        return -1;
    }
    // The whole range is read in one call, so cancel can only be noticed after the read.
    if (Cancelled()) {
        WriteMessage(output, kError, TextOf(zelt::text::BlankCheckCancelled));
        return -1;
    }
    const std::vector<uint8_t> blank(kCheckedBytes, 0xFF);
    // Every expected byte is 0xFF, so any other byte counts as used; past 10 differences the
    // ChipNotBlank message replaces further lines.
    const int differences = Compare(0, blank.data(), read.data(), kCheckedBytes, kMismatchLimit,
                                    zelt::text::ChipNotBlank, kError);
    if (differences > 0) {
        // Above the limit Compare has already written the summary, so only 1 to 10 differences get
        // the count message.
        if (differences <= kMismatchLimit)
            WriteMessage(output, kError, TextOf(zelt::text::ChipNotBlankFew, differences));
        return -1;
    }
    WriteMessage(output, kNotice, TextOf(zelt::text::BlankCheckPassed));
    return 0;
}

// The part's bytes the code covers, from its lowest to past its highest
// address; false (with the reason written) when there is nothing to write or
// the code reaches past the part.
bool CCodeDownload::OtpRange(uint32_t& first, uint32_t& end) {
    const CodeSegmentList& segments = debug_.codeSegments_;
    // A file with no bytes is refused here, so the loop below always finds a real lowest start.
    if (driver::CountCodeBytes(segments) == 0) {
        WriteMessage(debug_.output_, kError,
                     TextOf(zelt::text::NothingToProgram, codeName_.c_str()));
        return false;
    }
    uint64_t low = UINT64_MAX, high = 0;
    for (const CodeSegment& segment : segments) {
        if (segment.bytes.empty())
            continue;
        low = std::min<uint64_t>(low, segment.start);
        high = std::max<uint64_t>(high, uint64_t(segment.start) + segment.bytes.size());
    }
    // high is one past the last byte, so code ending exactly at kOtpImageBytes still fits; the
    // message gives kOtpImageBytes - 1 as the last address.
    if (high > kOtpImageBytes) {
        WriteMessage(debug_.output_, kError,
                     TextOf(zelt::text::CodeOutsideOtp, static_cast<unsigned>(kOtpImageBytes - 1),
                            codeName_.c_str()));
        return false;
    }
    first = static_cast<uint32_t>(low);
    end = static_cast<uint32_t>(high);
    return true;
}

int32_t CCodeDownload::ProgramOtp(bool write) {
    const Output output = debug_.output_;
    // The part cannot be erased: nothing reaches it unless the whole file is sound.
    if (!ReadCodeFile(false, driver::CodeFileRule::Whole)) {
        // The extra message is written only when an INHX32 file was meant: no file was chosen, or
        // the chosen one ends in ".hex".
        if (!driver::CurrentSettings().selectFile || zelt::EndsWithIgnoreCase(codeName_, ".hex"))
            WriteMessage(output, kError,
                         zelt::Format("Load INHX32 file failed: %s.\r\n", codeName_.c_str()));
        return -1;
    }
    uint32_t first = 0, end = 0;
    if (!OtpRange(first, end))
        return -1;
    // Example: segments at 0x100..0x1FF and 0x800..0x80F give first 0x100, end 0x810 and length
    // 0x710, with the gap between them included.
    const uint32_t length = end - first;
    // A check-only run always verifies, since reading back is all it does.
    const bool verify = driver::CurrentSettings().verify || !write;
    // Three steps when writing and verifying (import, program, check), two otherwise.
    OpenProgress(0, write && verify ? 3 : 2, 1,
                 TextOf(zelt::text::ImportingFile, shownName_.c_str()));

    // Gaps between segments stay 0xFF in the image, so the check expects 0xFF there; OtpRange has
    // confirmed that every non-empty segment ends within kOtpImageBytes.
    std::vector<uint8_t> image(kOtpImageBytes, 0xFF);
    for (const CodeSegment& segment : debug_.codeSegments_)
        std::copy(segment.bytes.begin(), segment.bytes.end(), image.begin() + segment.start);

    StepProgress();
    if (write) {
        // The numbers passed to the texts are length / 1024 + 1 and length / 2048 + 1; for length
        // 1808 they are 2 and 1.
        SetProgressText(TextOf(zelt::text::ImportedNowChecking, length / 1024 + 1));
        if (!WriteOtp(image.data() + first, first, length))
            return -1;
        if (!verify)
            return 0;
        StepProgress();
        SetProgressText(TextOf(zelt::text::ProgrammedNowCheckingOtp, length / 2048 + 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    } else {
        SetProgressText(TextOf(zelt::text::ImportedNowChecking, length / 2048 + 1));
    }
    // Only the covered range from first to end is read back and compared.
    std::vector<uint8_t> read(length, 0);
    if (!memory_.ReadProgram(first, read.data(), length)) {
        WriteMessage(output, kError, TextOf(zelt::text::CheckFailed));
        return -1;
    }
    if (Cancelled()) {
        WriteMessage(output, kError, TextOf(zelt::text::VerifyCancelled));
        return -1;
    }
    const int differences = Compare(first, image.data() + first, read.data(), length,
                                    kMismatchLimit, zelt::text::CheckMismatchTooMany, kWarning);
    if (differences > 0) {
        if (differences <= kMismatchLimit)
            WriteMessage(output, kError, TextOf(zelt::text::CheckMismatches, differences));
        return -1;
    }
    WriteMessage(output, kNotice, TextOf(zelt::text::CheckPassed));
    return 0;
}

// The part cannot be erased: a cancel is taken between blocks only (before
// each and after the last), never inside one, and tells how many bytes of the
// code the part now holds.
bool CCodeDownload::WriteOtp(const uint8_t* bytes, uint32_t first, uint32_t length) {
    const Output output = debug_.output_;
    // done steps by 255 and is clamped to length, so the last pass lands on length exactly: with
    // length 600, done goes 0, 255, 510, 600, writing 255, 255 and 90 bytes.
    for (uint32_t done = 0;; done += static_cast<uint32_t>(kBlockBytes)) {
        done = std::min(done, length);
        ShowBytes(done, length);
        // The warning reports done, the bytes already programmed: a cancel before the first block
        // reports 0, and one after the last reports the full length.
        if (Cancelled()) {
            WriteMessage(output, kNotice, TextOf(zelt::text::DownloadCancelled));
            WriteMessage(output, kWarning,
                         TextOf(zelt::text::OtpProgrammingCancelled, static_cast<unsigned>(done),
                                static_cast<unsigned>(length)));
            return false;
        }
        if (done == length)
            return true;
        const size_t count = std::min<size_t>(kBlockBytes, length - done);
        // A failed write stops at once; bytes written before it stay in the part.
        if (!memory_.WriteProgram(first + done, bytes + done, count)) {
            WriteMessage(output, kError, TextOf(zelt::text::ProgrammingFailed));
            return false;
        }
    }
}
