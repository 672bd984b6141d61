/*
 * Table model of a window of target data memory. Column 0 shows each row's address and every other
 * column one byte. Reset sizes the cells. Refresh reads the whole window in one driver call when
 * every condition allows, and repaints cells whose colour changes. setData writes one cell under
 * the target lock and reads it back. All target access goes through ITargetAccess.
 */
#include "ide/debugger/CMemoryModel.h"

#include "common/OutputColour.h"
#include "common/StringTable.h"
#include "debugdriver/interface/CDebugInterface.h"
#include "ide/debugger/ITargetAccess.h"

#include <QColor>

#include <algorithm>

namespace zelt {
namespace {

const QColor kHeaderColour(0, 90, 0);
const QColor kChangedColour(250, 0, 0);

} // namespace

CMemoryModel::CMemoryModel(ITargetAccess& access, QObject* parent)
    : QAbstractTableModel(parent), access_(access) {}

// Rows are Size() divided by columns_: 64 bytes at 16 columns give 4 rows.
int CMemoryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Size() / columns_;
}

int CMemoryModel::columnCount(const QModelIndex& parent) const {
    // The extra column 0 holds each row's address.
    return parent.isValid() ? 0 : columns_ + 1;
}

// Maps a table position to an index into cells_ as row*columns_+column-1. With 8 columns, row 2
// column 3 gives 18; the address column, an invalid index or a cell past Size() give -1.
int CMemoryModel::CellAt(const QModelIndex& index) const {
    if (!index.isValid() || index.column() == 0)
        return -1;
    const int cell = index.row() * columns_ + index.column() - 1;
    return cell < Size() ? cell : -1;
}

QVariant CMemoryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (index.column() == 0) {
        // A row's address is start_ plus row*columns_: start 0x100, 16 columns, row 2 shows
        // "0120".
        const uint32_t address = start_ + static_cast<uint32_t>(index.row() * columns_);
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return QString::number(address, 16).rightJustified(4, QLatin1Char('0')).toUpper();
        if (role == Qt::ForegroundRole)
            return kHeaderColour;
        return {};
    }
    const int cell = CellAt(index);
    if (cell < 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        return FormatValue(cells_[cell].value, cells_[cell].bitWidth, base_);
    case Qt::ForegroundRole:
        return Changed(cells_[cell]) ? kChangedColour : QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

QVariant CMemoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (section == 0)
        return QString::fromUtf8(LoadText(text::MemoryAddressHeader));
    // Value columns are labelled with their hex offset in the row: section 11 gives "A".
    return QString::number(section - 1, 16).toUpper();
}

Qt::ItemFlags CMemoryModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // A running target's cells are read-only: a write would wait for the run.
    if (editable_ && CellAt(index) >= 0 && !access_.TargetBusy())
        flags |= Qt::ItemIsEditable;
    return flags;
}

void CMemoryModel::Reset(int size, uint32_t start) {
    beginResetModel();
    start_ = start;
    // A negative size gives no cells; each cell is a data-space byte at consecutive addresses from
    // start.
    cells_.assign(static_cast<size_t>(std::max(size, 0)), MEM_CELL{});
    for (int i = 0; i < Size(); ++i) {
        cells_[i].space = kDataSpace;
        cells_[i].address = static_cast<int32_t>(start + i);
    }
    // Tracks which cells are drawn red, so Refresh also repaints cells that stop being red.
    paintedRed_.assign(cells_.size(), false);
    CDebugInterface* driver = access_.Driver();
    // Cells are editable only when a driver exists and reports the write bit 0x2 for data space.
    editable_ = driver && (driver->GetMemoryAccess(kDataSpace) & 0x2);
    endResetModel();
}

void CMemoryModel::Clear() {
    beginResetModel();
    cells_.clear();
    paintedRed_.clear();
    editable_ = false;
    endResetModel();
}

