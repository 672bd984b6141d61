/*
 * Shows a line-number check box and a tab-width spin box filled with the values passed in.
 * LineNumbers and TabSize read the widgets back after the dialog closes.
 */
#include "ide/shell/dialogs/COptionsDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

namespace zelt {

COptionsDialog::COptionsDialog(bool lineNumbers, int tabSize, QWidget* parent)
    : QDialog(parent), lineNumbers_(new QCheckBox(tr("Display Line Number(&L)"))),
      tabSize_(new QSpinBox) {
    setWindowTitle(tr("Option"));
    lineNumbers_->setChecked(lineNumbers);
    tabSize_->setRange(1, 12); // the accepted tab widths
    // A width passed in outside the range is clamped before display, so 0 shows as 1 and 20 as 12.
    // TabSize therefore returns 1..12.
    tabSize_->setValue(qBound(1, tabSize, 12));
    auto* form = new QFormLayout;
    form->addRow(lineNumbers_);
    form->addRow(tr("Tab:"), tabSize_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

bool COptionsDialog::LineNumbers() const {
    return lineNumbers_->isChecked();
}
int COptionsDialog::TabSize() const {
    return tabSize_->value();
}

} // namespace zelt
