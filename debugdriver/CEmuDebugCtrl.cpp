/*
 * Drives the emulator board over CHostLink: a command is a frame of register-prefix and value byte
 * pairs ending in an execute byte, sent as one block over USB or byte by byte with pauses over
 * serial, and most commands are confirmed by a following identification exchange. Identify records
 * boardKind_, which then picks among the command forms for special-register, status, ADC and
 * sample reads. SetChip must run before sampling, ADC reads or configuration, since it fills the
 * watch list, the sample buffer, the ADC address and the install folder the configuration files
 * come from. RunLoop polls the status byte until the target halts, fails or a stop is honoured,
 * reading ADC values and posting samples and breakpoint outcomes on the way.
 */
#include "debugdriver/CEmuDebugCtrl.h"

#include "common/BoundedFile.h"
#include "common/OutputColour.h"
#include "common/TextIds.h"
#include "common/TextUtil.h"
#include "debugdriver/BoardProtocol.h"
#include "debugdriver/CDriverDialogs.h"
#include "debugdriver/ChipTable.h"
#include "debugdriver/DriverText.h"
#include "debugdriver/interface/DebugEvents.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

using driver::TextOf;
using driver::WriteMessage;
using zelt::OutputColour::kError;
using zelt::OutputColour::kNote;
using zelt::OutputColour::kWarning;