void CMemoryModel::SetStartAddress(uint32_t start) {
    start_ = start;
    // Addresses are renumbered but values stay until the next Refresh, so only the address column
    // is repainted.
    for (int i = 0; i < Size(); ++i)
        cells_[i].address = static_cast<int32_t>(start + i);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

void CMemoryModel::SetColumns(int columns) {
    // Only 2, 4, 8 or 16 columns are accepted; a reset follows because the row count changes.
    if (columns != 2 && columns != 4 && columns != 8 && columns != 16)
        return;
    beginResetModel();
    columns_ = columns;
    endResetModel();
}

void CMemoryModel::SetBase(DisplayBase base) {
    base_ = base;
    if (rowCount() > 0)
        emit dataChanged(index(0, 1), index(rowCount() - 1, columns_));
}

std::vector<uint8_t> CMemoryModel::Values() const {
    std::vector<uint8_t> values;
    values.reserve(cells_.size());
    for (const MEM_CELL& cell : cells_)
        values.push_back(cell.value);
    return values;
}

void CMemoryModel::Refresh(bool force, bool paneVisible) {
    CDebugInterface* driver = access_.Driver();
    // Every condition must hold: auto update or force, an open session, a visible pane,
    // needsRefresh_, a driver with the read bit 0x1, and at least one cell.
    if (!(autoUpdate_ || force) || !access_.SessionOpen() || !paneVisible || !needsRefresh_ ||
        !driver || !(driver->GetMemoryAccess(kDataSpace) & 0x1) || cells_.empty())
        return;
    // Cleared before reading, so a refused or failed read is not retried until the flag is set
    // again.
    needsRefresh_ = false;
    if (Size() > kMaxReadBytes) {
        access_.WriteMessage(OutputColour::kError,
                             QString::fromUtf8(LoadText(text::MemoryReadTooLong)));
        return;
    }
    if (!driver->CanReadMemory(cells_[0].space, static_cast<int32_t>(start_)))
        return;
    // One ReadMemory call for the whole window; a nonzero return is a failure and leaves every
    // cell as it was.
    std::vector<uint8_t> buffer(cells_.size());
    if (driver->ReadMemory(kDataSpace, static_cast<int32_t>(start_), Size(), buffer.data()) != 0) {
        access_.WriteMessage(OutputColour::kError,
                             QStringLiteral("Read memory error: MemType=%1,Addr=0x%2.\r\n")
                                 .arg(cells_[0].space)
                                 .arg(start_, 0, 16));
        return;
    }
    for (int i = 0; i < Size(); ++i) {
        MEM_CELL& cell = cells_[i];
        // The old value is saved before the new one is stored, so Changed can compare them.
        cell.previousValue = cell.value;
        cell.address = static_cast<int32_t>(start_ + i);
        cell.value = buffer[i];
        const bool red = Changed(cell);
        // Only cells that are red now or were red before are repainted; cells that stay plain are
        // not.
        if (red || paintedRed_[i]) {
            // Cell i sits at row i/columns_, column i%columns_+1: with 8 columns, cell 18 is row
            // 2, column 3.
            const QModelIndex shown = index(i / columns_, i % columns_ + 1);
            emit dataChanged(shown, shown);
        }
        paintedRed_[i] = red;
    }
}

bool CMemoryModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int i = CellAt(index);
    CDebugInterface* driver = access_.Driver();
    if (role != Qt::EditRole || i < 0 || !access_.SessionOpen() || !driver || !editable_)
        return false;
    const QString text = value.toString();
    // Text equal to what is shown writes nothing.
    if (text == data(index, Qt::DisplayRole).toString())
        return false;
    if (access_.TargetBusy()) {
        access_.WriteMessage(OutputColour::kWarning,
                             QString::fromUtf8(LoadText(text::EditRefusedWhileRunning)));
        return false;
    }
    MEM_CELL& cell = cells_[i];
    {
        // If the lock is not had in kLockTimeoutMs or the address is refused, the cell keeps its
        // value and is only repainted.
        TargetLockScope lock(access_, kLockTimeoutMs);
        if (lock.Locked() && driver->CanWriteMemory(cell.space, cell.address)) {
            const uint8_t old = cell.value;
            // Only the low byte of the parsed value is kept: "1FF" typed in hex gives 0xFF.
            const uint8_t typed =
                static_cast<uint8_t>(ParseValue(text, base_, ValuePrefixes::None) & 0xFF);
            // WriteMemoryItem takes the cell itself, so the typed byte is placed in it for the
            // call and the old byte put back afterwards.
            cell.value = typed;
            const bool ok = driver->WriteMemoryItem(&cell) == 0;
            cell.value = old;
            if (ok) {
                cell.previousValue = old;
                // After a successful write the cell is read back from the target when readable;
                // otherwise the typed byte is taken as its value.
                if ((driver->GetMemoryAccess(cell.space) & 0x1) &&
                    driver->CanReadMemory(cell.space, cell.address))
                    driver->ReadMemoryItem(&cell);
                else
                    cell.value = typed;
            }
        }
    }
    // The red mark follows the cell's new comparison, whether or not the write happened.
    paintedRed_[i] = Changed(cell);
    emit dataChanged(index, index);
    return true;
}

} // namespace zelt
