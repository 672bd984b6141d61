// Program memory of the simulated core: `size` bytes, little-endian 16-bit
// words at even byte addresses. Accesses at or beyond the size read 0 and
// write nothing. The word fetch reports an odd address (warning) and missing
// storage (error) through Report.
//
// Beside the bytes the program memory keeps a decoded view for the run loop:
// per even address the row number and operand bits of the word there, filled
// on first execution and dropped for every byte written, so it always says
// what decoding the current word would say. A slot is ready when the loop may
// execute it without looking at anything else; the core takes readiness away
// from a decoded slot (LookFirst) when it must look at the address before
// the next execution there, as for a breakpoint filed at it.
//
// Owned by CCore (created by TargetOpen, destroyed by TargetClose).
#pragma once

#include "simulator/Report.h"

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace pemsim {

class CROM {
public:
    static constexpr uint32_t kDefaultSize = 16384; // bytes

    // States of a slot; all-zero storage is undecoded.
    static constexpr uint8_t kUndecoded = 0;
    static constexpr uint8_t kReady = 1;
    static constexpr uint8_t kLookFirst = 2; // decoded, not ready

    struct DecodedWord {
        uint16_t operand; // the word with the row's mask bits cleared
        uint8_t row;      // row number in the decode table
        uint8_t state;
    };

    CROM();
    virtual ~CROM();
    CROM(const CROM&) = delete;
    CROM& operator=(const CROM&) = delete;

    // Frees any previous storage and allocates `count` zeroed bytes. False
    // (and no storage) when the memory cannot be had.
    bool Allocate(uint32_t count);
    bool HasStorage() const { return storage_ != nullptr; }
    uint32_t Size() const { return size_; }

    // What the run loop reads of the program memory. The storage and the
    // slots never move while instructions execute, so the loop keeps a copy
    // of this view in its registers: read through the object they would be
    // loaded again after every data memory store, since a byte store may
    // alias anything.
    struct View {
        const uint8_t* storage;
        const DecodedWord* slots;
        uint32_t size;

        // The word at `address`; with `masked` only its bits 11..0 (the
        // second word of a two-word instruction).
        uint16_t FetchWord(uint32_t address, bool masked) const {
            if (address & 1) [[unlikely]] {
                Report(ReportKind::Warning, "PC is not an even address.\r\n");
                address &= ~1u;
            }
            if (storage == nullptr) [[unlikely]] {
                Report(ReportKind::Error, "ROM not allocated.\r\n");
                return 0;
            }
            if (address >= size) {
                return 0;
            }
            // The storage carries one zero byte past the end, so a word at an
            // odd size's last even address reads its missing high byte as 0.
            const uint16_t word =
                static_cast<uint16_t>(storage[address] | (storage[address + 1] << 8));
            return masked ? static_cast<uint16_t>(word & 0x0FFF) : word;
        }
        // A copy of the slot of `address` when it is ready; else an undecoded word.
        DecodedWord ReadySlot(uint32_t address) const {
            if ((address & 1) != 0 || address >= size) {
                return DecodedWord{};
            }
            return slots[address >> 1];
        }
        uint8_t ReadByte(uint32_t address) const {
            return (storage != nullptr && address < size) ? storage[address] : 0;
        }
    };
    View Code() const { return View{storage_.get(), decoded_.get(), size_}; }

    uint16_t FetchWord(uint32_t address, bool masked) const {
        return Code().FetchWord(address, masked);
    }
    // The decoded slot of an even address below the size, else null.
    DecodedWord* DecodedAt(uint32_t address) {
        return ((address & 1) == 0 && address < size_) ? &decoded_[address >> 1] : nullptr;
    }
    // A ready slot at `address` becomes decoded but not ready.
    void LookFirst(uint32_t address) {
        DecodedWord* slot = DecodedAt(address);
        if (slot != nullptr && slot->state == kReady) {
            slot->state = kLookFirst;
        }
    }

    uint8_t ReadByte(uint32_t address) const { return Code().ReadByte(address); }
    void WriteByte(uint32_t address, uint8_t value) {
        if (storage_ != nullptr && address < size_) {
            storage_[address] = value;
            decoded_[address >> 1].state = kUndecoded;
        }
    }
    // Copy in ascending order, stopping at the first address beyond the size.
    void ReadBlock(uint32_t address, uint8_t* buffer, int32_t count) const;
    void WriteBlock(uint32_t address, const uint8_t* bytes, int32_t count);

private:
    struct FreeDeleter {
        void operator()(void* block) const { std::free(block); }
    };

    uint32_t size_ = kDefaultSize;
    std::unique_ptr<uint8_t[], FreeDeleter> storage_;
    std::unique_ptr<DecodedWord[], FreeDeleter> decoded_;
};

} // namespace pemsim
