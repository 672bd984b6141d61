/*
 * Builds the process-wide core, binds the register classes to their SFR cells in data memory, and
 * carries out open, close, the two resets, timer tracking, breakpoint filing and the stack-fault
 * handlers. Open ends with FullReset, and both resets restart timer tracking, which also refreshes
 * the event cycle the run loop compares with.
 */
#include "simulator/CCore.h"

#include "simulator/CDecodeIndex.h"
#include "simulator/InstructionTable.h"
#include "simulator/Report.h"

namespace pemsim {

CCore::CCore() {
    // The cells never move, so binding at construction keeps every operation
    // safe even before the first open; Open binds again as part of its steps.
    BindRegisters();
    // Until Open, decoding uses the rows without the extended instructions.
    decodeRows_ = CDecodeIndex::Instance().RowsFor(false);
    rows_ = InstructionTable().data();
}

CCore::~CCore() {
    Close();
}

CCore& TheCore() {
    static CCore core;
    return core;
}

void CCore::BindRegisters() {
    pc.Bind(ram.Cell(sfr::kPCL));
    status.Bind(ram.Cell(sfr::kSTATUS));
    stack.Bind(ram.Cell(sfr::kSTKPTR), ram.Cell(sfr::kTOSU), ram.Cell(sfr::kTOSH),
               ram.Cell(sfr::kTOSL));
    timer0.Bind(ram.Cell(sfr::kT0CON), ram.Cell(sfr::kTMR0L), ram.Cell(sfr::kTMR0H));
    shadow.Bind(&ram);
    intcon.Bind(ram.Cell(sfr::kINTCON));
}

int32_t CCore::Open(const TargetConfig& config) {
    Close();
    extendedEnabled_ = config.extendedInstructions;
    decodeRows_ = CDecodeIndex::Instance().RowsFor(extendedEnabled_ != 0);
    // A size of -1 asks for the default; any other negative size leaves no ROM, so Open reports
    // and returns 0 but still resets the machine.
    const int32_t size = config.programMemorySize == -1 ? static_cast<int32_t>(CROM::kDefaultSize)
                                                        : config.programMemorySize;
    int32_t result = 1;
    if (size >= 0) {
        rom_ = std::make_unique<CROM>();
        if (!rom_->Allocate(static_cast<uint32_t>(size))) {
            rom_.reset();
        }
    }
    if (!rom_) {
        Report(ReportKind::Error, "ROM not allocated.\r\n");
        result = 0;
    }
    ram.Clear();
    BindRegisters();
    this->config.Reset();
    FullReset();
    return result;
}

void CCore::Close() {
    rom_.reset();
    breakpoints.ClearAll();
}

void CCore::FullReset() {
    cycleCounter_ = 0;
    pc.Reset();
    status.Reset();
    stack.Reset();
    shadow.Reset();
    timer0.Reset();
    intcon.Reset();
    StartTimerTracking();
    breakpoints.ClearAll();
}

void CCore::CoreReset() {
    pc.Reset();
    status.Reset();
    shadow.Reset();
    timer0.Reset();
    intcon.Reset();
    cycleCounter_ = 0;
    StartTimerTracking();
}

void CCore::StartTimerTracking() {
    timerSettledAt_ = cycleCounter_;
    const uint64_t cycles = timer0.Settle();
    // Example: Settle answering 100 at counter 500 gives deadline 600; a timer that will not
    // overflow keeps kNoOverflow as its deadline.
    timerDeadline_ = cycles == CTimer0::kNoOverflow ? cycles : cycleCounter_ + cycles;
    UpdateEventCycle();
}

void CCore::SetBreakpoint(uint32_t address, uint32_t count) {
    breakpoints.Set(address, count);
    if (rom_) {
        rom_->LookFirst(address);
    }
}

void CCore::OnStackOverflow() {
    Report(ReportKind::Error, "Stack overflow.\r\n");
    if (config.StackFaultResetEnabled()) {
        CoreReset();
    }
}

void CCore::OnStackEmpty() {
    Report(ReportKind::Error, "Stack empty.\r\n");
    if (config.StackFaultResetEnabled()) {
        CoreReset();
    }
    // PC goes to 0 whether or not the core reset ran.
    pc.Set(0);
}

uint32_t CCore::ReadStackLevel(int32_t level) {
    // Only the low byte of the level counts: level 256 reads entry 0, and anything at or beyond
    // kEntries reports and reads as 0.
    const uint32_t reduced = static_cast<uint32_t>(level) & 0xFF;
    if (reduced >= CStack::kEntries) {
        Report(ReportKind::Error, "Stack overflow:%d.\r\n", static_cast<int>(reduced));
        return 0;
    }
    return stack.Entry(reduced);
}

} // namespace pemsim
