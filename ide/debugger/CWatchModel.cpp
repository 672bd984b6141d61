/*
 * Holds the watch table: one row per watched symbol, with name, value and address columns. The
 * watched names are read from the watch file when the model is built and written back when it is
 * destroyed; Rebuild resolves them against a freshly loaded symbol table, and renaming a row
 * resolves its text again and replaces the saved names with the rows' names. After a stop Refresh
 * reads every readable row through the driver and marks changed values red, while WriteValue
 * writes an edited byte under the target lock and reads it back. Value edits are refused while the
 * target runs.
 */
#include "ide/debugger/CWatchModel.h"

#include "common/OutputColour.h"
#include "common/StringTable.h"
#include "debugdriver/interface/CDebugInterface.h"
#include "ide/debugger/ITargetAccess.h"
#include "ide/debugger/WatchFile.h"

#include <QColor>

namespace zelt {
namespace {

// Value colour while the value differs from the previous reading.
const QColor kChangedColour(250, 0, 0);
// Name colours follow the access bits: bit 0 readable, bit 1 writable, as in Readable and flags.
const QColor kReadWriteColour(0, 0, 120);
const QColor kReadOnlyColour(0, 150, 0);
const QColor kWriteOnlyColour(180, 0, 0);

QString Text(int id) {
    return QString::fromUtf8(LoadText(id));
}

// Only ASCII a-z are raised; other bytes of UTF-8 text stay as they are.
std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Empty text does not count as a number, so "NAME+" is looked up whole.
bool AllDecimalDigits(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

CWatchModel::CWatchModel(ITargetAccess& access, std::string watchFilePath, QObject* parent)
    : QAbstractTableModel(parent), access_(access), watchFilePath_(std::move(watchFilePath)),
      watchedNames_(ReadWatchFile(watchFilePath_)) {}

CWatchModel::~CWatchModel() {
    // The names are saved whenever the model goes away, so renames persist without a separate
    // save.
    SaveWatchFile();
}

void CWatchModel::SaveWatchFile() const {
    WriteWatchFile(watchFilePath_, watchedNames_, nullptr);
}

int CWatchModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int CWatchModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

bool CWatchModel::Changed(int row) const {
    const DATA_CELL& cell = rows_[row].cell;
    // Rows whose symbol was not found never count as changed.
    return cell.found && cell.value != cell.previousValue;
}

bool CWatchModel::Readable(const DATA_CELL& cell) const {
    return (cell.access & 0x1) != 0;
}

QString CWatchModel::ValueText(int row) const {
    const DATA_CELL& cell = rows_[row].cell;
    if (!cell.found)
        return QStringLiteral("N/A");
    return FormatValue(cell.value, cell.bitWidth, base_);
}

QString CWatchModel::AddressText(int row) const {
    const DATA_CELL& cell = rows_[row].cell;
    if (!cell.found)
        return QStringLiteral("Not Found!");
    return FormatValue(static_cast<uint32_t>(cell.address), 0, kBaseHex);
}

QVariant CWatchModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const int row = index.row();
    const DATA_CELL& cell = rows_[row].cell;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (index.column() == kNameColumn)
            return QString::fromStdString(cell.name);
        // Any column other than name and value shows the address.
        return index.column() == kValueColumn ? ValueText(row) : AddressText(row);
    case Qt::ToolTipRole:
        if (index.column() == kNameColumn)
            return QString::fromStdString(cell.note);
        return data(index, Qt::DisplayRole);
    case Qt::ForegroundRole:
        if (index.column() == kValueColumn)
            return Changed(row) ? kChangedColour : QColor(Qt::black);
        if (index.column() == kNameColumn) {
            // Read-only names are green, write-only dark red, and anything else, including neither
            // bit set, dark blue.
            const bool readable = cell.access & 0x1, writable = cell.access & 0x2;
            if (readable && !writable)
                return kReadOnlyColour;
            if (writable && !readable)
                return kWriteOnlyColour;
            return kReadWriteColour;
        }
        return {};
    case Qt::AccessibleTextRole:
        return data(index, Qt::DisplayRole);
    default:
        return {};
    }
}

QVariant CWatchModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case kNameColumn:
        return Text(text::ColumnName);
    case kValueColumn:
        return Text(text::ColumnValue);
    case kAddressColumn:
        return Text(text::ColumnAddress);
    default:
        return {};
    }
}

