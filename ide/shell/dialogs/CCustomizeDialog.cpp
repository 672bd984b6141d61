/*
 * Edits the frame's toolbars and the user tools on two tabs. Each list item carries its QToolBar
 * or QAction in Qt::UserRole, which lets a selection lead straight back to the object. Toolbar
 * changes act on the frame at once. Every tool edit writes the whole tool list back through
 * CApp::SetUserTools. There is no cancel: Close accepts.
 */
#include "ide/shell/dialogs/CCustomizeDialog.h"

#include "ide/shell/CApp.h"
#include "ide/shell/CFrm.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace zelt {

CCustomizeDialog::CCustomizeDialog(CFrm* frame)
    : QDialog(frame), frame_(frame), toolBars_(new QListWidget), commands_(new QListWidget),
      buttons_(new QListWidget) {
    setWindowTitle(tr("Customize"));
    // Each command keeps its action in Qt::UserRole, and its "&" mnemonic markers are removed from
    // the shown text.
    for (QAction* action : frame_->AllCommandActions()) {
        auto* item =
            new QListWidgetItem(action->icon(), action->text().remove(QLatin1Char('&')), commands_);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(action)));
    }
    auto* newBar = new QPushButton(tr("&New..."));
    auto* deleteBar = new QPushButton(tr("&Delete"));
    auto* add = new QPushButton(tr("Add >>"));
    auto* remove = new QPushButton(tr("<< Remove"));
    connect(newBar, &QPushButton::clicked, this, &CCustomizeDialog::NewToolBar);
    connect(deleteBar, &QPushButton::clicked, this, &CCustomizeDialog::DeleteToolBar);
    connect(add, &QPushButton::clicked, this, &CCustomizeDialog::AddCommand);
    connect(remove, &QPushButton::clicked, this, &CCustomizeDialog::RemoveCommand);
    connect(toolBars_, &QListWidget::currentRowChanged, this, &CCustomizeDialog::FillButtons);
    // Checking or unchecking a toolbar row shows or hides that bar. FillToolBars blocks signals
    // while setting the boxes, so rebuilding the list does not toggle any bar.
    connect(toolBars_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (auto* bar = qobject_cast<QToolBar*>(item->data(Qt::UserRole).value<QObject*>()))
            bar->setVisible(item->checkState() == Qt::Checked);
    });

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Toolbars:")), 0, 0);
    grid->addWidget(toolBars_, 1, 0, 3, 1);
    grid->addWidget(newBar, 1, 1);
    grid->addWidget(deleteBar, 2, 1);
    grid->addWidget(new QLabel(tr("Commands:")), 4, 0);
    grid->addWidget(new QLabel(tr("Buttons of the toolbar:")), 4, 2);
    grid->addWidget(commands_, 5, 0, 3, 1);
    grid->addWidget(add, 5, 1);
    grid->addWidget(remove, 6, 1);
    grid->addWidget(buttons_, 5, 2, 3, 1);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close);
    // Close is connected to accept, since every change is already applied to the frame.
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::accept);
    auto* toolbarPage = new QWidget;
    toolbarPage->setLayout(grid);
    auto* pages = new QTabWidget;
    pages->addTab(toolbarPage, tr("Toolbars"));
    pages->addTab(CreateToolsPage(), tr("Tools"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addWidget(close);
    FillToolBars();
    resize(640, 520);
}

QWidget* CCustomizeDialog::CreateToolsPage() {
    auto* page = new QWidget;
    tools_ = new QListWidget;
    toolName_ = new QLineEdit;
    toolProgram_ = new QLineEdit;
    toolArguments_ = new QLineEdit;
    // Each tool row holds its name as text, its program in Qt::UserRole and its argument list in
    // Qt::UserRole + 1.
    for (const CApp::UserTool& tool : CApp::UserTools()) {
        auto* item = new QListWidgetItem(tool.name, tools_);
        item->setData(Qt::UserRole, tool.program);
        item->setData(Qt::UserRole + 1, tool.arguments);
    }
    auto* add = new QPushButton(tr("&Add"));
    auto* remove = new QPushButton(tr("&Remove"));
    connect(add, &QPushButton::clicked, this, [this] {
        // Nothing is added once the list holds kMaxUserTools entries.
        if (tools_->count() >= kMaxUserTools)
            return;
        auto* item = new QListWidgetItem(tr("New Tool"), tools_);
        item->setData(Qt::UserRole, QString());
        // Selecting the new row fills the edits through ShowTool, and the tool is stored right
        // away with an empty program.
        tools_->setCurrentItem(item);
        StoreTools();
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        // With no row selected, this deletes a null pointer, which does nothing, and the list is
        // stored unchanged.
        delete tools_->currentItem();
        StoreTools();
    });
    connect(tools_, &QListWidget::currentRowChanged, this, &CCustomizeDialog::ShowTool);
    for (QLineEdit* edit : {toolName_, toolProgram_, toolArguments_})
        connect(edit, &QLineEdit::textEdited, this, [this] {
            if (QListWidgetItem* item = tools_->currentItem()) {
                item->setText(toolName_->text());
                item->setData(Qt::UserRole, toolProgram_->text());
                item->setData(Qt::UserRole + 1,
                              toolArguments_->text().split(QLatin1Char(' '), Qt::SkipEmptyParts));
                StoreTools();
            }
        });
    auto* form = new QFormLayout;
    form->addRow(tr("Name:"), toolName_);
    form->addRow(tr("Program:"), toolProgram_);
    form->addRow(tr("Arguments:"), toolArguments_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(tools_);
    layout->addLayout(buttons);
    layout->addLayout(form);
    if (tools_->count() > 0)
        tools_->setCurrentRow(0);
    return page;
}

void CCustomizeDialog::ShowTool(int row) {
    const QListWidgetItem* item = tools_->item(row);
    // A row of -1, or one outside the list, gives a null item and clears all three edits.
    toolName_->setText(item ? item->text() : QString());
    toolProgram_->setText(item ? item->data(Qt::UserRole).toString() : QString());
    toolArguments_->setText(
        item ? item->data(Qt::UserRole + 1).toStringList().join(QLatin1Char(' ')) : QString());
}

void CCustomizeDialog::StoreTools() {
    QList<CApp::UserTool> tools;
    for (int i = 0; i < tools_->count(); ++i) {
        const QListWidgetItem* item = tools_->item(i);
        tools.push_back({item->text(), item->data(Qt::UserRole).toString(),
                         item->data(Qt::UserRole + 1).toStringList()});
    }
    CApp::SetUserTools(tools);
}

void CCustomizeDialog::FillToolBars() {
    toolBars_->blockSignals(true);
    toolBars_->clear();
    // The three standard bars always take rows 0 to 2, and the user bars follow from row 3.
    QList<QToolBar*> bars{frame_->StandardToolBar(), frame_->BookmarkToolBar(),
                          frame_->DebugToolBar()};
    bars << frame_->UserToolBars();
    for (QToolBar* bar : bars) {
        auto* item = new QListWidgetItem(bar->windowTitle(), toolBars_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(bar->isVisible() ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<QObject*>(bar)));
    }
    toolBars_->blockSignals(false);
    // Row 0 is selected after signals are unblocked; FillButtons is then called as well, so the
    // buttons list matches it.
    toolBars_->setCurrentRow(0);
    FillButtons();
}

QToolBar* CCustomizeDialog::SelectedToolBar() const {
    const QListWidgetItem* item = toolBars_->currentItem();
    return item ? qobject_cast<QToolBar*>(item->data(Qt::UserRole).value<QObject*>()) : nullptr;
}

void CCustomizeDialog::FillButtons() {
    // The rows list the bar's actions in order with separators skipped; RemoveCommand maps a row
    // back through the same filter.
    buttons_->clear();
    if (QToolBar* bar = SelectedToolBar())
        for (QAction* action : bar->actions())
            if (!action->isSeparator())
                new QListWidgetItem(action->icon(), action->text().remove(QLatin1Char('&')),
                                    buttons_);
}

void CCustomizeDialog::NewToolBar() {
    if (frame_->UserToolBars().size() >= kMaxUserToolBars) {
        QMessageBox::information(this, windowTitle(),
                                 tr("At most %1 user-defined toolbars.").arg(kMaxUserToolBars));
        return;
    }
    const QString name =
        QInputDialog::getText(this, tr("New Toolbar"), tr("Toolbar name:"), QLineEdit::Normal,
                              tr("Custom %1").arg(frame_->UserToolBars().size() + 1));
    // A cancelled dialog returns an empty name, so cancelling and entering only blanks both add
    // nothing.
    if (name.trimmed().isEmpty())
        return;
    frame_->AddUserToolBar(name.trimmed())->show();
    FillToolBars();
    // Selects the last row, where the user bars come, and lists its buttons.
    toolBars_->setCurrentRow(toolBars_->count() - 1);
}

void CCustomizeDialog::DeleteToolBar() {
    QToolBar* bar = SelectedToolBar();
    // Only user-defined bars can be deleted; the three standard bars are ignored.
    if (!bar || !frame_->UserToolBars().contains(bar))
        return;
    frame_->RemoveUserToolBar(bar);
    FillToolBars();
}

void CCustomizeDialog::AddCommand() {
    QToolBar* bar = SelectedToolBar();
    const QListWidgetItem* item = commands_->currentItem();
    if (!bar || !item)
        return;
    auto* action = qobject_cast<QAction*>(item->data(Qt::UserRole).value<QObject*>());
    // Passing nullptr appends the action at the bar's end; an action already on the bar is not
    // added again.
    if (action && !bar->actions().contains(action))
        bar->insertAction(nullptr, action);
    FillButtons();
}

void CCustomizeDialog::RemoveCommand() {
    QToolBar* bar = SelectedToolBar();
    const int row = buttons_->currentRow();
    if (!bar || row < 0)
        return;
    QList<QAction*> actions;
    for (QAction* action : bar->actions())
        if (!action->isSeparator())
            actions << action;
    // The row indexes the non-separator actions, in the same order FillButtons listed them.
    if (row < actions.size())
        bar->removeAction(actions[row]);
    FillButtons();
}

} // namespace zelt
