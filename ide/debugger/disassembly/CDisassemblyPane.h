// The "Disassembly" pane: program memory as the simulator decodes it, one
// instruction a row, with the debug file's labels and source lines. It
// follows the PC at each stop and marks the breakpoints; its own keys act on
// the selected row: F9 sets or clears a breakpoint at its address, Ctrl+F10
// runs to it and Ctrl+Shift+F10 moves the PC there, so that code without a
// source line (a library, a patched word) can be debugged too. F11 steps as
// everywhere.
//
// The breakpoints set here live in the driver's table beside the project's;
// the pane stores them again whenever the session fills the table anew.
// Program memory is read again at each stop and the listing remade only when
// it changed. The session outlives the pane; GUI thread only.
#pragma once

#include <QDockWidget>
#include <QKeySequence>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

class CDebugInterface;
class QAction;
class QTableView;
class QToolBar;

namespace zelt {

class CDebugSession;
class CDisassemblyModel;

class CDisassemblyPane : public QDockWidget {
    Q_OBJECT
public:
    // The project's chip: its program memory in bytes, and whether it has
    // the extended instructions.
    struct Chip {
        std::function<uint32_t()> programBytes;
        std::function<bool()> extended;
    };

    CDisassemblyPane(CDebugSession& session, Chip chip, QWidget* parent = nullptr);

    CDisassemblyModel& Model() const { return *model_; }
    QTableView* View() const { return view_; }

    // The commands, on the selected row.
    void ToggleBreakpoint();
    void RunToCursor();
    void JumpToCursor();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnSessionEnded();
    void OnStopped(int pc);
    void Refresh();
    void ReadProgram(CDebugInterface& driver);
    void StoreOwnBreakpoints(CDebugInterface& driver);
    void ShowBreakpoints(CDebugInterface& driver);
    QString SourceOf(uint32_t address);
    int SelectedAddress() const;
    std::array<std::pair<QAction*, QKeySequence>, 3> KeyedActions() const;
    void Retranslate();

    CDebugSession& session_;
    Chip chip_;
    CDisassemblyModel* model_;
    QTableView* view_;
    QToolBar* bar_;
    QAction* toggle_;
    QAction* runTo_;
    QAction* jumpTo_;
    std::vector<uint8_t> program_;
    int pc_ = -1;
    // A stop came while the pane was hidden: it reads the target when shown.
    bool stale_ = false;
    std::set<uint32_t> own_;
    // The source files as read for the Source column, by path.
    std::map<QString, QStringList> files_;
};

} // namespace zelt