Qt::ItemFlags CWatchModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == kNameColumn)
        flags |= Qt::ItemIsEditable;
    // A running target's values are read-only: a write would wait for the run.
    if (index.column() == kValueColumn && (rows_[index.row()].cell.access & 0x2) &&
        !access_.TargetBusy())
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Splits "name + offset": "count + 3" looks up COUNT and adds 3 to its address, while "x+0x10" has
// non-decimal text after '+' and is looked up whole as "X+0X10". The cell's name is the whole text
// upper-cased either way.
DATA_CELL CWatchModel::Resolve(const QString& text) const {
    QString name = text;
    int offset = 0;
    const int plus = text.indexOf(QLatin1Char('+'));
    if (plus >= 0) {
        QString digits = text.mid(plus + 1);
        while (!digits.isEmpty() && digits.front().isSpace())
            digits.remove(0, 1);
        if (AllDecimalDigits(digits)) {
            offset = digits.toInt();
            name = text.left(plus);
            while (!name.isEmpty() && name.back().isSpace())
                name.chop(1);
        }
    }
    DATA_CELL cell;
    cell.name = UpperAscii(name.toStdString());
    uint16_t address = 0;
    // Not found: the cell keeps the text as its name and the not-found note, and neither address
    // nor access is set.
    if (!symbols_.Find(cell.name, &address)) {
        cell.name = UpperAscii(text.toStdString());
        cell.note = LoadText(text::SymbolNotFound);
        return cell;
    }
    cell.name = UpperAscii(text.toStdString());
    // A symbol at 0x20 with "+ 5" gives address 0x25.
    cell.address = address + offset;
    cell.found = 1;
    cell.note = LoadText(text::DataStore);
    const std::string symbol = UpperAscii(name.toStdString());
    // These three registers are readable only; any other symbol gets both access bits.
    const bool readOnly = symbol == "WREG" || symbol == "BSR" || symbol == "STATUS";
    cell.access = readOnly ? 0x1 : 0x3;
    return cell;
}

void CWatchModel::Rebuild(const std::string& debugFilePath) {
    beginResetModel();
    rows_.clear();
    symbols_.Load(debugFilePath);
    // Names whose symbol is missing from the new table get no row, though they stay in
    // watchedNames_ until RebuildWatchedNames replaces the list from the rows.
    for (const std::string& name : watchedNames_) {
        DATA_CELL cell = Resolve(QString::fromStdString(name));
        if (cell.found)
            rows_.push_back({cell, false});
    }
    endResetModel();
}

void CWatchModel::Clear() {
    beginResetModel();
    rows_.clear();
    symbols_.Clear();
    endResetModel();
}

void CWatchModel::Refresh(bool force, bool paneVisible) {
    // Nothing is read without auto update or a forced Update, an open session, a visible pane and
    // a stopped target, or when no read is pending.
    if (!(autoUpdate_ || force) || !access_.SessionOpen() || !paneVisible || access_.TargetBusy() ||
        !needsRefresh_)
        return;
    // Cleared before reading, so a later call reads again only after the flag is set anew.
    needsRefresh_ = false;
    CDebugInterface* driver = access_.Driver();
    for (size_t row = 0; row < rows_.size(); ++row) {
        Row& entry = rows_[row];
        const bool wasRed = entry.paintedRed;
        if (Readable(entry.cell) && driver->CanReadRegister(&entry.cell)) {
            // The last reading becomes previousValue first, so Changed compares the new read with
            // it.
            entry.cell.previousValue = entry.cell.value;
            // A non-zero result stops the loop: this row and the rest keep their old red state and
            // are not repainted.
            if (driver->ReadRegister(&entry.cell) != 0)
                break;
        }
        entry.paintedRed = Changed(static_cast<int>(row));
        // Repainting when the cell was red before lets a value that stopped changing lose its red.
        if (entry.paintedRed || wasRed) {
            const QModelIndex value = index(static_cast<int>(row), kValueColumn);
            emit dataChanged(value, value);
        }
    }
}

