/*
 * Builds a two-level tree from the project's breakpoint model: file items carry the path bytes,
 * breakpoint items carry the line, and every action writes to the model and then renews the
 * affected item. The dialog also subscribes to the model, and each change refills the tree unless
 * editing_ shows that the change is the dialog's own. filling_ keeps the itemChanged signals that
 * the dialog raises itself, when Fill or RenewItem set check states, from being taken as user
 * clicks. changed_ records every successful edit for the caller.
 */
#include "ide/debugger/CBreakpointsDialog.h"

#include "common/StringTable.h"
#include "ide/project/model/CProjectMan.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zelt {
namespace {

// The path is kept as bytes so that PathOf returns the model's key unchanged, whatever text the
// item displays.
constexpr int kFileRole = Qt::UserRole + 1; // the path bytes of a file item
constexpr int kLineRole = Qt::UserRole + 2; // the line of a breakpoint item

// Texts from the string table are read as UTF-8.
QString Text(int id) {
    return QString::fromUtf8(LoadText(id));
}

} // namespace

CBreakpointsDialog::CBreakpointsDialog(CProjectMan& project, QWidget* parent)
    : QDialog(parent), project_(project), breakpoints_(project.Breakpoints()),
      tree_(new QTreeWidget(this)), hitCount_(new QLineEdit(this)) {
    setObjectName(QStringLiteral("BreakpointsDialog"));
    setWindowTitle(tr("Breakpoints"));
    setAccessibleName(windowTitle());
    tree_->setHeaderHidden(true);
    tree_->setAccessibleName(tr("Breakpoint list"));
    tree_->setMinimumSize(420, 260);

    // The object name lets Button() find each button. The accessible name is the text without its
    // ampersands, so "&Go To(&G)" becomes "Go To(G)". Without autoDefault, a focused button does
    // not become the dialog's default.
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAccessibleName(QString(text).remove(QLatin1Char('&')));
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* goTo = button("GoTo", tr("&Go To(&G)"));
    QPushButton* enable = button("Enable", tr("&Enable(&E)"));
    QPushButton* disable = button("Disable", tr("&Disable(&D)"));
    QPushButton* remove = button("Delete", tr("Delete(&R)"));
    QPushButton* enableAll = button("EnableAll", tr("E&nable All(&N)"));
    QPushButton* disableAll = button("DisableAll", tr("Di&sable All(&S)"));
    QPushButton* removeAll = button("RemoveAll", tr("Remove &All(&A)"));
    QPushButton* close = button("Close", tr("&Close(&C)"));
    // The "all" buttons are in this list too, so they are enabled only while something is
    // selected; Close is left out and stays enabled.
    selectionButtons_ = {goTo, enable, disable, remove, enableAll, disableAll, removeAll};

    auto* hitLabel = new QLabel(tr("Hit Count:"), this);
    hitLabel->setBuddy(hitCount_);
    hitCount_->setObjectName(QStringLiteral("HitCount"));
    hitCount_->setAccessibleName(tr("Hit Count"));
    // This text holds until a breakpoint is selected; UpdateButtons then puts that breakpoint's
    // count here.
    hitCount_->setText(QStringLiteral("1"));

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : selectionButtons_)
        buttons->addWidget(b);
    buttons->addWidget(hitLabel);
    buttons->addWidget(hitCount_);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);

    connect(goTo, &QPushButton::clicked, this, &CBreakpointsDialog::GoToSelected);
    connect(enable, &QPushButton::clicked, this, [this] { EnableSelected(true); });
    connect(disable, &QPushButton::clicked, this, [this] { EnableSelected(false); });
    connect(remove, &QPushButton::clicked, this, &CBreakpointsDialog::DeleteSelected);
    connect(enableAll, &QPushButton::clicked, this, [this] { EnableAll(true); });
    connect(disableAll, &QPushButton::clicked, this, [this] { EnableAll(false); });
    connect(removeAll, &QPushButton::clicked, this, &CBreakpointsDialog::RemoveAll);
    connect(close, &QPushButton::clicked, this, &CBreakpointsDialog::reject);
    connect(tree_, &QTreeWidget::itemSelectionChanged, this, &CBreakpointsDialog::UpdateButtons);
    connect(tree_, &QTreeWidget::itemChanged, this, &CBreakpointsDialog::OnItemChanged);
    // Only a breakpoint item, one with a parent, goes to its line; double-clicking a file item
    // does nothing here.
    connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->parent())
            GoToSelected();
    });
    // textEdited fires only on the user's typing, so the setText in UpdateButtons does not store
    // anything. Each keystroke that forms a valid number is stored at once.
    connect(hitCount_, &QLineEdit::textEdited, this,
            [this](const QString& text) { SetHitCount(text); });
    Fill();
    UpdateButtons();
    // A change made by another component refills the tree and the buttons; the dialog's own edits
    // are skipped because editing_ is set around them.
    watch_ = breakpoints_.Subscribe([this](const std::string&) {
        if (editing_)
            return;
        Fill();
        UpdateButtons();
    });
}

