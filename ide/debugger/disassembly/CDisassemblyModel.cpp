/*
 * Serves a disassembly listing to a table view. Load runs CDisassembler over the program image
 * from address 0 and stores its lines in rising address order, which RowOf's binary search depends
 * on. The PC and breakpoints are kept as addresses and mapped to rows through RowOf. SetPc and
 * SetBreakpoints signal dataChanged only for the rows whose marks may change. Source text is
 * fetched through the SourceLookup on a row's first display and cached until the next Load or
 * Clear.
 */
#include "ide/debugger/disassembly/CDisassemblyModel.h"

#include <QBrush>
#include <QColor>
#include <QFontDatabase>

#include <algorithm>

namespace zelt {

namespace {
// The PC colour is checked before the breakpoint colour in data(), so a row with both shows the
// PC.
const QColor kPcBackground(255, 255, 160);
const QColor kBreakpointBackground(255, 200, 200);
} // namespace

CDisassemblyModel::CDisassemblyModel(QObject* parent) : QAbstractTableModel(parent) {}

void CDisassemblyModel::Load(std::span<const uint8_t> program,
                             const pemsim::DisassemblySymbols& symbols, bool extended,
                             SourceLookup source) {
    // The reset brackets the swap, so views drop every old row and index.
    beginResetModel();
    pemsim::CDisassembler disassembler(extended);
    disassembler.SetSymbols(&symbols);
    lines_ = disassembler.Lines(program, 0);
    // One empty cache slot per line, filled the first time that row's source is shown.
    sources_.assign(lines_.size(), std::nullopt);
    source_ = std::move(source);
    endResetModel();
}

// Forgets the PC as well as the listing; the breakpoint addresses are kept.
void CDisassemblyModel::Clear() {
    beginResetModel();
    lines_.clear();
    sources_.clear();
    source_ = nullptr;
    pc_ = -1;
    endResetModel();
}

int CDisassemblyModel::RowOf(uint32_t address) const {
    // Finds the first line starting after the address; the line before it is the only candidate.
    // Each word is two bytes, so a two-word line at 0x100 covers 0x100 to 0x103: 0x102 maps to it,
    // while 0x104 with the next line at 0x108 gives -1.
    auto after = std::upper_bound(
        lines_.begin(), lines_.end(), address,
        [](uint32_t value, const pemsim::DisassembledLine& line) { return value < line.address; });
    if (after == lines_.begin())
        return -1;
    const auto row = static_cast<int>(after - lines_.begin()) - 1;
    const pemsim::DisassembledLine& line = lines_[static_cast<size_t>(row)];
    return address < line.address + 2u * line.words ? row : -1;
}

void CDisassemblyModel::RowChanged(int row) {
    // Negative rows are ignored, so callers can pass RowOf results unchecked.
    if (row >= 0)
        emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void CDisassemblyModel::SetPc(int pc) {
    // Both the old and the new PC rows repaint, so the mark moves.
    const int before = pc_ < 0 ? -1 : RowOf(static_cast<uint32_t>(pc_));
    pc_ = pc;
    RowChanged(before);
    RowChanged(pc < 0 ? -1 : RowOf(static_cast<uint32_t>(pc)));
}

void CDisassemblyModel::SetBreakpoints(std::set<uint32_t> addresses) {
    // The union of old and new addresses repaints rows whose breakpoint was removed as well as
    // added ones.
    std::set<uint32_t> touched = breakpoints_;
    touched.insert(addresses.begin(), addresses.end());
    breakpoints_ = std::move(addresses);
    for (uint32_t address : touched)
        RowChanged(RowOf(address));
}

int CDisassemblyModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
}

int CDisassemblyModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QString CDisassemblyModel::Text(int row, int column) const {
    const pemsim::DisassembledLine& line = lines_[static_cast<size_t>(row)];
    switch (column) {
    case kMark: {
        // The PC goes through RowOf, so a PC inside a two-word instruction still marks it. A
        // breakpoint matches only the line's start address.
        const bool atPc = pc_ >= 0 && RowOf(static_cast<uint32_t>(pc_)) == row;
        const bool breakpoint = breakpoints_.count(line.address) > 0;
        return QString::fromUtf8(breakpoint ? (atPc ? "●▶" : "●") : (atPc ? "▶" : ""));
    }
    case kAddress:
        // Six upper-case hex digits: 0x1A2 shows as "0001A2".
        return QStringLiteral("%1").arg(line.address, 6, 16, QLatin1Char('0')).toUpper();
    case kWords: {
        QString words = QStringLiteral("%1").arg(line.word[0], 4, 16, QLatin1Char('0'));
        // Two-word instructions show the second word after a space, also four hex digits.
        if (line.words == 2)
            words += QStringLiteral(" %1").arg(line.word[1], 4, 16, QLatin1Char('0'));
        return words.toUpper();
    }
    case kLabel:
        return QString::fromStdString(line.label);
    case kInstruction:
        return QString::fromStdString(line.Text());
    case kSource: {
        // sources_ is mutable so this const method can fill the cache. With no lookup set, an
        // empty string is cached.
        std::optional<QString>& cached = sources_[static_cast<size_t>(row)];
        if (!cached)
            cached = source_ ? source_(line.address) : QString();
        return *cached;
    }
    default:
        return {};
    }
}

QVariant CDisassemblyModel::data(const QModelIndex& index, int role) const {
    // Indexes past the current rows give nothing.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Text(index.row(), index.column());
    case Qt::FontRole:
        // Every column uses the system's fixed-pitch font, so the columns line up.
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    case Qt::BackgroundRole: {
        const uint32_t address = AddressAt(index.row());
        if (pc_ >= 0 && RowOf(static_cast<uint32_t>(pc_)) == index.row())
            return QBrush(kPcBackground);
        if (breakpoints_.count(address) > 0)
            return QBrush(kBreakpointBackground);
        return {};
    }
    default:
        return {};
    }
}

QVariant CDisassemblyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case kMark:
        return QString();
    case kAddress:
        return tr("Address");
    case kWords:
        return tr("Words");
    case kLabel:
        return tr("Label");
    case kInstruction:
        return tr("Instruction");
    case kSource:
        return tr("Source");
    default:
        return {};
    }
}

} // namespace zelt
