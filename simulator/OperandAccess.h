// Operand addressing of the executors, in one place: the file operand (access
// bank or BSR bank), absolute addresses, W, and the side-effect path that
// applies the SFR side effects of TMR0L, INDF0/1/2 and PCL after the cell
// itself has been read or written, settles timer 0 after a write changed
// T0CON or TMR0L, and lets the core look at INTCON again after a write to it.
// The raw path is CRAM's ReadRaw/WriteRaw.
#pragma once

#include "simulator/CExecution.h"
#include "simulator/SfrAddress.h"

#include <cstdint>

namespace pemsim {

// Out of line: only a handful of addresses have side effects.
uint8_t ApplyReadSideEffect(CCore& core, uint32_t address, uint8_t value);
void ApplyWriteSideEffect(CCore& core, uint32_t address, uint8_t value);

// Side-effect absolute read and write. Every side-effect address lies in
// bank 15, so the address alone decides (in banked and access-bank
// addressing too, where only banks 0 and 15 could have any).
// The side effects may read or change the PC and the cycle counter, so they
// run on the core's copies. Everything here is forced inline: an executor
// that passes the execution to a call lets it out of registers.
// The byte an INDF register reaches in `target`, when that byte is plain
// memory: then the indirect access is the raw access of that byte and needs
// nothing of the core. False for any other address or target.
[[gnu::always_inline]] inline bool PlainIndirectTarget(const CRAM& ram, uint32_t address,
                                                       uint32_t* target) {
    if (address != sfr::kINDF0 && address != sfr::kINDF1 && address != sfr::kINDF2) {
        return false;
    }
    // FSRnL and FSRnH lie 6 and 5 bytes below INDFn.
    *target = (static_cast<uint32_t>(ram.ReadRaw(address - 5)) * 256 + ram.ReadRaw(address - 6)) &
              CRAM::kAddressMask;
    return !sfr::HasSideEffect(*target);
}

[[gnu::always_inline]] inline uint8_t ReadData(CExecution& core, uint32_t address) {
    address &= CRAM::kAddressMask;
    const uint8_t value = core.Ram().ReadRaw(address);
    if (sfr::HasSideEffect(address)) [[unlikely]] {
        uint32_t target = 0;
        if (PlainIndirectTarget(core.Ram(), address, &target)) {
            return core.Ram().ReadRaw(target);
        }
        core.Store();
        const uint8_t result = ApplyReadSideEffect(core.Machine(), address, value);
        core.Load();
        return result;
    }
    return value;
}

[[gnu::always_inline]] inline void WriteData(CExecution& core, uint32_t address, uint8_t value) {
    address &= CRAM::kAddressMask;
    core.Ram().WriteRaw(address, value);
    if (sfr::HasSideEffect(address)) [[unlikely]] {
        uint32_t target = 0;
        if (PlainIndirectTarget(core.Ram(), address, &target)) {
            core.Ram().WriteRaw(target, value);
            return;
        }
        core.Store();
        ApplyWriteSideEffect(core.Machine(), address, value);
        core.Load();
    }
}

// W: WREG has no side effect, so its side-effect access is the cell itself.
[[gnu::always_inline]] inline uint8_t ReadW(CExecution& core) {
    return core.Ram().ReadRaw(sfr::kWREG);
}
[[gnu::always_inline]] inline void WriteW(CExecution& core, uint8_t value) {
    core.Ram().WriteRaw(sfr::kWREG, value);
}

// The file operand F: offset f (bits 7..0) in the access bank (a = 0, bit 8)
// or in the bank that BSR selects (a = 1).
[[gnu::always_inline]] inline uint32_t FileAddress(const CExecution& core, uint16_t operand) {
    const uint8_t offset = static_cast<uint8_t>(operand);
    return (operand & 0x100) ? core.Ram().BankedAddress(offset)
                             : core.Ram().AccessBankAddress(offset);
}

// Stores a result by the d bit (bit 9): 0 to W, 1 to F.
[[gnu::always_inline]] inline void StoreByDestination(CExecution& core, uint16_t operand,
                                                      uint32_t fileAddress, uint8_t result) {
    if (operand & 0x200) {
        WriteData(core, fileAddress, result);
    } else {
        WriteW(core, result);
    }
}

} // namespace pemsim