QPushButton* CBreakpointsDialog::Button(const QString& objectName) const {
    return findChild<QPushButton*>(objectName);
}

void CBreakpointsDialog::Fill() {
    // The selection is kept by path and line across a refill.
    QTreeWidgetItem* current = tree_->currentItem();
    const std::string selectedPath = current ? PathOf(current) : std::string();
    // A selected file item gives -1 here, which is what makes the file item selected again below.
    const int selectedLine =
        current && current->parent() ? current->data(0, kLineRole).toInt() : -1;
    // The check states set below raise itemChanged; filling_ keeps OnItemChanged from writing them
    // back to the model.
    filling_ = true;
    tree_->clear();
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const auto& file : project_.Files()) {
        const CBreakpointModel::Lines& lines = breakpoints_.Of(file->Path);
        // Files without breakpoints get no item, so the tree lists only files that have some, in
        // project order.
        if (lines.empty())
            continue;
        auto* fileItem = new QTreeWidgetItem(tree_, {QString::fromStdString(file->Path)});
        fileItem->setIcon(0, fileIcon);
        fileItem->setData(0, kFileRole, QByteArray::fromStdString(file->Path));
        fileItem->setFlags(fileItem->flags() | Qt::ItemIsUserCheckable);
        bool anyEnabled = false;
        for (const auto& [line, record] : lines) {
            auto* item = new QTreeWidgetItem(fileItem);
            item->setData(0, kLineRole, line);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            RenewItem(item);
            anyEnabled = anyEnabled || record.enabled;
            if (file->Path == selectedPath && line == selectedLine)
                tree_->setCurrentItem(item);
        }
        // A file's box is checked when at least one of its breakpoints is enabled: one enabled
        // line and two disabled ones give a checked file.
        fileItem->setCheckState(0, anyEnabled ? Qt::Checked : Qt::Unchecked);
        fileItem->setExpanded(true);
        if (file->Path == selectedPath && selectedLine < 0)
            tree_->setCurrentItem(fileItem);
    }
    filling_ = false;
}

std::string CBreakpointsDialog::PathOf(QTreeWidgetItem* item) const {
    QTreeWidgetItem* fileItem = item->parent() ? item->parent() : item;
    return fileItem->data(0, kFileRole).toByteArray().toStdString();
}

const BreakpointRecord* CBreakpointsDialog::RecordOf(QTreeWidgetItem* item) const {
    return breakpoints_.Find(PathOf(item), item->data(0, kLineRole).toInt());
}

void CBreakpointsDialog::RenewItem(QTreeWidgetItem* item) {
    // If the model has no such record, the item is left as it is.
    const BreakpointRecord* record = RecordOf(item);
    if (!record)
        return;
    // The flag is saved and restored rather than cleared, because Fill calls this while filling_
    // is already true, and clearing it would end Fill's guard early.
    const bool wasFilling = filling_;
    filling_ = true;
    item->setText(0, QString::asprintf(LoadText(text::BreakpointListItem), record->line + 1,
                                       record->hitCount));
    item->setIcon(0, style()->standardIcon(record->enabled ? QStyle::SP_DialogApplyButton
                                                           : QStyle::SP_DialogCancelButton));
    item->setCheckState(0, record->enabled ? Qt::Checked : Qt::Unchecked);
    item->setData(0, Qt::AccessibleTextRole, item->text(0));
    filling_ = wasFilling;
}

void CBreakpointsDialog::SetItemEnabled(QTreeWidgetItem* item, bool enable) {
    // For a file item, each child is set through the model, and then the file's own box is set
    // without reaching OnItemChanged again.
    if (!item->parent()) {
        for (int i = 0; i < item->childCount(); ++i)
            SetItemEnabled(item->child(i), enable);
        const bool wasFilling = filling_;
        filling_ = true;
        item->setCheckState(0, enable ? Qt::Checked : Qt::Unchecked);
        filling_ = wasFilling;
        return;
    }
    // editing_ stays set until the end of this scope, so the model's notice of this change does
    // not refill the tree while the item is still in use.
    const QScopedValueRollback editing(editing_, true);
    // A false result leaves changed_ unset and the item unchanged.
    if (!breakpoints_.SetEnabled(PathOf(item), item->data(0, kLineRole).toInt(), enable))
        return;
    changed_ = true;
    RenewItem(item);
}

