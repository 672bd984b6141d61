// The rows of the "Watch Window": watched bytes of data memory by symbol
// name (optionally "+ offset"), their value in the grid's base and their
// address. Owned by the debug session; the pane's view only paints it.
//
// The symbol table comes from the project's debug information file at
// session start; the list of watched names is read from the watch file when
// the model is made and written back when it is destroyed. Values are read
// after each stop (Refresh, with the target lock held by the caller) and
// written through the driver when the user edits a value (the model takes
// the lock itself). Changed values are marked red until the next read
// leaves them alone. GUI thread only.
#pragma once

#include "debugdriver/interface/DebugRecords.h"
#include "ide/debugger/CodSymbolTable.h"
#include "ide/debugger/ValueFormat.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace zelt {

class ITargetAccess;

class CWatchModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kNameColumn = 0, kValueColumn = 1, kAddressColumn = 2, kColumnCount = 3 };

    // `watchFilePath`: the watch file to read now and write on destruction.
    CWatchModel(ITargetAccess& access, std::string watchFilePath, QObject* parent = nullptr);
    ~CWatchModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Editing a name resolves it again; editing a value writes it to the target.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // Session start: symbols from `debugFilePath`, a row for every watched name found.
    void Rebuild(const std::string& debugFilePath);
    // Session end: no rows, no symbols.
    void Clear();
    // Reads every readable row (caller holds the target lock). `force`: the
    // Update command, which refreshes even with auto update off.
    void Refresh(bool force, bool paneVisible);
    void MarkNeedsRefresh() { needsRefresh_ = true; }

    // A new row named "Edit", not found, to be renamed; its index.
    int AddEditRow();

    DisplayBase Base() const { return base_; }
    void SetBase(DisplayBase base);
    bool AutoUpdate() const { return autoUpdate_; }
    void SetAutoUpdate(bool on) { autoUpdate_ = on; }

    const std::vector<std::string>& WatchedNames() const { return watchedNames_; }
    const CodSymbolTable& Symbols() const { return symbols_; }
    const DATA_CELL& Cell(int row) const { return rows_[row].cell; }
    bool Changed(int row) const;
    // The text the value column shows for `row`.
    QString ValueText(int row) const;
    QString AddressText(int row) const;

    // Writes the watch file now (also done on destruction).
    void SaveWatchFile() const;

private:
    struct Row {
        DATA_CELL cell;
        bool paintedRed = false;
    };

    // `text` looked up in the symbol table: the cell, or found = 0.
    DATA_CELL Resolve(const QString& text) const;
    void RenameRow(int row, const QString& text);
    void WriteValue(int row, const QString& text);
    bool Readable(const DATA_CELL& cell) const;
    void RebuildWatchedNames();

    ITargetAccess& access_;
    std::string watchFilePath_;
    CodSymbolTable symbols_;
    std::vector<std::string> watchedNames_;
    std::vector<Row> rows_;
    DisplayBase base_ = kBaseHex;
    bool autoUpdate_ = true;
    bool needsRefresh_ = false;
};

} // namespace zelt
