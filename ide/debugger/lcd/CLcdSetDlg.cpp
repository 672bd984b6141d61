/*
 * Builds the LCD/LED settings dialog and turns its controls back into an LcdSettings. Every count
 * is a combo box whose items are 0..maximum, so an item's index is its value. The constructor
 * selects indexes from the clamped initial settings, and Values reads them back. The COM box's
 * enabled state serves as the mode flag: ChooseLed and ChooseLcd return early when it already
 * matches. ChooseLed stores the LCD choices in rememberedCom_ and rememberedSeg_, and ChooseLcd
 * restores them.
 */
#include "ide/debugger/lcd/CLcdSetDlg.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zelt {

CLcdSetDlg::CLcdSetDlg(const LcdSettings& initial, int segMaximum, QWidget* parent)
    : QDialog(parent) {
    // Clamped first, so every index set below lies within its box: digits and symbols 0..16, COM
    // 0..9.
    const LcdSettings settings = initial.Clamped();
    setWindowTitle(tr("LCD/LED Setting"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);

    auto* choice = new QGroupBox(tr("choice"), this);
    lcd_ = new QRadioButton(QStringLiteral("LCD"), choice);
    led_ = new QRadioButton(QStringLiteral("LED"), choice);
    lcd_->setAccessibleName(QStringLiteral("LCD"));
    led_->setAccessibleName(QStringLiteral("LED"));
    auto* choiceLayout = new QHBoxLayout(choice);
    choiceLayout->addWidget(lcd_);
    choiceLayout->addWidget(led_);
    layout->addWidget(choice);

    const QString groupTitles[2] = {tr("LCD1 display settings"), tr("LCD2 display settings")};
    const QString shownTitles[2] = {tr("Is first line displayed:"),
                                    tr("Is second line displayed:")};
    for (int line = 0; line < 2; ++line) {
        auto* group = new QGroupBox(groupTitles[line], this);
        auto* form = new QFormLayout(group);
        auto* states = new QWidget(group);
        auto* statesLayout = new QHBoxLayout(states);
        statesLayout->setContentsMargins(0, 0, 0, 0);
        shown_[line] = new QRadioButton(tr("Display"), states);
        hidden_[line] = new QRadioButton(tr("No Display"), states);
        shown_[line]->setAccessibleName(groupTitles[line] + QLatin1Char(' ') + tr("Display"));
        hidden_[line]->setAccessibleName(groupTitles[line] + QLatin1Char(' ') + tr("No Display"));
        // There is one group per line, so Display and No Display are exclusive within a line, not
        // across the two lines.
        auto* buttons = new QButtonGroup(states);
        buttons->addButton(shown_[line]);
        buttons->addButton(hidden_[line]);
        statesLayout->addWidget(shown_[line]);
        statesLayout->addWidget(hidden_[line]);
        form->addRow(shownTitles[line], states);
        digits_[line] =
            NumberBox(kLcdMaxDigits, groupTitles[line] + QLatin1Char(' ') + tr("Digital tube :"));
        symbols_[line] =
            NumberBox(kLcdMaxSymbols, groupTitles[line] + QLatin1Char(' ') + tr("Symbol :"));
        form->addRow(tr("Digital tube :"), digits_[line]);
        form->addRow(tr("Symbol :"), symbols_[line]);
        layout->addWidget(group);
        shown_[line]->setChecked(settings.lines[line].IsShown());
        hidden_[line]->setChecked(!settings.lines[line].IsShown());
        digits_[line]->setCurrentIndex(settings.lines[line].digits);
        symbols_[line]->setCurrentIndex(settings.lines[line].symbols);
        // toggled fires on both checking and unchecking, so choosing No Display also updates the
        // boxes through the Display button.
        connect(shown_[line], &QRadioButton::toggled, this, [this, line] { ShowLineState(line); });
        // Called once by hand for the initial enabled state, because setChecked ran before the
        // connection existed.
        ShowLineState(line);
    }

    auto* mapping = new QGroupBox(tr("Mapping Settings"), this);
    auto* mappingForm = new QFormLayout(mapping);
    com_ = NumberBox(kLcdMaxCom, tr("COM:"));
    // segMaximum is kept within 9..52: 42 gives items 0..42, and the LED value 9 always exists.
    seg_ = NumberBox(std::clamp(segMaximum, 9, kLcdMaxSeg), tr("SEG:"));
    mappingForm->addRow(tr("COM:"), com_);
    mappingForm->addRow(tr("SEG:"), seg_);
    layout->addWidget(mapping);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setAccessibleName(tr("OK"));
    box->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("Cancel"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(box);

    com_->setCurrentIndex(std::min(settings.com, com_->count() - 1));
    // An initial SEG above the box is cut to its last item: a SEG of 50 with a maximum of 42
    // selects 42.
    seg_->setCurrentIndex(std::min(settings.seg, seg_->count() - 1));
    if (settings.IsLedMode()) {
        led_->setChecked(true);
        // When the dialog opens in LED mode there are no earlier LCD choices, so switching to LCD
        // then gives COM 8 and SEG 9.
        rememberedCom_ = 8;
        rememberedSeg_ = 9;
        com_->setEnabled(false);
        seg_->setEnabled(false);
    } else {
        lcd_->setChecked(true);
    }
    // clicked fires only for user clicks, not for setChecked, so the checks above run neither
    // handler.
    connect(led_, &QRadioButton::clicked, this, &CLcdSetDlg::ChooseLed);
    connect(lcd_, &QRadioButton::clicked, this, &CLcdSetDlg::ChooseLcd);
    // activated fires only on a user choice, so the setCurrentIndex calls in ChooseLed and
    // ChooseLcd do not re-enter ComChosen.
    connect(com_, &QComboBox::activated, this, &CLcdSetDlg::ComChosen);
}

QComboBox* CLcdSetDlg::NumberBox(int maximum, const QString& name) {
    auto* box = new QComboBox(this);
    // The items run 0..maximum, so currentIndex equals the number shown; a maximum of 16 gives 17
    // items.
    for (int i = 0; i <= maximum; ++i)
        box->addItem(QString::number(i));
    box->setAccessibleName(name);
    return box;
}

void CLcdSetDlg::ShowLineState(int line) {
    const bool shown = shown_[line]->isChecked();
    digits_[line]->setEnabled(shown);
    symbols_[line]->setEnabled(shown);
}

void CLcdSetDlg::ChooseLed() {
    if (!com_->isEnabled())
        return; // already LED
    // Saves the LCD choices before they are overwritten; for example, COM 4 and SEG 20 come back
    // when LCD is chosen again.
    rememberedCom_ = com_->currentIndex();
    rememberedSeg_ = seg_->currentIndex();
    com_->setCurrentIndex(kLedCount);
    // The min keeps the index inside the SEG box.
    seg_->setCurrentIndex(std::min(kLedCount, seg_->count() - 1));
    com_->setEnabled(false);
    seg_->setEnabled(false);
}

void CLcdSetDlg::ChooseLcd() {
    if (com_->isEnabled())
        return;
    com_->setCurrentIndex(rememberedCom_ == kLedCount ? 8 : rememberedCom_);
    // The min keeps a remembered SEG inside the box.
    seg_->setCurrentIndex(std::min(rememberedSeg_, seg_->count() - 1));
    com_->setEnabled(true);
    seg_->setEnabled(true);
}

void CLcdSetDlg::ComChosen() {
    // Nine COM lines exist only in LED mode.
    if (lcd_->isChecked() && com_->currentIndex() == kLedCount)
        com_->setCurrentIndex(8);
}

LcdSettings CLcdSetDlg::Values() const {
    LcdSettings settings;
    // The indexes are the values, as NumberBox builds them; in LED mode the fixed 9 and 9 come
    // back the same way.
    settings.com = com_->currentIndex();
    settings.seg = seg_->currentIndex();
    for (int line = 0; line < 2; ++line) {
        // Hidden is written as 0, not the default 8; both read as hidden because IsShown tests for
        // 1.
        settings.lines[line].shown = shown_[line]->isChecked() ? 1 : 0;
        settings.lines[line].digits = digits_[line]->currentIndex();
        settings.lines[line].symbols = symbols_[line]->currentIndex();
    }
    return settings;
}

} // namespace zelt