int CWatchModel::AddEditRow() {
    const int row = static_cast<int>(rows_.size());
    beginInsertRows(QModelIndex(), row, row);
    DATA_CELL cell;
    // A placeholder named "Edit"; it reaches the saved names only once RenameRow rebuilds them.
    cell.name = "Edit";
    rows_.push_back({cell, false});
    endInsertRows();
    return row;
}

bool CWatchModel::removeRows(int row, int count, const QModelIndex& parent) {
    // Rejects a child parent, a negative start, a non-positive count and a range past the end; the
    // watched names are left as they are.
    if (parent.isValid() || row < 0 || count <= 0 || row + count > rowCount())
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + count);
    endRemoveRows();
    return true;
}

void CWatchModel::SetBase(DisplayBase base) {
    base_ = base;
    // Only the value column's text depends on the base.
    if (!rows_.empty())
        emit dataChanged(index(0, kValueColumn), index(rowCount() - 1, kValueColumn));
}

bool CWatchModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || !access_.SessionOpen())
        return false;
    const QString text = value.toString();
    // Names may still be edited while the target runs; only value writes need a stopped target.
    if (index.column() == kValueColumn && access_.TargetBusy()) {
        access_.WriteMessage(OutputColour::kWarning,
                             QString::fromUtf8(LoadText(text::EditRefusedWhileRunning)));
        return false;
    }
    if (index.column() == kNameColumn)
        RenameRow(index.row(), text);
    else if (index.column() == kValueColumn)
        WriteValue(index.row(), text);
    else
        return false;
    // The whole row is repainted because a rename changes every column.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kColumnCount - 1));
    return true;
}

void CWatchModel::RenameRow(int row, const QString& text) {
    DATA_CELL cell = Resolve(text);
    // A running target's value is read at the next stop.
    if (cell.found && !access_.TargetBusy()) {
        TargetLockScope lock(access_, kLockTimeoutMs);
        CDebugInterface* driver = access_.Driver();
        if (lock.Locked() && driver && driver->CanReadRegister(&cell)) {
            driver->ReadRegister(&cell);
        }
    }
    // paintedRed starts false for the new cell.
    rows_[row] = {cell, false};
    RebuildWatchedNames();
}

void CWatchModel::WriteValue(int row, const QString& text) {
    DATA_CELL& cell = rows_[row].cell;
    CDebugInterface* driver = access_.Driver();
    if (!(cell.access & 0x2) || !driver)
        return;
    TargetLockScope lock(access_, kLockTimeoutMs);
    if (!lock.Locked() || !driver->CanWriteRegister(&cell))
        return;
    const uint8_t old = cell.value;
    // Only the low byte is kept: "1FF" in hex is written as FF.
    cell.value = static_cast<uint8_t>(ParseValue(text, base_, ValuePrefixes::Allowed) & 0xFF);
    const uint8_t written = cell.value;
    const bool ok = driver->WriteRegister(&cell) == 0;
    // The old value is put back before the result is checked, so a failed write leaves the shown
    // value as it was.
    cell.value = old;
    if (!ok)
        return;
    // A readable cell shows the byte read back, while previousValue is not touched here and still
    // holds the earlier reading; a cell that cannot be read shows what was written, with the old
    // value as previous so it turns red when the byte changed.
    if (Readable(cell) && driver->CanReadRegister(&cell)) {
        driver->ReadRegister(&cell);
    } else {
        cell.previousValue = old;
        cell.value = written;
    }
    rows_[row].paintedRed = Changed(row);
}

void CWatchModel::RebuildWatchedNames() {
    // The saved list follows the rows in order, so names dropped at Rebuild leave the list here.
    watchedNames_.clear();
    for (const Row& row : rows_)
        watchedNames_.push_back(row.cell.name);
}

} // namespace zelt
