// Program memory as a table of instructions: one row per instruction of the
// disassembler's listing (address, words, label, mnemonic and operands), the
// source line beside it when the debug file knows the address, and marks for
// the PC and the breakpoints. The listing is made once per program image
// (64 KiB in some tens of milliseconds); the view asks only for the rows it
// shows, and the source lines are looked up as they are first shown.
//
// No widgets of its own; owned by the disassembly pane, GUI thread only.
#pragma once

#include "simulator/CDisassembler.h"

#include <QAbstractTableModel>

#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace zelt {

class CDisassemblyModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kMark, kAddress, kWords, kLabel, kInstruction, kSource, kColumnCount };
    // The source line of a program address ("file:line  text"), or empty.
    using SourceLookup = std::function<QString(uint32_t address)>;

    explicit CDisassemblyModel(QObject* parent = nullptr);

    // A new program image (little-endian bytes from address 0).
    void Load(std::span<const uint8_t> program, const pemsim::DisassemblySymbols& symbols,
              bool extended, SourceLookup source);
    void Clear();

    // -1: no PC known.
    void SetPc(int pc);
    int Pc() const { return pc_; }
    void SetBreakpoints(std::set<uint32_t> addresses);
    const std::set<uint32_t>& Breakpoints() const { return breakpoints_; }

    // The row of the instruction that holds `address`, or -1.
    int RowOf(uint32_t address) const;
    uint32_t AddressAt(int row) const { return lines_[static_cast<size_t>(row)].address; }
    const pemsim::DisassembledLine& LineAt(int row) const {
        return lines_[static_cast<size_t>(row)];
    }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString Text(int row, int column) const;
    void RowChanged(int row);

    std::vector<pemsim::DisassembledLine> lines_;
    mutable std::vector<std::optional<QString>> sources_;
    SourceLookup source_;
    std::set<uint32_t> breakpoints_;
    int pc_ = -1;
};

} // namespace zelt
