/*
 * Acts as the board's configuration loader, one frame at a time: after Begin() the caller feeds
 * bytes, the frame's full length is worked out from its function byte and length fields as they
 * arrive, and a complete frame has its CRC checked and is answered or refused. Accepted frames
 * move a stage machine from begin to data to mode to finish, and a frame out of that order gets an
 * exception reply. The mode frame is compared with the chip's section of ZELTExploit.cfg in the
 * FPGA folder and with the file named there, against the data taken earlier. Refusals and bad CRCs
 * are reported through log_.
 */
#include "tools/vboard/CBoardLoader.h"

#include "tools/vboard/BoardWire.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using namespace vboard::wire;

// Every frame ends in a two-byte CRC, low byte first.
constexpr size_t kCrcBytes = 2;

// A line of only whitespace trims to an empty string.
std::string Trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return "";
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Strings of different lengths are unequal without comparing any characters.
bool SameNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// found becomes true on a matching section header even if the section has no keys; mode and file
// then stay empty.
struct ChipConfiguration {
    bool found = false;
    std::string mode;
    std::string file;
};

// The chip's section of ZELTExploit.cfg: ';' starts a comment, keys and
// section names compare without regard to case.
ChipConfiguration ReadChipConfiguration(std::istream& index, const std::string& chip) {
    ChipConfiguration entry;
    bool inSection = false;
    std::string line;
    while (std::getline(index, line)) {
        // The cut at the first ';' means a value cannot contain ';'.
        line = Trim(line.substr(0, line.find(';')));
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            // Each header resets inSection, so keys under other sections are skipped; if the
            // chip's section appears twice, later values overwrite earlier ones.
            inSection = SameNoCase(Trim(line.substr(1, line.size() - 2)), chip);
            entry.found |= inSection;
            continue;
        }
        const size_t equals = line.find('=');
        if (!inSection || equals == std::string::npos)
            continue;
        const std::string key = Trim(line.substr(0, equals));
        const std::string value = Trim(line.substr(equals + 1));
        // Keys other than Mode and CFGFile are ignored; Mode is kept as text and parsed as hex
        // later.
        if (SameNoCase(key, "Mode"))
            entry.mode = value;
        else if (SameNoCase(key, "CFGFile"))
            entry.file = value;
    }
    return entry;
}

} // namespace

// The address byte is put in place here, so the first fed byte lands at index 1 as the function
// byte.
void CBoardLoader::Begin() {
    frame_.assign(1, kFrameAddress);
}

// Returns 0 while the length is still unknown. For a data frame with length bytes 00 00 01 00, the
// length is 6 + 2 + 256 = 264; for a mode frame with frame_[2] = 5, it is 3 + 5 + 2 = 10.
size_t CBoardLoader::ExpectedLength() const {
    if (frame_.size() < 2)
        return 0;
    switch (frame_[1]) {
    case kConfigBegin:
    case kConfigFinish:
        return 2 + kCrcBytes;
    case kConfigData:
        if (frame_.size() < 6)
            return 0;
        return 6 + kCrcBytes +
               (static_cast<size_t>(frame_[2]) << 24 | static_cast<size_t>(frame_[3]) << 16 |
                static_cast<size_t>(frame_[4]) << 8 | frame_[5]);
    case kConfigMode:
        return frame_.size() < 3 ? 0 : 3 + frame_[2] + kCrcBytes;
    default:
        return 0;
    }
}

bool CBoardLoader::Feed(uint8_t byte, std::vector<uint8_t>& output) {
    frame_.push_back(byte);
    // Returning false means the frame is finished, answered or refused, and the caller must
    // Begin() again; true asks for more bytes.
    if (frame_.size() == 2 && byte != kConfigBegin && byte != kConfigData && byte != kConfigMode &&
        byte != kConfigFinish) {
        Refuse(byte, kExceptionIllegalFunction, "unknown configuration function", output);
        return false;
    }
    // Checked as soon as the four length bytes are in, before any payload is buffered.
    if (frame_.size() == 6 && frame_[1] == kConfigData &&
        ExpectedLength() - 6 - kCrcBytes > kMaxConfigurationBytes) {
        Refuse(kConfigData, kExceptionIllegalValue,
               "configuration data longer than the board takes", output);
        return false;
    }
    const size_t length = ExpectedLength();
    if (length == 0 || frame_.size() < length)
        return true;
    Answer(output);
    return false;
}

void CBoardLoader::Reply(uint8_t function, std::vector<uint8_t>& output) {
    std::vector<uint8_t> reply = {kFrameAddress, function};
    const uint16_t crc = Crc16Modbus(reply.data(), reply.size());
    reply.push_back(static_cast<uint8_t>(crc));
    reply.push_back(static_cast<uint8_t>(crc >> 8));
    output.insert(output.end(), reply.begin(), reply.end());
}

