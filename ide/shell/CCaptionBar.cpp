/*
 * Builds the caption bar: a logo label and a bold, selectable text label, 1.1 times the default
 * size, laid out in a row on a dark blue background with white text. SetText keeps the horizontal
 * alignment in alignment_, always adds vertical centring, and leaves the label alone when nothing
 * changed.
 */
#include "ide/shell/CCaptionBar.h"

#include "ide/shell/ShellIcons.h"

#include <QHBoxLayout>
#include <QLabel>

namespace zelt {

CCaptionBar::CCaptionBar(QWidget* parent)
    : QWidget(parent), icon_(new QLabel(this)), text_(new QLabel(this)) {
    setObjectName(QStringLiteral("CaptionBar"));
    // Without automatic fill the Window colour set below would not be painted behind the labels.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(58, 84, 138));
    palette.setColor(QPalette::WindowText, Qt::white);
    setPalette(palette);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 3, 8, 3);
    layout->setSpacing(6);
    icon_->setPixmap(Logo(20));
    QFont font = text_->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.1);
    text_->setFont(font);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(icon_);
    layout->addWidget(text_, 1);
    SetText(QStringLiteral("Hello, ZELT."), Qt::AlignHCenter);
}

void CCaptionBar::SetText(const QString& text, Qt::Alignment alignment) {
    // The constructor's first call gets past this test because the label still starts empty.
    if (text_->text() == text && alignment_ == alignment)
        return;
    alignment_ = alignment;
    text_->setText(text);
    text_->setAlignment(alignment | Qt::AlignVCenter);
}

QString CCaptionBar::Text() const {
    return text_->text();
}

} // namespace zelt