namespace {

using namespace driver::board;

// statusRetries_ is reset only when RunLoop starts, not after a good read, so the twelfth failed
// status read anywhere in one run ends it.
constexpr int kStatusRetries = 11;
// A board that stops answering ends the run within this time after its first
// failed poll, however long each read waits.
constexpr auto kStatusRecoveryLimit = std::chrono::milliseconds(1000);

void SleepMs(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Steady-clock milliseconds, used only as differences between ADC samples, so the clock's epoch
// does not matter.
int64_t TickCount() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// readRemap_ redirects three addresses for reads only; writes always use the address as given.
// adcAddress_ and programSize_ keep these defaults until SetChip.
CEmuDebugCtrl::CEmuDebugCtrl()
    : readRemap_{{0x0FE0, 0x0F54}, {0x0FE8, 0x0F55}, {0x0FD8, 0x0F56}}, adcAddress_(driver::kNoAdc),
      programSize_(driver::kDefaultProgramSize) {}

CEmuDebugCtrl::~CEmuDebugCtrl() = default;

// A segment map that cannot be read or is refused gives an empty watch list rather than a failure.
void CEmuDebugCtrl::SetChip(const std::string& chip, const std::string& installFolder) {
    chip_ = chip;
    installFolder_ = installFolder;
    std::string map;
    watches_ = zelt::ReadBoundedFile(installFolder + "Cfg/Register/" + chip + ".sc",
                                     zelt::FileKind::SegmentMap, map) == zelt::FileRefusal::None
                   ? driver::ParseWatchList(map)
                   : driver::WatchList();
    const driver::ChipInfo info = driver::LookupChip(chip);
    adcAddress_ = info.adcAddress;
    programSize_ = info.programSize;
    // The buffer is at least 52 bytes, or the address rows plus the block bytes when that is more;
    // unread bytes stay 0 and SampleRegisters fills it from index 0.
    samples_.assign(std::max<size_t>(52, watches_.addresses.size() + watches_.blockBytes), 0);
}

void CEmuDebugCtrl::SetLinkSettings(const driver::DriverSettings& settings) {
    link_.SetPort(settings.portType, settings.port, settings.baudRate);
}

// An address without an entry is read where it is.
uint16_t CEmuDebugCtrl::RemapForRead(uint16_t address) const {
    const auto found = readRemap_.find(address);
    return found == readRemap_.end() ? address : found->second;
}

// --- Link and identity ------------------------------------------------------

bool CEmuDebugCtrl::Connect(Output output, int connectingText, int failedText, int connectedText) {
    WriteMessage(output, kNote, TextOf(connectingText));
    // Connected means the board answered: its identity decides the command
    // forms and whether it needs its configuration first.
    lastIdentification_ = 0;
    // Only a recognized identification counts as connected; on either failure the link is closed,
    // so a failed Connect never leaves it open, and the link's error text (set by Identify when
    // the reply was wrong) is written first.
    if (!link_.LinkConnect() || !Identify()) {
        WriteMessage(output, kError, link_.LinkErrorText() + "\r\n");
        WriteMessage(output, kError, TextOf(failedText));
        link_.LinkClose();
        return false;
    }
    WriteMessage(output, kNote, TextOf(connectedText));
    return true;
}

void CEmuDebugCtrl::Disconnect() {
    if (link_.LinkIsOpen())
        link_.LinkClose();
}

// Reply 0x5F gives kind 1, 0xF5 or 0x50 kind 2; any other reply returns false and leaves
// boardKind_ as it was. lastIdentification_ keeps the raw reply, or 0 when the exchange failed,
// for NeedsConfiguration and WaitUntilConfigured.
bool CEmuDebugCtrl::Identify() {
    uint8_t reply = 0;
    const bool moved = link_.SendByte(kIdentify) && link_.ReceiveByte(reply);
    lastIdentification_ = moved ? reply : 0;
    if (moved && reply == 0x5F) {
        boardKind_ = 1;
        return true;
    }
    if (moved && (reply == 0xF5 || reply == 0x50)) {
        boardKind_ = 2;
        return true;
    }
    // Taken before SetLinkErrorText replaces it.
    const std::string linkError = link_.LinkErrorText();
    // The reply byte is printed as 0 when nothing was received. The link's own reason is appended
    // only if it does not already contain this failure text, so repeated failed identifications do
    // not pile the text up.
    std::string text = zelt::Format("与设备通信失败. 返回值 = 0x%02x.", moved ? reply : 0);
    // A transfer that failed keeps its own reason beside ours.
    if (!moved && !linkError.empty() && linkError.find("与设备通信失败") == std::string::npos)
        text += " " + linkError;
    link_.SetLinkErrorText(text);
    return false;
}

// --- Frames -----------------------------------------------------------------

bool CEmuDebugCtrl::SendCommand(uint8_t function, const Registers& registers) {
    // Example: address 0x012345 with programAddress and data 7 gives kFunction, function,
    // kAddressLow 0x45, kAddressHigh 0x23, kAddressUpper 0x01, kData 7, kExecute; without
    // programAddress the bits above 16 are not sent.
    std::vector<uint8_t> frame = {kFunction, function};
    if (registers.address) {
        const uint32_t address = *registers.address;
        frame.insert(frame.end(), {kAddressLow, static_cast<uint8_t>(address)});
        frame.insert(frame.end(), {kAddressHigh, static_cast<uint8_t>(address >> 8)});
        if (registers.programAddress)
            frame.insert(frame.end(), {kAddressUpper, static_cast<uint8_t>(address >> 16)});
    }
    if (registers.data)
        frame.insert(frame.end(), {kData, *registers.data});
    if (registers.data2)
        frame.insert(frame.end(), {kData2, *registers.data2});
    frame.push_back(kExecute);
    if (link_.IsUsb())
        return link_.SendBlock(frame.data(), frame.size());
    // Serial: each byte alone, and a further pause after every register pair.
    for (size_t i = 0; i < frame.size(); ++i) {
        if (!link_.SendByte(frame[i]))
            return false;
        // Odd indexes are the value byte of a pair, so the pause follows each pair; the closing
        // execute byte sits at an even index and gets none.
        if (i % 2 == 1)
            link_.Pause();
    }
    return true;
}

// The board's only confirmation is answering the identification that follows the command.
bool CEmuDebugCtrl::SendAndIdentify(uint8_t function, const Registers& registers) {
    return SendCommand(function, registers) && Identify();
}

// The board answers a register prefix with that register's byte.
bool CEmuDebugCtrl::ReadRegister(uint8_t prefix, uint8_t& value) {
    return link_.SendByte(prefix) && link_.ReceiveByte(value);
}

// Any byte other than USB::kAcknowledge fails, with the byte put in the link's error text.
bool CEmuDebugCtrl::ExpectAcknowledge() {
    uint8_t reply = 0;
    if (!ReadRegister(kDataOrAck, reply))
        return false;
    if (reply != USB::kAcknowledge) {
        link_.SetLinkErrorText(zelt::Format("与设备通信失败. 返回值 = 0x%02x.", reply));
        return false;
    }
    return true;
}

// --- Commands ---------------------------------------------------------------

bool CEmuDebugCtrl::Halt() {
    // One reply byte is read and discarded before the identification; on serial four link pauses
    // and 50 ms come first.
    if (!SendCommand(kHalt, {}))
        return false;
    if (link_.IsSerial()) {
        for (int i = 0; i < 4; ++i)
            link_.Pause();
        SleepMs(50);
    }
    uint8_t ignored = 0;
    if (!link_.ReceiveByte(ignored))
        return false;
    return Identify();
}

// Neither reset nor run waits for any answer; the run loop's status polls see the result.
bool CEmuDebugCtrl::ResetTarget() {
    return SendCommand(kReset, {});
}

bool CEmuDebugCtrl::Step() {
    if (!SendCommand(kStep, {}))
        return false;
    SleepMs(5);
    return Identify();
}

bool CEmuDebugCtrl::Run() {
    return SendCommand(kRun, {});
}

// A kind-2 board on USB has its USB link purged before the PC is asked for.
bool CEmuDebugCtrl::ReadPC(int32_t& pc) {
    if (boardKind_ == 2 && link_.IsUsb() && !link_.Usb().Purge())
        return false;
    if (!SendCommand(kReadPc, {}))
        return false;
    uint8_t bytes[3] = {};
    if (!ReadRegister(kResult0, bytes[0]) || !ReadRegister(kResult1, bytes[1]) ||
        !ReadRegister(kResult2, bytes[2]))
        return false;
    // The three result registers are least significant first: 0x34, 0x12, 0x01 give 0x011234, that
    // is 70196.
    pc = bytes[2] * 65536 + bytes[1] * 256 + bytes[0];
    return Identify();
}

// The PC is sent as a program address, with all three address bytes; the identification between
// the two 5 ms waits decides the result.
bool CEmuDebugCtrl::WritePC(int32_t pc) {
    const Registers registers{.address = static_cast<uint32_t>(pc), .programAddress = true};
    if (!SendCommand(kWritePc, registers))
        return false;
    SleepMs(5);
    const bool ok = Identify();
    SleepMs(5);
    return ok;
}

// This frame has no register prefixes: the two address bytes follow the function and the count
// replaces the execute byte, and the board answers with count bytes. The address is used as given,
// and count fits one byte, so at most 255.
bool CEmuDebugCtrl::ReadSpecialBlock(uint16_t address, uint8_t* buffer, uint8_t count) {
    const uint8_t frame[] = {kFunction, kReadSpecial, static_cast<uint8_t>(address),
                             static_cast<uint8_t>(address >> 8), count};
    return link_.SendBlock(frame, sizeof frame) && link_.ReceiveBlock(buffer, count);
}

// Three forms, all on the remapped address: kind 2 on USB reads a block of one, kind 1 on USB
// sends a bare frame ending in kExecute and reads one byte, and serial sends a register frame and
// reads kDataOrAck.
bool CEmuDebugCtrl::ReadSpecialRegister(uint16_t address, uint8_t& value) {
    const uint16_t source = RemapForRead(address);
    if (link_.IsUsb()) {
        // A board of kind 2 takes the count in place of the execute byte.
        if (boardKind_ == 2)
            return ReadSpecialBlock(source, &value, 1);
        const uint8_t frame[] = {kFunction, kReadSpecial, static_cast<uint8_t>(source),
                                 static_cast<uint8_t>(source >> 8), kExecute};
        return link_.SendBlock(frame, sizeof frame) && link_.ReceiveByte(value);
    }
    const Registers registers{.address = source};
    return SendCommand(kReadSpecial, registers) && ReadRegister(kDataOrAck, value);
}

bool CEmuDebugCtrl::WriteSpecialRegister(uint16_t address, uint8_t value) {
    const Registers registers{.address = address, .data = value};
    return SendAndIdentify(kWriteSpecial, registers);
}

// The index is reduced modulo 8 to a channel, so indexes 2 and 10 both use channel 2.
bool CEmuDebugCtrl::SetHardwareBreakpoint(int index, int32_t address) {
    const Registers registers{.address = static_cast<uint32_t>(address),
                              .programAddress = true,
                              .data = static_cast<uint8_t>(index % kHardwareBreakpoints)};
    return SendAndIdentify(kSetBreakpoint, registers);
}

bool CEmuDebugCtrl::ClearHardwareBreakpoint(int index) {
    const Registers registers{.data = static_cast<uint8_t>(index % kHardwareBreakpoints)};
    return SendAndIdentify(kClearBreakpoint, registers);
}

// Stops at the first channel that fails, leaving the later channels as they were.
bool CEmuDebugCtrl::ClearAllBreakpoints() {
    for (int channel = 0; channel < kHardwareBreakpoints; ++channel)
        if (!ClearHardwareBreakpoint(channel))
            return false;
    return true;
}

// Data reads are remapped; program-byte reads below are not.
bool CEmuDebugCtrl::ReadData(uint16_t address, uint8_t& value) {
    const Registers registers{.address = RemapForRead(address)};
    return SendCommand(kReadData, registers) && ReadRegister(kDataOrAck, value);
}

bool CEmuDebugCtrl::WriteData(uint16_t address, uint8_t value) {
    const Registers registers{.address = address, .data = value};
    return SendAndIdentify(kWriteData, registers);
}

bool CEmuDebugCtrl::ReadProgramByte(uint32_t address, uint8_t& value) {
    const Registers registers{.address = address, .programAddress = true};
    return SendCommand(kReadProgramByte, registers) && ReadRegister(kDataOrAck, value);
}

// Unlike the other writes this one sends data2 as 0 and is confirmed by an acknowledge byte, not
// by an identification.
bool CEmuDebugCtrl::WriteProgramByte(uint32_t address, uint8_t value) {
    const Registers registers{
        .address = address, .programAddress = true, .data = value, .data2 = 0};
    return SendCommand(kWriteProgramByte, registers) && ExpectAcknowledge();
}

// A count of 0 succeeds without sending anything; over 255 fails because the count travels in one
// data byte. Each byte then goes as kData, byte, kExecute; for two bytes the serial path pauses
// after indexes 1 and 4.
bool CEmuDebugCtrl::WriteProgramBlock(uint32_t address, const uint8_t* bytes, size_t count) {
    if (count == 0 || count > 255)
        return count == 0;
    const Registers registers{
        .address = address, .programAddress = true, .data = static_cast<uint8_t>(count)};
    if (!SendCommand(kWriteProgramBlock, registers))
        return false;
    std::vector<uint8_t> body;
    body.reserve(count * 3);
    for (size_t i = 0; i < count; ++i)
        body.insert(body.end(), {kData, bytes[i], kExecute});
    if (link_.IsUsb()) {
        if (!link_.SendBlock(body.data(), body.size()))
            return false;
    } else {
        for (size_t i = 0; i < body.size(); ++i) {
            if (!link_.SendByte(body[i]))
                return false;
            if (i % 3 == 1)
                link_.Pause();
        }
    }
    return Identify();
}

// Same count rule as the block write.
bool CEmuDebugCtrl::ReadProgramBlock(uint32_t address, uint8_t* buffer, size_t count) {
    if (count == 0 || count > 255)
        return count == 0;
    if (link_.IsSerial())
        return ReadBlockByteByByte(kReadProgramByte, address, true, buffer, count);
    return ReadBlockInOneCommand(kReadProgramBlock, address, true, buffer, count);
}

bool CEmuDebugCtrl::ReadDataBlock(uint16_t address, uint8_t* buffer, size_t count) {
    if (count == 0 || count > 255)
        return count == 0;
    if (link_.IsSerial())
        return ReadBlockByteByByte(kReadData, address, false, buffer, count);
    return ReadBlockInOneCommand(kReadDataBlock, address, false, buffer, count);
}

// Serial: one read command per byte, each answered with one byte. The
// commands follow one another at the link's pace without waiting for each
// answer (a board answers within the pause anyway); the answers are taken
// together at the end, so that the board's latency is paid once per block.
bool CEmuDebugCtrl::ReadBlockByteByByte(uint8_t function, uint32_t address, bool programAddress,
                                        uint8_t* buffer, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // Data addresses are cut to 16 bits and remapped one byte at a time, so only the byte at a
        // remapped address is read from elsewhere.
        const uint32_t at = address + static_cast<uint32_t>(i);
        const Registers registers{.address =
                                      programAddress ? at : RemapForRead(static_cast<uint16_t>(at)),
                                  .programAddress = programAddress};
        // The kDataOrAck prefix after each command asks for its answer, which DeferReceive then
        // leaves pending.
        if (!SendCommand(function, registers) || !link_.SendByte(kDataOrAck))
            return false;
        link_.DeferReceive();
    }
    return link_.ReceiveDeferred(buffer, count);
}

// USB: one command names the block; the board answers with its bytes.
bool CEmuDebugCtrl::ReadBlockInOneCommand(uint8_t function, uint32_t address, bool programAddress,
                                          uint8_t* buffer, size_t count) {
    // The count goes in the data register; the board's count bytes are followed by an
    // identification.
    const Registers registers{
        .address = address, .programAddress = programAddress, .data = static_cast<uint8_t>(count)};
    if (!SendCommand(function, registers))
        return false;
    return link_.ReceiveBlock(buffer, count) && Identify();
}

// Serial reads the status register by its prefix; USB reads the special register at
// kStatusAddress, as a block for kind 2.
bool CEmuDebugCtrl::ReadStatus(uint8_t& status) {
    if (!link_.IsUsb())
        return ReadRegister(kStatus, status);
    if (boardKind_ == 2)
        return ReadSpecialBlock(kStatusAddress, &status, 1);
    return ReadSpecialRegister(kStatusAddress, status);
}

// An ADC address above 0x0FFF is refused and value is left unchanged.
bool CEmuDebugCtrl::ReadAdcValue(int channel, uint32_t& value) {
    if (adcAddress_ > 0x0FFF)
        return false;
    // Channel 2 reads the three bytes starting 3 above the first channel's.
    const uint16_t address = static_cast<uint16_t>(adcAddress_ + (channel == 2 ? 3 : 0));
    uint8_t bytes[3] = {};
    bool ok = true;
    if (boardKind_ == 2 && link_.IsUsb()) {
        ok = ReadSpecialBlock(address, bytes, 3);
    } else {
        for (int i = 0; ok && i < 3; ++i)
            ok = ReadSpecialRegister(static_cast<uint16_t>(address + i), bytes[i]);
    }
    // value is written only when all three bytes arrived; they are most significant first, so
    // 0x01, 0x02, 0x03 give 0x010203.
    if (ok)
        value =
            static_cast<uint32_t>(bytes[0]) << 16 | static_cast<uint32_t>(bytes[1]) << 8 | bytes[2];
    return ok;
}

// Serial returns 0 and samples nothing.
size_t CEmuDebugCtrl::SampleRegisters() {
    if (!link_.IsUsb())
        return 0;
    size_t count = 0;
    if (boardKind_ == 1) {
        link_.Usb().SetLatency(2);
        for (const std::optional<uint16_t>& address : watches_.addresses) {
            // An empty row is skipped but still counted, so each sample keeps its row's index; the
            // first failed read stops the loop and the count so far is returned.
            if (address && !ReadSpecialRegister(*address, samples_[count]))
                break;
            ++count;
        }
    } else {
        for (const driver::RegisterBlock& block : watches_.blocks) {
            // Blocks fill consecutive positions in their list order.
            if (!ReadSpecialBlock(block.address, samples_.data() + count, block.size))
                break;
            count += block.size;
        }
    }
    // Restored after either path, including after a failed read.
    link_.Usb().SetLatency(16);
    return count;
}

// --- Board configuration ----------------------------------------------------

void CEmuDebugCtrl::SetUsbTimeouts(int milliseconds) {
    if (link_.IsUsb())
        link_.Usb().SetTimeouts(milliseconds, milliseconds);
}

// After the 2-byte header, a header of kFrameAddress and the function with 0x80 set (0x10 becomes
// 0x90) marks an exception reply of 5 bytes with its code third; otherwise 4 bytes are read. The
// last two bytes are the CRC of the rest, low byte first.
bool CEmuDebugCtrl::ExchangeFrame(const std::vector<uint8_t>& request, uint8_t function,
                                  uint8_t* exceptionCode) {
    *exceptionCode = 0;
    if (link_.IsUsb())
        link_.Usb().PurgeQuiet();
    if (!link_.SendBlock(request.data(), request.size()))
        return false;
    std::vector<uint8_t> reply(2);
    if (!link_.ReceiveBlock(reply.data(), 2))
        return false;
    const bool exception = reply[0] == kFrameAddress && reply[1] == (function | 0x80);
    reply.resize(exception ? 5 : 4);
    if (!link_.ReceiveBlock(reply.data() + 2, reply.size() - 2))
        return false;
    const size_t covered = reply.size() - 2;
    const uint16_t crc = driver::Crc16Modbus(reply.data(), covered);
    const bool crcOk = reply[covered] == (crc & 0xFF) && reply[covered + 1] == (crc >> 8);
    // An exception with a good CRC hands back its code and fails; success needs a good CRC and the
    // expected address and function. Anything else fails with the second byte in the error text.
    if (crcOk && exception) {
        *exceptionCode = reply[2];
        return false;
    }
    if (crcOk && reply[0] == kFrameAddress && reply[1] == function)
        return true;
    link_.SetLinkErrorText(zelt::Format("与设备通信失败. 返回值 = 0x%02x.", reply[1]));
    return false;
}

// The frame is the address byte, the function, the payload and its CRC. Only the begin frame is
// retried, once after 1 ms, and only when the board answered busy.
bool CEmuDebugCtrl::SendConfigurationFrame(uint8_t function, const std::vector<uint8_t>& payload,
                                           int timeoutMs) {
    SetUsbTimeouts(timeoutMs);
    std::vector<uint8_t> frame(2 + payload.size());
    frame[0] = kFrameAddress;
    frame[1] = function;
    std::copy(payload.begin(), payload.end(), frame.begin() + 2);
    AppendFrameCrc(frame);
    uint8_t exception = 0;
    bool ok = ExchangeFrame(frame, function, &exception);
    if (!ok && function == kConfigBegin && exception == kExceptionBusy) {
        SleepMs(1);
        ok = ExchangeFrame(frame, function, &exception);
    }
    return ok;
}

// The index file names the configuration file for chip_; configuration_ is replaced only when both
// files were read.
bool CEmuDebugCtrl::LoadConfiguration(driver::BoardConfigEntry& entry) {
    const std::string folder = installFolder_ + "Cfg/Fpga/";
    std::string text;
    if (zelt::ReadBoundedFile(folder + "ZELTExploit.cfg", zelt::FileKind::BoardIndex, text) !=
        zelt::FileRefusal::None)
        return false;
    entry = driver::ParseBoardConfig(text, chip_);
    // A file larger than the board can take is refused, not cut.
    if (!entry.found || zelt::ReadFileUpTo(folder + entry.cfgFile, kMaxConfigurationBytes, text) !=
                            zelt::FileRefusal::None)
        return false;
    configuration_.assign(text.begin(), text.end());
    return true;
}

// Begin, data, mode and finish go out in that order, each only after the one before succeeded; the
// begin frame goes out before the files are read. USB timeouts return to the default whatever the
// outcome.
bool CEmuDebugCtrl::ConfigureBoard() {
    bool ok = SendConfigurationFrame(kConfigBegin, {}, 500);
    driver::BoardConfigEntry entry;
    ok = ok && LoadConfiguration(entry);
    if (ok) {
        const uint32_t length = static_cast<uint32_t>(configuration_.size());
        std::vector<uint8_t> payload(4 + length);
        for (int i = 0; i < 4; ++i)
            payload[i] = static_cast<uint8_t>(length >> (24 - 8 * i));
        std::copy(configuration_.begin(), configuration_.end(), payload.begin() + 4);
        ok = SendConfigurationFrame(kConfigData, payload, 1000);
    }
    if (ok) {
        SleepMs(1);
        std::vector<uint8_t> payload(2 + entry.cfgFile.size());
        // The first byte is the name's length plus one, so a name of five characters gives 6, and
        // names of 255 or more are refused.
        payload[0] = static_cast<uint8_t>(entry.cfgFile.size() + 1);
        payload[1] = entry.mode;
        std::copy(entry.cfgFile.begin(), entry.cfgFile.end(), payload.begin() + 2);
        ok = entry.cfgFile.size() < 255 && SendConfigurationFrame(kConfigMode, payload, 1000);
    }
    ok = ok && SendConfigurationFrame(kConfigFinish, {}, 500);
    SetUsbTimeouts(USB::kDefaultTimeoutMs);
    return ok;
}

void CEmuDebugCtrl::WaitUntilConfigured() {
    for (int wait = 0; wait < 4; ++wait) {
        SleepMs(500);
        // Only the first three waits identify; the fourth only sleeps, so a board that never
        // answers 0xF5 costs 2 s and the caller learns this from LastIdentification.
        if (wait < 3 && Identify() && lastIdentification_ == 0xF5)
            return;
    }
}

// --- The run loop -----------------------------------------------------------

bool CEmuDebugCtrl::PollStatus(RunLoopContext& context, uint8_t& status) {
    // Retries every 100 ms. The one-second limit counts from the first failure within this call,
    // while the retry count runs across the whole run.
    bool failing = false;
    std::chrono::steady_clock::time_point firstFailure;
    while (!ReadStatus(status)) {
        const auto now = std::chrono::steady_clock::now();
        if (!failing)
            firstFailure = now;
        failing = true;
        if (++statusRetries_ > kStatusRetries || now - firstFailure >= kStatusRecoveryLimit) {
            context.session.SetStopReason(StopReason::TargetFailure);
            return false;
        }
        SleepMs(100);
    }
    return true;
}

// The 100 ms wait comes before the PC read. Rows with address -1 are unused, and the first row
// matching the PC is taken.
CEmuDebugCtrl::HaltOutcome CEmuDebugCtrl::HandleHalt(RunLoopContext& context) {
    SleepMs(100);
    int32_t pc = -1;
    if (!ReadPC(pc)) {
        context.session.SetStopReason(StopReason::TargetFailure);
        return HaltOutcome::Failed;
    }
    DEBUG_BP* match = nullptr;
    for (int i = 0; i < kBreakpointRows && !match; ++i)
        if (context.breakpoints[i].address != -1 && context.breakpoints[i].address == pc)
            match = &context.breakpoints[i];
    // A requested stop ends the run even on a breakpoint short of its count.
    if (!match || context.session.StopRequested()) {
        context.session.SetStopReason(StopReason::Halted);
        SleepMs(50);
        return HaltOutcome::Finished;
    }
    // With hitCount 3 the first two halts raise hits to 1 and 2 and resume; the third stops and
    // resets hits to 0. A hitCount of 0 or 1 stops at the first halt.
    if (match->hits + 1 < match->hitCount) {
        ++match->hits;
        // The line is printed one higher than stored.
        WriteMessage(context.output, kNote,
                     TextOf(zelt::text::BreakpointHitDetails, match->address, match->hitCount,
                            match->hits, match->fileIndex, match->line + 1));
        return Run() ? HaltOutcome::Resumed : HaltOutcome::Failed;
    }
    match->hits = 0;
    WriteMessage(context.output, kWarning,
                 TextOf(zelt::text::StoppedAtBreakpoint, match->address, match->hitCount));
    context.session.SetStopReason(StopReason::Breakpoint);
    SleepMs(50);
    return HaltOutcome::Finished;
}

// The creation record's handles say what the session wants sampled: a null
// handle is not sampled. Nothing here asks which panes exist or are shown.
void CEmuDebugCtrl::PostSamples(RunLoopContext& context, uint8_t status) {
    // The display sample count is capped at the buffer's size.
    if (context.displayWindow) {
        // One byte per data row of the segment map, in its order, as the pane
        // counts them; a byte the link could not read keeps its last value.
        SampleRegisters();
        const size_t rows = std::min(watches_.addresses.size(), samples_.size());
        PostDebugEvent(context.displayWindow,
                       DisplayRamEvent{{samples_.begin(), samples_.begin() + rows}});
    }
    const int channels = driver::HasSecondAdcChannel(chip_) ? 2 : 1;
    for (int channel = 0; channel < channels; ++channel) {
        // Each call sends the last ADC code to the frame window even if no new one was read; the
        // channel number is 1-based.
        PostDebugEvent(context.frameWindow, AdcCodeEvent{channel + 1, adcValue_[channel]});
        const uint8_t bit = channel == 0 ? kStatusNewAdc : kStatusNewAdc2;
        const WindowHandle adcWindow = channel == 0 ? context.adcWindow1 : context.adcWindow2;
        // A sample event goes out only when the status flags a new value and the channel has a
        // window; it carries the interval in milliseconds.
        if ((status & bit) && adcWindow)
            PostDebugEvent(adcWindow,
                           AdcSampleEvent{channel + 1, static_cast<uint32_t>(adcInterval_[channel]),
                                          adcValue_[channel]});
    }
}

// Unless the stop is forced, a sleeping target of a chip on the sleep-warning list needs the
// user's approval; a refusal clears the request and the run goes on. After a successful halt the
// next poll sees the halted status and HandleHalt ends the run as Halted, because the stop is
// still requested.
bool CEmuDebugCtrl::HandleStopRequest(RunLoopContext& context, bool sleeping) {
    if (sleeping && !context.session.StopIsForced() && driver::IsSleepWarningChip(chip_) &&
        !CDriverDialogs::Current().ConfirmStopWhileSleeping(context.frameWindow)) {
        context.session.ClearStopRequest();
        return true;
    }
    if (Halt())
        return true;
    context.session.SetStopReason(StopReason::TargetFailure);
    return false;
}

bool CEmuDebugCtrl::RunLoop(RunLoopContext& context) {
    if (!Run()) {
        context.session.SetStopReason(StopReason::TargetFailure);
        return false;
    }
    // Each run starts with a zero interval for both channels and a fresh retry count.
    firstSample_[0] = firstSample_[1] = true;
    statusRetries_ = 0;
    CSessionState& session = context.session;
    // The status polls may not wait the serial link's full transfer time, so
    // that a silent board ends the run promptly.
    link_.Serial().SetTransferWaitMs(1000);
    bool ok = true;
    while (true) {
        uint8_t status = 0;
        if (!PollStatus(context, status)) {
            ok = false;
            break;
        }
        const bool running = (status & kStatusHalted) == 0;
        const bool sleeping = (status & kStatusSleeping) != 0;
        // Only a running target moves the session's state here; a halt is handled below.
        if (running)
            session.MoveTo(sleeping ? SessionState::Sleeping : SessionState::Running);
        for (int channel = 0; channel < 2; ++channel) {
            const uint8_t bit = channel == 0 ? kStatusNewAdc : kStatusNewAdc2;
            // ADC values are read only while running and awake, when the status flags a new value,
            // and for the second channel only on chips that have one.
            if (!running || sleeping || !(status & bit) ||
                (channel == 1 && !driver::HasSecondAdcChannel(chip_)))
                continue;
            const int64_t now = TickCount();
            if (ReadAdcValue(channel + 1, adcValue_[channel])) {
                // Reads at 1000 ms and 1250 ms give 250; a failed read leaves the tick alone, so
                // the next interval spans it.
                adcInterval_[channel] = firstSample_[channel] ? 0 : now - adcTick_[channel];
                adcTick_[channel] = now;
                firstSample_[channel] = false;
            }
        }
        // A halt with the sleep bit set ends the run as Halted without reading the PC or checking
        // breakpoints.
        if (sleeping && !running) {
            session.SetStopReason(StopReason::Halted);
            SleepMs(50);
            break;
        }
        if (!running) {
            const HaltOutcome outcome = HandleHalt(context);
            if (outcome == HaltOutcome::Failed)
                ok = false;
            if (outcome != HaltOutcome::Resumed)
                break;
        } else if (!sleeping) {
            PostSamples(context, status);
        }
        if (session.StopRequested() && !HandleStopRequest(context, sleeping)) {
            ok = false;
            break;
        }
    }
    link_.Serial().SetTransferWaitMs(CSerial::kTransferWaitMs);
    return ok;
}