void CBreakpointsDialog::OnItemChanged(QTreeWidgetItem* item, int) {
    if (filling_)
        return;
    SetItemEnabled(item, item->checkState(0) == Qt::Checked);
}

void CBreakpointsDialog::UpdateButtons() {
    QTreeWidgetItem* selected = tree_->currentItem();
    // A current item that is not selected counts as no selection.
    const bool any = selected && selected->isSelected();
    for (QPushButton* b : selectionButtons_)
        b->setEnabled(any);
    const bool breakpoint = any && selected->parent();
    hitCount_->setEnabled(breakpoint);
    // For a file item the box is disabled and keeps its last text.
    if (const BreakpointRecord* record = breakpoint ? RecordOf(selected) : nullptr)
        hitCount_->setText(QString::number(record->hitCount));
}

void CBreakpointsDialog::EnableSelected(bool enable) {
    if (QTreeWidgetItem* item = tree_->currentItem())
        SetItemEnabled(item, enable);
}

void CBreakpointsDialog::EnableAll(bool enable) {
    // Each top-level item is a file, and SetItemEnabled carries the change down to its
    // breakpoints.
    for (int i = 0; i < tree_->topLevelItemCount(); ++i)
        SetItemEnabled(tree_->topLevelItem(i), enable);
}

void CBreakpointsDialog::DeleteSelected() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item)
        return;
    const QScopedValueRollback editing(editing_, true);
    // A file item removes all of that file's breakpoints at once.
    if (item->parent())
        breakpoints_.Remove(PathOf(item), item->data(0, kLineRole).toInt());
    else
        breakpoints_.RemoveAll(PathOf(item));
    changed_ = true;
    // The item is deleted here instead of refilling, since editing_ kept the model's notice from
    // refilling the tree.
    delete item;
    UpdateButtons();
}

bool CBreakpointsDialog::RemoveAll() {
    QMessageBox box(QMessageBox::Question, windowTitle(),
                    Text(text::ConfirmRemoveAllBreakpoints).trimmed(),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setAccessibleName(windowTitle());
    // Cancel, or closing the box, leaves every breakpoint in place.
    if (box.exec() != QMessageBox::Ok)
        return false;
    const QScopedValueRollback editing(editing_, true);
    // Item 0 is taken each time, because deleting it moves the next one up.
    while (tree_->topLevelItemCount() > 0) {
        QTreeWidgetItem* item = tree_->topLevelItem(0);
        breakpoints_.RemoveAll(PathOf(item));
        delete item;
    }
    changed_ = true;
    UpdateButtons();
    return true;
}

void CBreakpointsDialog::GoToSelected() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item || !item->parent())
        return;
    // The file is the item's displayed path and the line is the one stored in the item, not the +1
    // line shown.
    emit GoTo(item->parent()->text(0), item->data(0, kLineRole).toInt());
}

bool CBreakpointsDialog::SetHitCount(const QString& text) {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!item || !item->parent())
        return false;
    bool ok = false;
    // Input is trimmed, so " 5 " is accepted; 0, 1000000 and non-numbers are refused without a
    // message.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < kMinHitCount || value > kMaxHitCount)
        return false;
    const QScopedValueRollback editing(editing_, true);
    if (!breakpoints_.SetHitCount(PathOf(item), item->data(0, kLineRole).toInt(), value))
        return false;
    changed_ = true;
    RenewItem(item);
    return true;
}

// Only the box's current text is checked: with a breakpoint selected and "abc" typed, the dialog
// stays open. Valid values typed earlier are already stored.
bool CBreakpointsDialog::CheckHitCountBeforeClose() {
    QTreeWidgetItem* item = tree_->currentItem();
    if (!hitCount_->isEnabled() || !item || !item->parent())
        return true;
    bool ok = false;
    const int value = hitCount_->text().trimmed().toInt(&ok);
    if (ok && value >= kMinHitCount && value <= kMaxHitCount)
        return true;
    QMessageBox::warning(
        this, windowTitle(),
        tr("Please enter an integer between %1 and %2.").arg(kMinHitCount).arg(kMaxHitCount));
    // Focus returns to the box so the value can be corrected at once.
    hitCount_->setFocus();
    return false;
}

// The Close button, Escape and closing the window all go through reject, so each of them is
// checked.
void CBreakpointsDialog::reject() {
    if (CheckHitCountBeforeClose())
        QDialog::reject();
}

} // namespace zelt