void CBoardLoader::Refuse(uint8_t function, uint8_t code, const std::string& why,
                          std::vector<uint8_t>& output) {
    if (!why.empty())
        log_.Report(why, frame_);
    std::vector<uint8_t> reply = {kFrameAddress, static_cast<uint8_t>(function | kExceptionBit),
                                  code};
    const uint16_t crc = Crc16Modbus(reply.data(), reply.size());
    reply.push_back(static_cast<uint8_t>(crc));
    reply.push_back(static_cast<uint8_t>(crc >> 8));
    output.insert(output.end(), reply.begin(), reply.end());
}

void CBoardLoader::Answer(std::vector<uint8_t>& output) {
    // The CRC covers every byte except the last two.
    const size_t covered = frame_.size() - kCrcBytes;
    const uint16_t crc = Crc16Modbus(frame_.data(), covered);
    if (frame_[covered] != static_cast<uint8_t>(crc) ||
        frame_[covered + 1] != static_cast<uint8_t>(crc >> 8)) {
        // A bad CRC gets no reply and leaves the stage unchanged.
        log_.Report("configuration frame with a wrong CRC (not answered)", frame_);
        return;
    }
    const uint8_t function = frame_[1];
    switch (function) {
    case kConfigBegin:
        // The first begin is refused once as busy; the retry then succeeds. A begin from any stage
        // goes back to Begun.
        if (busyOnce_) {
            busyOnce_ = false;
            Refuse(function, kExceptionBusy, "", output);
            return;
        }
        stage_ = Stage::Begun;
        Reply(function, output);
        return;
    case kConfigData:
        if (stage_ != Stage::Begun)
            return Refuse(function, kExceptionIllegalValue, "configuration data before begin",
                          output);
        // Only the payload is kept, without the length header and CRC, and it replaces any earlier
        // data.
        data_.assign(frame_.begin() + 6, frame_.end() - kCrcBytes);
        stage_ = Stage::DataTaken;
        Reply(function, output);
        return;
    case kConfigMode:
        TakeMode(output);
        return;
    // Only finish reaches here, because Feed refuses every other code at the second byte.
    default: // finish
        // After Configured, any further finish is refused, since the stage is no longer ModeTaken.
        if (stage_ != Stage::ModeTaken)
            return Refuse(function, kExceptionIllegalValue, "configuration finish before mode",
                          output);
        stage_ = Stage::Configured;
        Reply(function, output);
        return;
    }
}

void CBoardLoader::TakeMode(std::vector<uint8_t>& output) {
    if (stage_ != Stage::DataTaken)
        return Refuse(kConfigMode, kExceptionIllegalValue, "configuration mode before data",
                      output);
    // [A7, 65, n + 1, mode, n characters, CRC]
    if (frame_[2] < 2)
        return Refuse(kConfigMode, kExceptionIllegalValue, "configuration mode without a file name",
                      output);
    const uint8_t mode = frame_[3];
    // The name's n characters lie between the mode byte and the CRC.
    const std::string name(frame_.begin() + 4, frame_.end() - kCrcBytes);
    // An empty result means the mode frame is accepted.
    const std::string mismatch = CheckModeContents(mode, name);
    if (!mismatch.empty())
        return Refuse(kConfigMode, kExceptionIllegalValue, mismatch, output);
    stage_ = Stage::ModeTaken;
    Reply(kConfigMode, output);
}

std::string CBoardLoader::CheckModeContents(uint8_t mode, const std::string& name) {
    // The index is read again for every mode frame.
    std::ifstream index(fpgaFolder_ + "/ZELTExploit.cfg", std::ios::binary);
    const ChipConfiguration entry =
        index ? ReadChipConfiguration(index, chip_) : ChipConfiguration{};
    // An unknown chip or an unreadable index accepts the frame without comparing anything.
    if (!entry.found) {
        log_.Note("no configuration for chip '" + chip_ + "' in " + fpgaFolder_ +
                  "/ZELTExploit.cfg: the mode frame's contents are not compared");
        return "";
    }
    // Mode is read as hex, so "A" gives 10; an empty or non-hex value gives 0.
    const unsigned long expectedMode = std::strtoul(entry.mode.c_str(), nullptr, 16);
    if (mode != expectedMode)
        return "configuration mode byte differs from Mode = " + entry.mode;
    // The file name must match exactly, including case, unlike keys and section names.
    if (name != entry.file)
        return "configuration mode names '" + name + "', the chip's CFGFile is '" + entry.file +
               "'";
    std::ifstream file(fpgaFolder_ + "/" + entry.file, std::ios::binary);
    // A file that did not open reads as empty, so is_open is checked along with the contents.
    const std::vector<uint8_t> expected((std::istreambuf_iterator<char>(file)), {});
    if (!file.is_open() || expected != data_)
        return "configuration data differs from " + entry.file + " (" +
               std::to_string(data_.size()) + " bytes received, " +
               std::to_string(expected.size()) + " in the file)";
    return "";
}
