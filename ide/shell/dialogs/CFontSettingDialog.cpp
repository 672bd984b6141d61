/*
 * Builds a dialog with a list of installed font families, a list of fixed point sizes and a
 * preview label. The constructor preselects the face and size passed in. Each change of either
 * list's current row redraws the preview through UpdatePreview. FontFace and FontSize read the
 * current items back, so the caller reads them after exec returns.
 */
#include "ide/shell/dialogs/CFontSettingDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace zelt {

CFontSettingDialog::CFontSettingDialog(const QString& face, int size, QWidget* parent)
    : QDialog(parent), faces_(new QListWidget), sizes_(new QListWidget),
      preview_(new QLabel(tr("Font Preview"))) {
    setWindowTitle(tr("Font setting"));
    // An empty face falls back to the system's fixed-pitch family. If the resulting name is not
    // among the listed families, no face row is selected and FontFace returns an empty string.
    const QString current =
        face.isEmpty() ? QFontDatabase::systemFont(QFontDatabase::FixedFont).family() : face;
    for (const QString& family : QFontDatabase::families()) {
        faces_->addItem(family);
        if (family == current)
            faces_->setCurrentRow(faces_->count() - 1);
    }
    // A size of zero or less means 10 points.
    const int currentSize = size > 0 ? size : 10;
    for (int points : {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36}) {
        sizes_->addItem(QString::number(points));
        if (points == currentSize)
            sizes_->setCurrentRow(sizes_->count() - 1);
    }
    // A size not in the list, such as 13, leaves no row selected, so row 4 (10 points) is taken
    // instead.
    if (sizes_->currentRow() < 0)
        sizes_->setCurrentRow(4);
    preview_->setMinimumHeight(70);
    preview_->setAlignment(Qt::AlignCenter);
    auto* previewBox = new QGroupBox(tr("Preview"));
    (new QVBoxLayout(previewBox))->addWidget(preview_);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Font:")), 0, 0);
    grid->addWidget(new QLabel(tr("Size:")), 0, 1);
    grid->addWidget(faces_, 1, 0);
    grid->addWidget(sizes_, 1, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(previewBox);
    layout->addWidget(buttons);
    connect(faces_, &QListWidget::currentRowChanged, this, &CFontSettingDialog::UpdatePreview);
    connect(sizes_, &QListWidget::currentRowChanged, this, &CFontSettingDialog::UpdatePreview);
    // Called by hand because setCurrentRow ran before the connections existed, so no signal has
    // drawn the first preview.
    UpdatePreview();
    resize(460, 420);
}

QString CFontSettingDialog::FontFace() const {
    return faces_->currentItem() ? faces_->currentItem()->text() : QString();
}

int CFontSettingDialog::FontSize() const {
    return sizes_->currentItem() ? sizes_->currentItem()->text().toInt() : 0;
}

void CFontSettingDialog::UpdatePreview() {
    QFont font(FontFace());
    // The preview is 5 points larger than the chosen size, so 10 shows at 15. With no size row,
    // FontSize gives 0 and the preview is drawn at 5 points.
    font.setPointSize(FontSize() + 5);
    preview_->setFont(font);
}

} // namespace zelt
