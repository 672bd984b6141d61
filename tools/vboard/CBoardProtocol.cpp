/*
 * Runs the board's side of the register protocol as a state machine that is driven one byte at a
 * time. Feed sends each host byte, by state_, to a handler or to the loader. A command gathers
 * register values into values_ and registers_ until the execute byte. CheckCommand then either
 * passes it to Execute or has it reported through Violation. Execute leaves in followUp_ the reads
 * the host must send next, and OnIdle checks them byte by byte. EndOfLink reports a command or
 * follow-up sequence that was left unfinished.
 */
#include "tools/vboard/CBoardProtocol.h"

#include "tools/vboard/BoardWire.h"

#include <cstdio>

namespace {

using namespace vboard::wire;

// Two uppercase hex digits, e.g. 0x2A gives "2A"; eight chars hold them and the terminator with
// room to spare.
std::string HexByte(uint8_t byte) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X", byte);
    return text;
}

// Lists, space-separated, each prefix from kAddressLow to kData2 whose RegisterBit is set, e.g.
// "22 23 25", or "none" when no bit is set.
std::string RegisterNames(uint8_t registers) {
    std::string names;
    for (uint8_t prefix = kAddressLow; prefix <= kData2; ++prefix)
        if (registers & RegisterBit(prefix))
            names += (names.empty() ? "" : " ") + HexByte(prefix);
    return names.empty() ? "none" : names;
}

} // namespace

void CBoardProtocol::Violation(const std::string& what, std::vector<uint8_t> bytes) {
    log_.Report(what, bytes);
}

uint8_t CBoardProtocol::IdentityByte() const {
    switch (identity_) {
    case Identity::Kind1:
        return kIdentityKind1;
    case Identity::Kind2:
        return kIdentityKind2;
    default:
        return kIdentityUnconfigured;
    }
}

// Registers 22, 23, 24 as a little-endian 24-bit address: values_ {0x34, 0x12, 0x01} give
// 0x011234.
uint32_t CBoardProtocol::ProgramAddress() const {
    return values_[0] | static_cast<uint32_t>(values_[1]) << 8 |
           static_cast<uint32_t>(values_[2]) << 16;
}

// Registers 22 and 23 only: values_ {0x48, 0x0F} give 0x0F48.
uint16_t CBoardProtocol::DataAddress() const {
    return static_cast<uint16_t>(values_[0] | values_[1] << 8);
}

// Bytes are handled one at a time against state_, so a command split across calls resumes where
// the last call stopped.
void CBoardProtocol::Feed(const uint8_t* bytes, size_t count, std::vector<uint8_t>& output) {
    for (size_t i = 0; i < count; ++i) {
        const uint8_t byte = bytes[i];
        switch (state_) {
        case State::Idle:
            OnIdle(byte, output);
            break;
        case State::FunctionCode:
            command_.push_back(byte);
            OnFunctionCode(byte);
            break;
        case State::Prefix:
            // False means the byte could not belong to the command; it is read again as the
            // possible start of the next one.
            if (!OnPrefix(byte, output))
                OnIdle(byte, output);
            break;
        case State::Value:
            command_.push_back(byte);
            // OnPrefix has already checked that prefix_ lies between kAddressLow and kData2, so
            // the index is 0..4.
            values_[prefix_ - kAddressLow] = byte;
            state_ = State::Prefix;
            break;
        case State::RawSpecial:
            command_.push_back(byte);
            OnRawSpecial(byte, output);
            break;
        case State::BlockBody:
            if (!OnBlockBody(byte))
                OnIdle(byte, output);
            break;
        case State::LoaderFrame:
            // False from the loader ends the frame; once the loader reports configured, identity_
            // becomes Kind2, so later commands pass the unconfigured check.
            if (!loader_.Feed(byte, output)) {
                state_ = State::Idle;
                if (loader_.Configured())
                    identity_ = Identity::Kind2; // the loader hands over to the configured logic
            }
            break;
        }
    }
}

void CBoardProtocol::EndOfLink() {
    // A fault mode set by ExcuseAbandonedSequences suppresses both reports, but the state is reset
    // in every case so the next link starts clean.
    if (!excuseAbandoned_ && state_ != State::Idle)
        Violation("the link ended inside a command", command_);
    if (!excuseAbandoned_ && !followUp_.empty())
        Violation("the link ended before the host sent " + HexByte(followUp_.front()) + " after " +
                      followUpOf_,
                  {});
    state_ = State::Idle;
    followUp_.clear();
    blockRemaining_ = 0;
}

// --- Between commands ---------------------------------------------------------

