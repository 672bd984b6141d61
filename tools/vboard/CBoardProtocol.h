// The board's side of the byte protocol: register frames (function code,
// address and data registers, execute), the read registers (results, data or
// acknowledge, status, identification), the special forms of the USB link,
// block transfers, and the configuration frames of an unconfigured board.
//
// Fed the bytes the host sends, in any pieces; answers are appended to the
// output. Used by the board's protocol thread only.
#pragma once

#include "tools/vboard/CVirtualBoard.h"

#include <cstdint>
#include <vector>

class CBoardProtocol {
public:
    enum class Link { Usb, Serial };
    enum class Identity { Kind1, Kind2, Unconfigured };

    CBoardProtocol(CVirtualBoard& board, Link link, Identity identity)
        : board_(board), link_(link), identity_(identity) {}

    // Answer the first configuration begin request with "busy".
    void SetBusyOnce(bool busy) { busyOnce_ = busy; }

    void Feed(const uint8_t* bytes, size_t count, std::vector<uint8_t>& output);

    // Status reads so far while the target ran (the fault modes count them).
    uint64_t RunningStatusReads() const { return runningStatusReads_; }
    bool Configured() const { return identity_ != Identity::Unconfigured; }

private:
    enum class Expect {
        Prefix,        // a register prefix, a read register or a frame start
        RegisterValue, // the value after a write prefix
        SpecialLow,    // USB special register read: raw address low byte
        SpecialHigh,   // ... address high byte
        SpecialTail,   // ... execute (kind 1) or count (kind 2)
        Frame,         // inside a configuration frame
    };

    void OnPrefix(uint8_t byte, std::vector<uint8_t>& output);
    void OnRegisterValue(uint8_t byte);
    void Execute(std::vector<uint8_t>& output);
    void OnFrameByte(uint8_t byte, std::vector<uint8_t>& output);
    void AnswerFrame(std::vector<uint8_t>& output);
    uint8_t IdentityByte() const;
    uint8_t ReadSpecial(uint16_t address);
    uint32_t ProgramAddress() const { return address_; }
    uint16_t DataAddress() const { return static_cast<uint16_t>(address_ & 0xFFFF); }

    CVirtualBoard& board_;
    Link link_;
    Identity identity_;
    bool busyOnce_ = false;

    Expect expect_ = Expect::Prefix;
    uint8_t pendingPrefix_ = 0;
    uint8_t function_ = 0;
    uint32_t address_ = 0;
    uint8_t data_ = 0;
    uint8_t data2_ = 0;
    uint8_t results_[3] = {};
    uint8_t dataOrAck_ = 0x88;
    uint16_t specialAddress_ = 0;
    // A program block being written: its next address and the bytes still due.
    uint32_t blockAddress_ = 0;
    uint32_t blockRemaining_ = 0;
    std::vector<uint8_t> frame_;
    uint64_t runningStatusReads_ = 0;
};
