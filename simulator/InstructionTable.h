// The decode table of the core: the 71 rows of InstructionRows.h, in their
// order, each with the executor that carries its instruction out. Everything
// faster (CDecodeIndex, the run loop's dispatch) is derived from this data.
#pragma once

#include "simulator/Executors.h"
#include "simulator/InstructionInfo.h"
#include "simulator/InstructionRows.h"

#include <array>
#include <span>
#include <string_view>

namespace pemsim {

namespace detail {

// The executor of a row, chosen by its mnemonic; null for a name without one.
constexpr Executor ExecutorFor(std::string_view mnemonic) {
    // std::string_view compares by content, so the name lookup works inside constant evaluation.
    struct Entry {
        std::string_view mnemonic;
        Executor executor;
    };
    // Looked up by name, so this list's order does not matter. The three NOP rows all get
    // ExecuteNop.
    constexpr Entry kExecutors[] = {
        {"ADDWF", ExecuteAddwf},   {"ADDWFC", ExecuteAddwfc}, {"ANDWF", ExecuteAndwf},
        {"ADDLW", ExecuteAddlw},   {"ANDLW", ExecuteAndlw},   {"CLRF", ExecuteClrf},
        {"SETF", ExecuteSetf},     {"DECF", ExecuteDecf},     {"COMF", ExecuteComf},
        {"DECFSZ", ExecuteDecfsz}, {"INCF", ExecuteIncf},     {"INCFSZ", ExecuteIncfsz},
        {"IORWF", ExecuteIorwf},   {"MOVF", ExecuteMovf},     {"MOVWF", ExecuteMovwf},
        {"RLCF", ExecuteRlcf},     {"RRCF", ExecuteRrcf},     {"RLNCF", ExecuteRlncf},
        {"RRNCF", ExecuteRrncf},   {"SUBWF", ExecuteSubwf},   {"SUBWFB", ExecuteSubwfb},
        {"TSTFSZ", ExecuteTstfsz}, {"XORWF", ExecuteXorwf},   {"BCF", ExecuteBcf},
        {"BSF", ExecuteBsf},       {"BTFSC", ExecuteBtfsc},   {"BTFSS", ExecuteBtfss},
        {"RCALL", ExecuteRcall},   {"BRA", ExecuteBra},       {"NOP", ExecuteNop},
        {"NOP0", ExecuteNop},      {"NOP1", ExecuteNop},      {"RETFIE", ExecuteRetfie},
        {"RETLW", ExecuteRetlw},   {"RETURN", ExecuteReturn}, {"SLEEP", ExecuteSleep},
        {"CLRWDT", ExecuteClrwdt}, {"RESET", ExecuteReset},   {"IORLW", ExecuteIorlw},
        {"MOVLW", ExecuteMovlw},   {"SUBLW", ExecuteSublw},   {"XORLW", ExecuteXorlw},
        {"TBLRD", ExecuteTblrd},   {"TBLWT", ExecuteTblwt},   {"DCFSNZ", ExecuteDcfsnz},
        {"INFSNZ", ExecuteInfsnz}, {"CALL", ExecuteCall},     {"GOTO", ExecuteGoto},
        {"CPFSEQ", ExecuteCpfseq}, {"MOVLB", ExecuteMovlb},   {"BTG", ExecuteBtg},
        {"SWAPF", ExecuteSwapf},   {"BC", ExecuteBc},         {"BN", ExecuteBn},
        {"BNC", ExecuteBnc},       {"BNN", ExecuteBnn},       {"BNOV", ExecuteBnov},
        {"BNZ", ExecuteBnz},       {"BOV", ExecuteBov},       {"BZ", ExecuteBz},
        {"CPFSGT", ExecuteCpfsgt}, {"CPFSLT", ExecuteCpfslt}, {"DAW", ExecuteDaw},
        {"LFSR", ExecuteLfsr},     {"MOVFF", ExecuteMovff},   {"MULLW", ExecuteMullw},
        {"MULWF", ExecuteMulwf},   {"NEGF", ExecuteNegf},     {"POP", ExecutePop},
        {"PUSH", ExecutePush},     {"SUBFWB", ExecuteSubfwb},
    };
    // Linear search with the first match winning. It runs during constant initialization of
    // kInstructionRows, once for each of the 71 rows.
    for (const Entry& entry : kExecutors) {
        if (entry.mnemonic == mnemonic) {
            return entry.executor;
        }
    }
    // A name with no entry yields null, which the static_assert below turns into a build error.
    return nullptr;
}

constexpr std::array<InstructionInfo, kInstructionRowCount> BuildInstructionRows() {
    // Value-initialized, then each index is overwritten, so row i keeps the first-match position
    // of kInstructionRowData[i].
    std::array<InstructionInfo, kInstructionRowCount> rows{};
    for (int i = 0; i < kInstructionRowCount; ++i) {
        const InstructionRowData& data = kInstructionRowData[i];
        // Copies mask, pattern, word count, cycles and the extended flag unchanged, so the
        // simulator and the assembler front end decode every word alike.
        rows[i] = InstructionInfo{data.mnemonic,
                                  data.mask,
                                  data.pattern,
                                  data.words,
                                  data.cycles,
                                  data.extendedOnly,
                                  ExecutorFor(data.mnemonic)};
    }
    return rows;
}

constexpr bool
EveryRowHasAnExecutor(const std::array<InstructionInfo, kInstructionRowCount>& rows) {
    for (const InstructionInfo& row : rows) {
        if (row.executor == nullptr) {
            return false;
        }
    }
    return true;
}

} // namespace detail

inline constexpr std::array<InstructionInfo, kInstructionRowCount> kInstructionRows =
    detail::BuildInstructionRows();
// A mnemonic added to kInstructionRowData without a matching executor entry fails the build
// instead of leaving a null pointer for dispatch.
static_assert(detail::EveryRowHasAnExecutor(kInstructionRows), "a row lacks its executor");

inline std::span<const InstructionInfo> InstructionTable() {
    // A view over the static array; nothing is copied and the span stays valid for the life of the
    // program.
    return kInstructionRows;
}

} // namespace pemsim
