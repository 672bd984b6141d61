// Table reads and writes between TABLAT and program memory at TBLPTR
// (24 bits); mode (bits 1..0): 0 plain, 1 post-increment, 2 post-decrement,
// 3 pre-increment. The table registers are read and written in their cells.
#pragma once

#include "simulator/InstructionInfo.h"
#include "simulator/OperandAccess.h"

namespace pemsim {

inline uint32_t ReadTablePointer(const CRAM& ram) {
    return static_cast<uint32_t>(ram.ReadRaw(sfr::kTBLPTRU)) << 16 |
           static_cast<uint32_t>(ram.ReadRaw(sfr::kTBLPTRH)) << 8 | ram.ReadRaw(sfr::kTBLPTRL);
}

inline void WriteTablePointer(CRAM& ram, uint32_t pointer) {
    ram.WriteRaw(sfr::kTBLPTRU, static_cast<uint8_t>(pointer >> 16));
    ram.WriteRaw(sfr::kTBLPTRH, static_cast<uint8_t>(pointer >> 8));
    ram.WriteRaw(sfr::kTBLPTRL, static_cast<uint8_t>(pointer));
}

template <typename Transfer>
[[gnu::always_inline]] inline int TableAccess(const InstructionInfo& row, CExecution& core,
                                              uint16_t operand, Transfer transfer) {
    core.BeginInstruction(row.cycles);
    uint32_t pointer = ReadTablePointer(core.Ram());
    switch (operand & 3) {
    case 0:
        transfer(core, pointer);
        break;
    case 1:
        transfer(core, pointer);
        pointer += 1;
        break;
    case 2:
        transfer(core, pointer);
        pointer -= 1;
        break;
    default:
        // From 0xFFFFFF the access lands on byte 0x1000000, beyond every
        // program memory, and must not wrap onto the reset vector; only the
        // stored pointer keeps 24 bits.
        pointer += 1;
        transfer(core, pointer);
        break;
    }
    WriteTablePointer(core.Ram(), pointer);
    return 1;
}

[[gnu::always_inline]] inline int ExecuteTblrd(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    return TableAccess(
        row, core, operand, [](CExecution & core, uint32_t address) __attribute__((always_inline)) {
            core.Ram().WriteRaw(sfr::kTABLAT, core.code.ReadByte(address));
        });
}

[[gnu::always_inline]] inline int ExecuteTblwt(const InstructionInfo& row, CExecution& core,
                                               uint16_t operand) {
    return TableAccess(
        row, core, operand, [](CExecution & core, uint32_t address) __attribute__((always_inline)) {
            core.Rom().WriteByte(address, core.Ram().ReadRaw(sfr::kTABLAT));
        });
}

} // namespace pemsim