void CBoardProtocol::CheckFollowUp(uint8_t byte) {
    // A matching byte consumes the head of the queue; any other byte drops the whole rest of the
    // sequence, so one stray byte gives one report.
    if (followUp_.empty())
        return;
    if (byte == followUp_.front()) {
        followUp_.pop_front();
        return;
    }
    if (!excuseAbandoned_)
        Violation(followUpOf_ + " must be followed by " + HexByte(followUp_.front()) +
                      ", the host sent " + HexByte(byte),
                  {byte});
    followUp_.clear();
}

void CBoardProtocol::OnIdle(uint8_t byte, std::vector<uint8_t>& output) {
    // Taken before CheckFollowUp, which pops the matching byte and would hide that it was
    // expected.
    const bool expected = !followUp_.empty() && followUp_.front() == byte;
    CheckFollowUp(byte);
    // The command restarts at this byte, so any violation quotes only the bytes of the current
    // command.
    command_.assign(1, byte);
    if (byte == kFunction) {
        state_ = State::FunctionCode;
        return;
    }
    if (byte == kResult0 || byte == kResult1 || byte == kResult2 || byte == kDataOrAck) {
        // An unexpected read is reported but still answered with whatever value was last stored.
        if (!expected)
            Violation("read register " + HexByte(byte) + " read when no command left a value in it",
                      {byte});
        OnReadRegister(byte, output);
        return;
    }
    if (byte == kIdentify) {
        output.push_back(IdentityByte());
        return;
    }
    if (byte == kStatus) {
        // Over USB the status read is refused without any reply byte.
        if (link_ != Link::Serial) {
            Violation("status register 48 read over USB, where the status is a data address",
                      {byte});
            return;
        }
        const uint8_t status = board_.ReadStatus();
        // A status with bit 0 clear is counted in runningStatusReads_.
        if ((status & 0x01) == 0)
            ++runningStatusReads_;
        output.push_back(status);
        return;
    }
    // The frame address starts a loader frame only while unconfigured; otherwise it falls through
    // to the violation below.
    if (byte == kFrameAddress && identity_ == Identity::Unconfigured) {
        loader_.Begin();
        state_ = State::LoaderFrame;
        return;
    }
    Violation(byte == kFrameAddress ? "configuration frame to a configured board"
                                    : "byte " + HexByte(byte) + " where a command must begin",
              {byte});
}

void CBoardProtocol::OnReadRegister(uint8_t byte, std::vector<uint8_t>& output) {
    if (byte == kDataOrAck) {
        output.push_back(dataOrAck_);
        return;
    }
    // The result registers index results_ by their offset from kResult0, matching the low-first
    // order in which ReadPC fills it.
    output.push_back(results_[byte - kResult0]);
}

// --- Commands -----------------------------------------------------------------

void CBoardProtocol::OnFunctionCode(uint8_t byte) {
    function_ = byte;
    registers_ = 0;
    // The first prefix is compared with the function prefix, which is below every register prefix,
    // so any register may come first.
    prefix_ = kFunction;
    misordered_.clear();
    // Over USB the special register read carries its address without prefixes.
    state_ = byte == kReadSpecial && link_ == Link::Usb ? State::RawSpecial : State::Prefix;
}

bool CBoardProtocol::OnPrefix(uint8_t byte, std::vector<uint8_t>& output) {
    if (byte == kExecute) {
        command_.push_back(byte);
        // Idle is set before Execute, because Execute may switch to BlockBody for a program block.
        state_ = State::Idle;
        const std::string fault = CheckCommand();
        if (!fault.empty()) {
            Violation(fault, command_);
            // A refused command still consumes its execute byte, so true is returned and nothing
            // is executed.
            return true;
        }
        Execute(output);
        return true;
    }
    if (byte < kAddressLow || byte > kData2) {
        std::vector<uint8_t> bytes = command_;
        bytes.push_back(byte);
        Violation("byte " + HexByte(byte) +
                      " inside a command, where a register prefix or the "
                      "execute byte 20 must come",
                  bytes);
        state_ = State::Idle;
        return false;
    }
    command_.push_back(byte);
    // Registers go in the order 22, 23, 24, 25, 26, each at most once.
    if (byte <= prefix_ && misordered_.empty())
        misordered_ = "register " + HexByte(byte) + " after " + HexByte(prefix_);
    prefix_ = byte;
    registers_ |= RegisterBit(byte);
    state_ = State::Value;
    return true;
}

