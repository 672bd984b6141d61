/*
 * Builds the transfer dialog and restores the last choices from the debug profile. On Go, it
 * starts a worker thread that runs ExportAscFile or ImportAscFile with values copied from the
 * widgets. The worker reports log lines, progress and its end through the dialog's own signals.
 * These are connected queued, so only the GUI thread touches widgets. Finish joins the worker and
 * restores the buttons. Pressing Go again meanwhile only sets stop_, which the transfer functions
 * are given.
 */
#include "ide/debugger/CMemImportExport.h"

#include "common/StringTable.h"
#include "debugdriver/interface/CDebugInterface.h"
#include "ide/debugger/DebugProfile.h"
#include "ide/debugger/MemoryTransfer.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QVBoxLayout>

namespace zelt {
namespace {

QString Text(int id) {
    return QString::fromUtf8(LoadText(id));
}

// Unpacks a 0x00BBGGRR value with the low byte as red: 0x0000FF00 gives pure green.
QColor FromColorRef(uint32_t colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// Only index 0 names data memory; any other index gives the program memory name used in the
// transfer's log.
QString SpaceName(int typeIndex) {
    return typeIndex == 0 ? QStringLiteral("internal data memory")
                          : QStringLiteral("internal program memory");
}

} // namespace

CMemImportExport::CMemImportExport(CDebugInterface& driver, QWidget* parent)
    : QDialog(parent), driver_(driver), operation_(new QComboBox(this)), type_(new QComboBox(this)),
      beginLabel_(new QLabel(tr("Begin address:"), this)),
      endLabel_(new QLabel(tr("End address:"), this)), begin_(new QLineEdit(this)),
      end_(new QLineEdit(this)), file_(new QLineEdit(this)), fileButton_(new QPushButton(this)),
      log_(new QTextEdit(this)), progress_(new QProgressBar(this)),
      go_(new QPushButton(Text(text::GoButton), this)),
      cancel_(new QPushButton(tr("&Cancel(&X)"), this)) {
    setObjectName(QStringLiteral("MemImportExport"));
    setWindowTitle(tr("Memory input/output"));
    setAccessibleName(windowTitle());
    operation_->addItems({Text(text::MemoryImportChoice), Text(text::MemoryExportChoice)});
    type_->addItems({Text(text::MemoryRamSpace), Text(text::MemoryCodeSpace)});
    // Each address edit takes up to four hex digits, 0000 to FFFF; empty text is allowed and later
    // parses as 0.
    const auto hex = [this](QLineEdit* edit) {
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,4}")), edit));
        edit->setMaxLength(4);
    };
    hex(begin_);
    hex(end_);
    log_->setReadOnly(true);
    log_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(log_, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        QMenu menu(this);
        menu.addAction(tr("Copy"), log_, &QTextEdit::copy);
        menu.addAction(tr("Select All"), log_, &QTextEdit::selectAll);
        menu.addAction(tr("Clear All"), log_, &QTextEdit::clear);
        menu.exec(log_->viewport()->mapToGlobal(position));
    });
    // Hidden until a transfer starts; OnGo shows it and Finish hides it again.
    progress_->hide();
    go_->setDefault(true);

