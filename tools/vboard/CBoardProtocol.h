// The board's side of the register protocol, strict: every command is
// checked against the protocol before it is executed (the function code, the
// registers it carries and their order, the constants, the special forms of
// each link, what must follow it), and a command that breaks it is reported
// with its bytes and not executed, so that the host sees the silence a real
// board gives to garbage. Configuration frames of an unconfigured board go
// to its loader.
//
// Fed the bytes the host sends, in any pieces; answers are appended to the
// output. Used by the board's protocol thread only.
#pragma once

#include "tools/vboard/CBoardLoader.h"
#include "tools/vboard/CVirtualBoard.h"
#include "tools/vboard/CViolationLog.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CBoardProtocol {
public:
    enum class Link { Usb, Serial };
    enum class Identity { Kind1, Kind2, Unconfigured };

    CBoardProtocol(CVirtualBoard& board, Link link, Identity identity, CBoardLoader& loader,
                   CViolationLog& log)
        : board_(board), link_(link), identity_(identity), loader_(loader), log_(log) {}

    void Feed(const uint8_t* bytes, size_t count, std::vector<uint8_t>& output);
    // The host closed the link: a command it cut short is a violation.
    void EndOfLink();
    // The board itself misbehaves from now on (a fault mode): a host that
    // gives up a sequence half-way is then right to do so.
    void ExcuseAbandonedSequences() { excuseAbandoned_ = true; }

    // Status reads so far while the target ran (the fault modes count them).
    uint64_t RunningStatusReads() const { return runningStatusReads_; }
    bool Configured() const { return identity_ != Identity::Unconfigured; }

private:
    enum class State {
        Idle,         // a read register, a command's function prefix or a frame start
        FunctionCode, // the value after 0x21
        Prefix,       // a register prefix or the execute byte
        Value,        // the value after a register prefix
        RawSpecial,   // USB special register read: address low, high, tail
        BlockBody,    // program block: 0x25, byte, 0x20 per byte
        LoaderFrame,  // a configuration frame
    };

    void OnIdle(uint8_t byte, std::vector<uint8_t>& output);
    void OnReadRegister(uint8_t byte, std::vector<uint8_t>& output);
    void OnFunctionCode(uint8_t byte);
    bool OnPrefix(uint8_t byte, std::vector<uint8_t>& output);
    void OnRawSpecial(uint8_t byte, std::vector<uint8_t>& output);
    bool OnBlockBody(uint8_t byte);
    // Checks the command just ended by its execute byte; empty when sound.
    std::string CheckCommand() const;
    std::string CheckAddresses() const;
    void Execute(std::vector<uint8_t>& output);
    void CheckFollowUp(uint8_t byte);
    void Violation(const std::string& what, std::vector<uint8_t> bytes);
    uint8_t IdentityByte() const;
    uint32_t ProgramAddress() const;
    uint16_t DataAddress() const;

    CVirtualBoard& board_;
    Link link_;
    Identity identity_;
    CBoardLoader& loader_;
    CViolationLog& log_;
    bool excuseAbandoned_ = false;

    State state_ = State::Idle;
    std::vector<uint8_t> command_; // the bytes of the command being received
    uint8_t function_ = 0;
    uint8_t prefix_ = 0;     // the last register prefix of the command
    uint8_t registers_ = 0;  // wire::RegisterBit of each register the command set
    uint8_t values_[5] = {}; // 0x22 .. 0x26
    std::string misordered_; // a register out of order, reported at the execute byte
    // What the protocol says the host sends next (a read register, the identification).
    std::deque<uint8_t> followUp_;
    std::string followUpOf_;
    // Results of ReadPC and the data-or-acknowledge register, as last set.
    uint8_t results_[3] = {};
    bool resultsValid_ = false;
    uint8_t dataOrAck_ = 0;
    // A program block being written.
    uint32_t blockAddress_ = 0;
    uint32_t blockRemaining_ = 0;
    uint32_t blockCount_ = 0;
    int blockPhase_ = 0; // 0: expects 0x25, 1: the byte, 2: expects 0x20
    uint8_t blockByte_ = 0;
    uint64_t runningStatusReads_ = 0;
};
