// The "Memory input/output" dialog: imports an ASC file into a target memory
// space or exports an address range of it into an ASC file, on a worker
// thread with a progress bar and a coloured log. The OK button becomes the
// stop button while the worker runs. The last choices are kept in the
// profile when the dialog is cancelled. Modal; the worker calls the driver
// directly because nothing else can reach the target meanwhile.
#pragma once

#include <QDialog>

#include <atomic>
#include <cstdint>
#include <thread>

class CDebugInterface;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTextEdit;

namespace zelt {

class CMemImportExport : public QDialog {
    Q_OBJECT
public:
    enum Operation { kImport = 0, kExport = 1 };

    CMemImportExport(CDebugInterface& driver, QWidget* parent = nullptr);
    ~CMemImportExport() override;

    QComboBox* OperationList() const { return operation_; }
    QComboBox* TypeList() const { return type_; }
    QLineEdit* BeginEdit() const { return begin_; }
    QLineEdit* EndEdit() const { return end_; }
    QLineEdit* FileEdit() const { return file_; }
    QPushButton* GoButton() const { return go_; }
    QTextEdit* Log() const { return log_; }
    bool Working() const { return working_; }

    // The space code of a Type list position: 2 data memory, 0 program memory.
    static int SpaceOf(int typeIndex) { return typeIndex == 0 ? 2 : 0; }

public slots:
    void reject() override;

signals:
    void LogLine(uint32_t colour, const QString& text, bool error);
    void Progress(int done, int total);
    void WorkEnded();

private:
    void OnGo();
    void OnChooseFile();
    void CheckAccess();
    void AppendLog(uint32_t colour, const QString& text, bool error);
    void ShowOperation();
    void LoadChoices();
    void SaveChoices() const;
    void Finish();

    CDebugInterface& driver_;
    QComboBox* operation_;
    QComboBox* type_;
    QLabel* beginLabel_;
    QLabel* endLabel_;
    QLineEdit* begin_;
    QLineEdit* end_;
    QLineEdit* file_;
    QPushButton* fileButton_;
    QTextEdit* log_;
    QProgressBar* progress_;
    QPushButton* go_;
    QPushButton* cancel_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    bool working_ = false;
};

} // namespace zelt