    operation_->setAccessibleName(tr("Operation"));
    type_->setAccessibleName(tr("Type"));
    begin_->setAccessibleName(tr("Begin address"));
    end_->setAccessibleName(tr("End address"));
    file_->setAccessibleName(tr("File path"));
    log_->setAccessibleName(tr("Log"));
    progress_->setAccessibleName(tr("Progress"));
    go_->setAccessibleName(tr("Go"));
    cancel_->setAccessibleName(tr("Cancel"));
    fileButton_->setAccessibleName(tr("Choose file"));

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(tr("Operation:"), this), 0, 0);
    form->addWidget(operation_, 0, 1);
    form->addWidget(new QLabel(tr("Type:"), this), 0, 2);
    form->addWidget(type_, 0, 3);
    form->addWidget(beginLabel_, 1, 0);
    form->addWidget(begin_, 1, 1);
    form->addWidget(endLabel_, 1, 2);
    form->addWidget(end_, 1, 3);
    form->addWidget(file_, 2, 0, 1, 3);
    form->addWidget(fileButton_, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(go_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(log_, 1);
    layout->addWidget(progress_);
    layout->addLayout(buttons);
    resize(520, 380);

    // Import needs write access and export read access, so switching the operation both changes
    // the visible fields and rechecks access.
    connect(operation_, &QComboBox::currentIndexChanged, this, [this] {
        ShowOperation();
        CheckAccess();
    });
    connect(type_, &QComboBox::currentIndexChanged, this, &CMemImportExport::CheckAccess);
    connect(fileButton_, &QPushButton::clicked, this, &CMemImportExport::OnChooseFile);
    connect(go_, &QPushButton::clicked, this, &CMemImportExport::OnGo);
    connect(cancel_, &QPushButton::clicked, this, &CMemImportExport::reject);
    // These signals are emitted on the worker thread; the queued connections deliver them on the
    // dialog's thread in the order they were emitted.
    connect(this, &CMemImportExport::LogLine, this, &CMemImportExport::AppendLog,
            Qt::QueuedConnection);
    connect(
        this, &CMemImportExport::Progress, this,
        [this](int done, int total) {
            progress_->setRange(0, std::max(total, 1));
            progress_->setValue(done);
        },
        Qt::QueuedConnection);
    // WorkEnded is the worker's last emit, so Finish, arriving after every earlier log line, can
    // join a thread that is returning.
    connect(this, &CMemImportExport::WorkEnded, this, &CMemImportExport::Finish,
            Qt::QueuedConnection);
    // The connects above already react when LoadChoices changes an index. The two explicit calls
    // cover a stored index equal to the current 0, which emits no change.
    LoadChoices();
    ShowOperation();
    CheckAccess();
}

CMemImportExport::~CMemImportExport() {
    // Asks a running transfer to end, then waits for its thread before the widgets it signals to
    // are destroyed.
    stop_ = true;
    if (worker_.joinable())
        worker_.join();
}

void CMemImportExport::LoadChoices() {
    QSettings profile = DebugProfile();
    // A stored value outside 0..1 is clamped to an existing item: a stored 5 selects export.
    operation_->setCurrentIndex(
        std::clamp(profile.value(QStringLiteral("Settings/MemImportExport_op"), 0).toInt(), 0, 1));
    type_->setCurrentIndex(std::clamp(
        profile.value(QStringLiteral("Settings/MemImportExport_type"), 0).toInt(), 0, 1));
    begin_->setText(
        profile.value(QStringLiteral("Settings/MemImportExport_baddr"), QStringLiteral("0000"))
            .toString());
    end_->setText(
        profile.value(QStringLiteral("Settings/MemImportExport_eaddr"), QStringLiteral("0000"))
            .toString());
    file_->setText(
        profile.value(QStringLiteral("Settings/MemImportExport_file"), QString()).toString());
}

void CMemImportExport::SaveChoices() const {
    QSettings profile = DebugProfile();
    profile.setValue(QStringLiteral("Settings/MemImportExport_op"), operation_->currentIndex());
    profile.setValue(QStringLiteral("Settings/MemImportExport_type"), type_->currentIndex());
    profile.setValue(QStringLiteral("Settings/MemImportExport_baddr"), begin_->text());
    profile.setValue(QStringLiteral("Settings/MemImportExport_eaddr"), end_->text());
    profile.setValue(QStringLiteral("Settings/MemImportExport_file"), file_->text());
}

void CMemImportExport::ShowOperation() {
    // The address range is used only by export, so import shows none of these four widgets.
    const bool output = operation_->currentIndex() == kExport;
    for (QWidget* widget : {static_cast<QWidget*>(beginLabel_), static_cast<QWidget*>(endLabel_),
                            static_cast<QWidget*>(begin_), static_cast<QWidget*>(end_)})
        widget->setVisible(output);
    fileButton_->setText(Text(output ? text::SaveAsAscFile : text::SelectAscFile));
}

void CMemImportExport::CheckAccess() {
    // Bit 0x2 of the access mask must be set to import (write) and bit 0x1 to export (read).
    // Otherwise Go is disabled and one more error line is logged on each check.
    const int access = driver_.GetMemoryAccess(SpaceOf(type_->currentIndex()));
    const bool import = operation_->currentIndex() == kImport;
    if (import && !(access & 0x2)) {
        go_->setEnabled(false);
        AppendLog(kLogErrorColour, Text(text::MemoryNotWritable) + QStringLiteral("\r\n"), true);
    } else if (!import && !(access & 0x1)) {
        go_->setEnabled(false);
        AppendLog(kLogErrorColour, Text(text::MemoryNotReadable) + QStringLiteral("\r\n"), true);
    } else {
        go_->setEnabled(true);
    }
}

void CMemImportExport::AppendLog(uint32_t colour, const QString& text, bool error) {
    QTextCursor cursor(log_->document());
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format;
    format.setForeground(FromColorRef(colour));
    // "##  " marks errors and "--  " the rest. Carriage returns and one trailing newline are
    // dropped because each line gets its own block: "Done\r\n" becomes "--  Done".
    QString line = (error ? QStringLiteral("##  ") : QStringLiteral("--  ")) + text;
    line.remove(QLatin1Char('\r'));
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    // A new block is started only after existing text, so the log does not open with an empty
    // line.
    if (!log_->document()->isEmpty())
        cursor.insertBlock();
    cursor.insertText(line, format);
    log_->setTextCursor(cursor);
    log_->ensureCursorVisible();
}

void CMemImportExport::OnChooseFile() {
    const bool output = operation_->currentIndex() == kExport;
    const QString filter = tr("ASC File (*.asc)");
    const QString path =
        output
            ? QFileDialog::getSaveFileName(this, tr("Save ASC file..."), file_->text(), filter)
            : QFileDialog::getOpenFileName(this, tr("Select ASC file..."), file_->text(), filter);
    // An empty path means the file dialog was cancelled; the previous path stays.
    if (!path.isEmpty())
        file_->setText(path);
}

void CMemImportExport::OnGo() {
    // While a transfer runs, Go acts as the stop button: it only raises the flag, and Finish later
    // restores the buttons.
    if (working_) {
        stop_ = true;
        return;
    }
    // A worker that has emitted WorkEnded but whose Finish has not yet run is still joinable.
    // Assigning a new thread to a joinable std::thread calls std::terminate.
    if (worker_.joinable())
        worker_.join();
    working_ = true;
    stop_ = false;
    go_->setText(Text(text::CancelButton));
    // Cancel and the file button stay disabled until Finish, so the dialog cannot be closed or the
    // path changed mid-transfer.
    cancel_->setEnabled(false);
    fileButton_->setEnabled(false);
    progress_->setValue(0);
    progress_->show();
    // Every input is read here on the GUI thread and captured by value; the worker reads no
    // widget.
    const int typeIndex = type_->currentIndex();
    const int space = SpaceOf(typeIndex);
    const QString path = file_->text();
    const bool output = operation_->currentIndex() == kExport;
    // Parsed as hex: "1F0" gives 0x1F0, and empty text gives 0.
    const uint32_t begin = begin_->text().toUInt(nullptr, 16);
    const uint32_t end = end_->text().toUInt(nullptr, 16);
    worker_ = std::thread([this, typeIndex, space, path, output, begin, end] {
        // The report's callbacks run on the worker and only emit signals, which the queued
        // connections carry back.
        const MemoryTransferReport report{
            [this](uint32_t colour, const QString& text, bool error) {
                emit LogLine(colour, text, error);
            },
            [this](int done, int total) { emit Progress(done, total); }};
        if (output)
            ExportAscFile(driver_, space, SpaceName(typeIndex), begin, end, path, stop_, report);
        else
            ImportAscFile(driver_, space, SpaceName(typeIndex), path, stop_, report);
        emit WorkEnded();
    });
}

void CMemImportExport::Finish() {
    // The worker has emitted its last signal; this join waits for it to return.
    if (worker_.joinable())
        worker_.join();
    working_ = false;
    go_->setText(Text(text::GoButton));
    progress_->hide();
    cancel_->setEnabled(true);
    fileButton_->setEnabled(true);
}

void CMemImportExport::reject() {
    // Escape, the close box and Cancel all end here. While a transfer runs none of them closes the
    // dialog, and the choices are saved only on a close.
    if (working_)
        return; // only the stop request ends a running transfer
    SaveChoices();
    QDialog::reject();
}

} // namespace zelt
