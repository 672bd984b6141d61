/*
 * Finishes the special-register side effects that ReadData and WriteData pass on when an access
 * hits INDF0/1/2, TMR0L, T0CON, INTCON or PCL and the inline fast path could not finish it. Both
 * functions work on the core itself, so the caller stores its execution copies before the call and
 * loads them again after it. An INDF access is redirected to the byte that FSRnH:FSRnL selects.
 * The read side returns the value the instruction sees. The write side expects the addressed cell
 * to have been written raw already.
 */
#include "simulator/OperandAccess.h"

namespace pemsim {

namespace {

// The data memory byte an indirect register reaches: FSRnH:FSRnL modulo 4096.
uint32_t IndirectTarget(const CRAM& ram, uint32_t fsrLow, uint32_t fsrHigh) {
    // FSR0H = 0x1F with FSR0L = 0x80 gives 0x1F80, which becomes 0xF80 modulo 4096.
    return (static_cast<uint32_t>(ram.ReadRaw(fsrHigh)) * 256 + ram.ReadRaw(fsrLow)) &
           CRAM::kAddressMask;
}

// FSR low and high addresses of an INDF address; false for any other address.
bool IndirectPointer(uint32_t address, uint32_t* fsrLow, uint32_t* fsrHigh) {
    switch (address) {
    case sfr::kINDF0:
        *fsrLow = sfr::kFSR0L;
        *fsrHigh = sfr::kFSR0H;
        return true;
    case sfr::kINDF1:
        *fsrLow = sfr::kFSR1L;
        *fsrHigh = sfr::kFSR1H;
        return true;
    case sfr::kINDF2:
        *fsrLow = sfr::kFSR2L;
        *fsrHigh = sfr::kFSR2H;
        return true;
    default:
        return false;
    }
}

} // namespace

uint8_t ApplyReadSideEffect(CCore& core, uint32_t address, uint8_t value) {
    uint32_t fsrLow = 0;
    uint32_t fsrHigh = 0;
    if (IndirectPointer(address, &fsrLow, &fsrHigh)) {
        const uint32_t target = IndirectTarget(core.ram, fsrLow, fsrHigh);
        // Stores the PC into the PCL cell first, so an indirect read of PCL sees the current low
        // byte. PCLATH and PCLATU are not latched on this path.
        if (target == sfr::kPCL) {
            core.pc.StoreCell();
        }
        return core.ram.ReadRaw(target);
    }
    if (address == sfr::kTMR0L) {
        core.timer0.OnTmr0lRead();
    } else if (address == sfr::kPCL) {
        core.pc.StoreCell();
        const uint32_t pc = core.pc.Read();
        core.ram.WriteRaw(sfr::kPCLATH, static_cast<uint8_t>(pc >> 8));
        core.ram.WriteRaw(sfr::kPCLATU, static_cast<uint8_t>(pc >> 16));
        return static_cast<uint8_t>(pc);
    }
    return value;
}

void ApplyWriteSideEffect(CCore& core, uint32_t address, uint8_t value) {
    uint32_t fsrLow = 0;
    uint32_t fsrHigh = 0;
    if (IndirectPointer(address, &fsrLow, &fsrHigh)) {
        const uint32_t target = IndirectTarget(core.ram, fsrLow, fsrHigh);
        core.ram.WriteRaw(target, value);
        // An indirect write to PCL folds the raw cell into the PC instead of loading it from
        // PCLATU and PCLATH as a direct write does.
        if (target == sfr::kPCL) {
            core.pc.FoldPclCell();
        } else if (target == sfr::kT0CON || target == sfr::kTMR0L) {
            // A raw write: the high byte stays, but the timer's settings moved.
            core.SettleTimer();
        } else if (target == sfr::kINTCON) {
            core.OnInterruptControlChanged();
        }
    } else if (address == sfr::kTMR0L) {
        // The timer is told of the write before it is settled.
        core.timer0.OnTmr0lWritten();
        core.SettleTimer();
    } else if (address == sfr::kT0CON) {
        core.SettleTimer();
    } else if (address == sfr::kINTCON) {
        core.OnInterruptControlChanged();
    } else if (address == sfr::kPCL) {
        // Loads the PC from PCLATU:PCLATH:value. PCLATU 0x00, PCLATH 0x12 and value 0x34 give
        // 0x001234.
        core.pc.Load(static_cast<uint32_t>(core.ram.ReadRaw(sfr::kPCLATU)) * 65536 +
                     static_cast<uint32_t>(core.ram.ReadRaw(sfr::kPCLATH)) * 256 + value);
    }
}

} // namespace pemsim
