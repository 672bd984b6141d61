/*
 * Builds the file properties window and fills it from one ProjectFile. The read-only name, size
 * and modification time come from the file system through stat, the type from the entry's Type,
 * and the main-file mark from the two callbacks given to SetMainFileSetter. ShowEntry is the
 * single place that refreshes every field, so it is called again whenever the shown entry or the
 * main file changes. The lock button toggles locked_, and event reads that flag to decide whether
 * losing activation closes the window.
 */
#include "ide/project/ui/CFileProperties.h"

#include "common/StringTable.h"
#include "ide/project/model/ProjectFile.h"
#include "ide/project/ui/NativeNames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <ctime>
#include <sys/stat.h>

namespace zelt {
namespace {

// Looks up a string table text by id and reads its bytes as UTF-8.
QString LocalText(int id) {
    return QString::fromUtf8(LoadText(id));
}

// Paints a grey shackle arc over a gold rounded body on a 32 by 32 transparent pixmap. In the
// unlocked form the arc moves 6 pixels right and 2 up, so it sits off the body like an open lock.
QIcon LockIcon(bool locked) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 100), 3));
    p.setBrush(Qt::NoBrush);
    if (locked)
        p.drawArc(QRectF(9, 4, 14, 16), 0, 180 * 16);
    else
        p.drawArc(QRectF(15, 2, 14, 16), 0, 180 * 16);
    p.setPen(QPen(QColor(140, 100, 20), 2));
    p.setBrush(QColor(220, 170, 40));
    p.drawRoundedRect(QRectF(6, 13, 20, 15), 2, 2);
    return QIcon(pixmap);
}

// The modification time as the system shows it: strftime "%c %A". The path
// is the file system's bytes, which need not be UTF-8.
QString ModifiedText(const std::string& path) {
    struct stat info {};
    // A file that cannot be stat-ed gets an empty text.
    if (stat(path.c_str(), &info) != 0)
        return QString();
    const std::time_t time = info.st_mtime;
    std::tm local{};
    localtime_r(&time, &local);
    char buffer[128];
    // strftime returns 0 when the result does not fit in 128 bytes, which gives an empty text. The
    // bytes are in the locale's encoding, hence fromLocal8Bit.
    const size_t length = std::strftime(buffer, sizeof buffer, "%c %A", &local);
    return QString::fromLocal8Bit(buffer, static_cast<qsizetype>(length));
}

} // namespace

CFileProperties::CFileProperties(QWidget* parent)
    : QDialog(parent, Qt::Tool), name_(new QLineEdit), type_(new QComboBox), size_(new QLineEdit),
      modified_(new QLineEdit), main_(new QCheckBox(tr("Set Active(&M)"))), lock_(new QToolButton) {
    setWindowTitle(tr("File Property"));
    // Any close, including the automatic one on deactivation, also deletes the window.
    setAttribute(Qt::WA_DeleteOnClose);
    for (QLineEdit* edit : {name_, size_, modified_})
        edit->setReadOnly(true);
    for (int id = text::CSourceFile; id <= text::OtherFile; ++id)
        type_->addItem(LocalText(id));
    // The type follows from the file name; choosing another one is undone at once.
    connect(type_, &QComboBox::activated, this, [this] { type_->setCurrentIndex(TypeIndex()); });
    connect(main_, &QCheckBox::clicked, this, [this](bool checked) {
        // Without an entry there is nothing to mark, so the click is undone.
        if (!entry_) {
            main_->setChecked(false);
            return;
        }
        if (!checked) { // the mark cannot be taken away here
            main_->setChecked(true);
            return;
        }
        // Marking goes through the owner's setter. The box is brought in line when the entry is
        // shown again.
        if (setMain_)
            setMain_(entry_);
    });
    lock_->setAutoRaise(true);
    lock_->setIconSize(QSize(16, 16));
    connect(lock_, &QToolButton::clicked, this, [this] { SetLocked(!locked_); });
    auto* close = new QPushButton(tr("&Close(&C)"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto* form = new QFormLayout;
    form->addRow(tr("File Name:"), name_);
    form->addRow(tr("File Type:"), type_);
    form->addRow(tr("File Size:"), size_);
    form->addRow(tr("Last Modified:"), modified_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lock_);
    bottom->addWidget(main_);
    bottom->addStretch();
    bottom->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(bottom);
    // Gives the lock button its first icon and tooltip, for the unlocked state.
    UpdateLockButton();
    resize(420, sizeHint().height());
}

void CFileProperties::SetMainFileSetter(std::function<void(ProjectFile*)> setMain,
                                        std::function<ProjectFile*()> mainFile) {
    setMain_ = std::move(setMain);
    mainFile_ = std::move(mainFile);
}

void CFileProperties::ShowEntry(ProjectFile* entry) {
    entry_ = entry;
    if (!entry) {
        name_->clear();
        size_->clear();
        modified_->clear();
        type_->setCurrentIndex(-1);
        main_->setChecked(false);
        // With no entry the main-file box is disabled; ShowEntry with an entry enables it again.
        main_->setEnabled(false);
        return;
    }
    name_->setText(QDir::toNativeSeparators(DecodedName(entry->Path)));
    type_->setCurrentIndex(TypeIndex());
    struct stat info {};
    const qint64 size =
        stat(entry->Path.c_str(), &info) == 0 ? static_cast<qint64>(info.st_size) : 0;
    size_->setText(QStringLiteral("%1 %2").arg(size).arg(LocalText(text::SizeBytes)));
    modified_->setText(ModifiedText(entry->Path));
    main_->setEnabled(true);
    // Checked only when a main-file getter is set and it returns this very entry.
    main_->setChecked(mainFile_ && mainFile_() == entry);
}

int CFileProperties::TypeIndex() const {
    // The entry's Type is clamped into 0..5 to pick the combo row, so a value outside that range
    // shows as the nearer end. -1 clears the combo when no entry is shown.
    return entry_ ? qBound(0, entry_->Type, 5) : -1;
}

void CFileProperties::SetLocked(bool locked) {
    locked_ = locked;
    UpdateLockButton();
}

void CFileProperties::UpdateLockButton() {
    lock_->setIcon(LockIcon(locked_));
    lock_->setToolTip(LocalText(locked_ ? text::UnlockWindow : text::LockWindow));
}

bool CFileProperties::event(QEvent* event) {
    // While unlocked, losing activation closes the window. The close is queued, so it runs after
    // this event has been handled.
    if (event->type() == QEvent::WindowDeactivate && !locked_ && isVisible())
        QMetaObject::invokeMethod(this, &QDialog::close, Qt::QueuedConnection);
    return QDialog::event(event);
}

QString CFileProperties::FileNameText() const {
    return name_->text();
}
QString CFileProperties::FileSizeText() const {
    return size_->text();
}
bool CFileProperties::MainFileChecked() const {
    return main_->isChecked();
}

} // namespace zelt