std::string CBoardProtocol::CheckCommand() const {
    // Checks run in a fixed order and the first failure is the only one reported.
    const FunctionRow* row = FindFunction(function_);
    if (!row)
        return "unknown function code " + HexByte(function_);
    const std::string name = row->name;
    if (identity_ == Identity::Unconfigured)
        return name + " sent to an unconfigured board";
    if (!misordered_.empty())
        return name + ": " + misordered_;
    // The set of registers must equal the table's set exactly; both a missing and an extra
    // register fail.
    if (registers_ != row->registers)
        return name + " carries the registers " + RegisterNames(registers_) + ", it takes " +
               RegisterNames(row->registers);
    if (link_ == Link::Serial && (function_ == kReadProgramBlock || function_ == kReadDataBlock))
        return name + " on the serial link, where blocks are read byte by byte";
    const uint8_t data = values_[kData - kAddressLow];
    if ((function_ == kSetBreakpoint || function_ == kClearBreakpoint) &&
        data >= kBreakpointChannels)
        return name + " names breakpoint channel " + std::to_string(data);
    if (function_ == kWriteProgramByte && values_[kData2 - kAddressLow] != 0)
        return name + " with " + HexByte(values_[kData2 - kAddressLow]) + " in 26, not 00";
    if ((function_ == kWriteProgramBlock || function_ == kReadProgramBlock ||
         function_ == kReadDataBlock) &&
        data == 0)
        return name + " of 0 bytes";
    return CheckAddresses();
}

std::string CBoardProtocol::CheckAddresses() const {
    // Not null here, since CheckCommand returned early for an unknown function.
    const FunctionRow* row = FindFunction(function_);
    const bool block = function_ == kWriteProgramBlock || function_ == kReadProgramBlock ||
                       function_ == kReadDataBlock;
    // Single-byte commands count 1, and CheckCommand has already refused a block count of 0, so
    // count - 1 cannot wrap.
    const uint32_t count = block ? values_[kData - kAddressLow] : 1;
    if (!(row->registers & kRegAddressLow))
        return "";
    // The end is exclusive: with 0x8000 program bytes, address 0x7FF0 with count 0x10 passes and
    // count 0x11 fails.
    if (row->programAddress && ProgramAddress() + count > board_.ProgramBytes())
        return std::string(row->name) + " beyond the program memory of " +
               std::to_string(board_.ProgramBytes()) + " bytes";
    // The last byte is checked: address 0xFF0 with count 16 ends at 0xFFF and passes.
    if (!row->programAddress && DataAddress() + count - 1 > kLastDataAddress)
        return std::string(row->name) + " beyond data address FFF";
    return "";
}

void CBoardProtocol::Execute(std::vector<uint8_t>& output) {
    const uint8_t data = values_[kData - kAddressLow];
    // The function's name is kept for the follow-up messages in CheckFollowUp and EndOfLink.
    followUpOf_ = FindFunction(function_)->name;
    followUp_.clear();
    switch (function_) {
    case kHalt:
        board_.Halt();
        output.push_back(kAcknowledge);
        // Halt acknowledges at once and then expects the identification read; Reset and Run expect
        // nothing.
        followUp_ = {kIdentify};
        break;
    case kReset:
        board_.Reset();
        break;
    case kStep:
        board_.Step();
        followUp_ = {kIdentify};
        break;
    case kRun:
        board_.Run();
        break;
    case kReadPc: {
        const uint32_t pc = board_.ReadPC();
        results_[0] = static_cast<uint8_t>(pc);
        results_[1] = static_cast<uint8_t>(pc >> 8);
        results_[2] = static_cast<uint8_t>(pc >> 16);
        // The host must read the three PC bytes low first, then identify.
        followUp_ = {kResult0, kResult1, kResult2, kIdentify};
        break;
    }
    case kWritePc:
        board_.WritePC(ProgramAddress());
        followUp_ = {kIdentify};
        break;
    case kReadSpecial: // the serial form
        dataOrAck_ = board_.ReadMonitorRegister(DataAddress());
        followUp_ = {kDataOrAck};
        break;
    case kWriteSpecial:
    // Both functions write through board_.WriteData at the data address.
    case kWriteData:
        board_.WriteData(DataAddress(), data);
        followUp_ = {kIdentify};
        break;
    case kSetBreakpoint:
        board_.SetBreakpoint(data, ProgramAddress());
        followUp_ = {kIdentify};
        break;
    case kClearBreakpoint:
        board_.ClearBreakpoint(data);
        followUp_ = {kIdentify};
        break;
    case kReadData:
        dataOrAck_ = board_.ReadData(DataAddress());
        followUp_ = {kDataOrAck};
        break;
    case kReadProgramByte:
        dataOrAck_ = board_.ReadProgram(ProgramAddress());
        followUp_ = {kDataOrAck};
        break;
    case kWriteProgramByte:
        board_.WriteProgram(ProgramAddress(), data);
        dataOrAck_ = kAcknowledge;
        followUp_ = {kDataOrAck};
        break;
    case kWriteProgramBlock:
        // Nothing is written yet; BlockBody takes one triple per byte and sets the follow-up once
        // the last byte is written.
        blockAddress_ = ProgramAddress();
        blockRemaining_ = blockCount_ = data;
        blockPhase_ = 0;
        state_ = State::BlockBody;
        break;
    case kReadProgramBlock:
        // A program block is read one byte at a time, while a data block below is read with a
        // single ReadDataBlock.
        for (uint32_t k = 0; k < data; ++k)
            output.push_back(board_.ReadProgram(ProgramAddress() + k));
        followUp_ = {kIdentify};
        break;
    case kReadDataBlock: {
        const std::vector<uint8_t> block = board_.ReadDataBlock(DataAddress(), data);
        output.insert(output.end(), block.begin(), block.end());
        followUp_ = {kIdentify};
        break;
    }
    default:
        break;
    }
}

