// The bytes of the "RAM Window": a block of internal data memory (space 2)
// laid out as a grid of rows with an address column and 2, 4, 8 or 16 data
// columns. Owned by the debug session; the pane's view only paints it.
//
// The cells exist from session start (Reset) to session end (Clear). After
// each stop the session calls Refresh with the target lock held; a user's
// edit writes the byte and reads it back, taking the lock itself. Changed
// bytes are red until a read leaves them alone. GUI thread only.
#pragma once

#include "debugdriver/interface/DebugRecords.h"
#include "ide/debugger/ValueFormat.h"

#include <QAbstractTableModel>

#include <vector>

namespace zelt {

class ITargetAccess;

class CMemoryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kDataSpace = kInternalData;
    static constexpr int kMaxReadBytes = 255;

    explicit CMemoryModel(ITargetAccess& access, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Writes the typed byte (low 8 bits of the text read in the base) and reads it back.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Session start: `size` cells from `start`; the grid is laid out again.
    void Reset(int size, uint32_t start);
    // Session end: no cells.
    void Clear();
    // Reads the block (caller holds the target lock). `force`: the Update command.
    void Refresh(bool force, bool paneVisible);
    void MarkNeedsRefresh() { needsRefresh_ = true; }

    void SetStartAddress(uint32_t start);
    uint32_t StartAddress() const { return start_; }
    void SetColumns(int columns); // 2, 4, 8 or 16
    int Columns() const { return columns_; }
    void SetBase(DisplayBase base);
    DisplayBase Base() const { return base_; }
    bool AutoUpdate() const { return autoUpdate_; }
    void SetAutoUpdate(bool on) { autoUpdate_ = on; }

    int Size() const { return static_cast<int>(cells_.size()); }
    bool HasCells() const { return !cells_.empty(); }
    const MEM_CELL& Cell(int i) const { return cells_[i]; }
    std::vector<uint8_t> Values() const;
    // Index of the cell shown at (row, data column), or -1.
    int CellAt(const QModelIndex& index) const;
    bool Editable() const { return editable_; }

private:
    bool Changed(const MEM_CELL& cell) const { return cell.value != cell.previousValue; }

    ITargetAccess& access_;
    std::vector<MEM_CELL> cells_;
    std::vector<bool> paintedRed_;
    uint32_t start_ = 0;
    int columns_ = 16;
    DisplayBase base_ = kBaseHex;
    bool autoUpdate_ = false;
    bool needsRefresh_ = false;
    bool editable_ = false;
};

} // namespace zelt