// USB: 21 07 low high, then 20 (board of kind 1) or the count (kind 2).
void CBoardProtocol::OnRawSpecial(uint8_t byte, std::vector<uint8_t>& output) {
    // Waits for five bytes: 0x21, the function code, address low, address high, and the tail,
    // which is the byte just received.
    if (command_.size() < 5)
        return;
    state_ = State::Idle;
    const uint16_t address = static_cast<uint16_t>(command_[2] | command_[3] << 8);
    const bool kind1 = identity_ == Identity::Kind1;
    const uint32_t count = kind1 ? 1 : byte;
    std::string fault;
    // Only the first applicable fault is reported; e.g. address 0xFFE passes with count 2 (ending
    // at 0xFFF) and fails with count 3.
    if (identity_ == Identity::Unconfigured)
        fault = "ReadSpecialRegister sent to an unconfigured board";
    else if (kind1 && byte != kExecute)
        fault = "ReadSpecialRegister on a board of kind 1 ends with " + HexByte(byte) +
                ", not the execute byte 20";
    else if (count == 0)
        fault = "ReadSpecialRegister block of 0 bytes";
    else if (address + count - 1 > kLastDataAddress)
        fault = "ReadSpecialRegister beyond data address FFF";
    if (!fault.empty()) {
        Violation(fault, command_);
        return;
    }
    followUp_.clear();
    // A single byte, or a range covering the status address, is read one byte at a time so that
    // status reads are counted as in OnIdle.
    const bool holdsStatus = kStatusAddress >= address && kStatusAddress < address + count;
    if (count == 1 || holdsStatus) {
        for (uint32_t k = 0; k < count; ++k) {
            const uint16_t at = static_cast<uint16_t>(address + k);
            const uint8_t value = board_.ReadMonitorRegister(at);
            if (at == kStatusAddress && (value & 0x01) == 0)
                ++runningStatusReads_;
            output.push_back(value);
        }
        return;
    }
    // A block is read at one instant: never the bytes of two ADC conversions.
    const std::vector<uint8_t> block = board_.ReadDataBlock(address, count);
    output.insert(output.end(), block.begin(), block.end());
}

bool CBoardProtocol::OnBlockBody(uint8_t byte) {
    // Per program byte, phase 0 must be 0x25, phase 1 is the value and is not compared, and phase
    // 2 must be the execute byte.
    static constexpr uint8_t kExpected[] = {kData, 0, kExecute};
    if (blockPhase_ != 1 && byte != kExpected[blockPhase_]) {
        std::vector<uint8_t> bytes = command_;
        bytes.push_back(byte);
        // The position is 1-based: blockCount_ 4 with 3 remaining reports "byte 2 of 4".
        Violation("WriteProgramBlock byte " + std::to_string(blockCount_ - blockRemaining_ + 1) +
                      " of " + std::to_string(blockCount_) + ": " + HexByte(byte) +
                      " where the protocol has " + HexByte(kExpected[blockPhase_]),
                  bytes);
        state_ = State::Idle;
        return false;
    }
    // Each triple restarts command_, so a violation quotes only the current triple.
    command_ = blockPhase_ == 0 ? std::vector<uint8_t>{byte} : command_;
    if (blockPhase_ > 0)
        command_.push_back(byte);
    if (blockPhase_ == 1)
        blockByte_ = byte;
    if (blockPhase_ == 2) {
        // The address advances after each byte, so the block fills consecutive program addresses
        // from the command's address.
        board_.WriteProgram(blockAddress_++, blockByte_);
        if (--blockRemaining_ == 0) {
            state_ = State::Idle;
            followUpOf_ = "WriteProgramBlock";
            followUp_ = {kIdentify};
        }
    }
    blockPhase_ = (blockPhase_ + 1) % 3;
    return true;
}
