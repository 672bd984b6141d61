/*
 * Builds a grid of labelled edits, each with a visible hint, plus a unit box and OK/Cancel.
 * ShowValues copies values_ into the fields. OK goes through TryAccept, which checks the fields in
 * display order. The first invalid one gets focus, and its message comes back; accept shows it and
 * keeps the dialog open. values_ changes only inside TryAccept.
 */
#include "ide/debugger/adc/CAdcSetDlg.h"

#include "common/StringTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace zelt {

namespace {

// The whole text as an integer in [low, high].
bool ReadInteger(const QLineEdit* edit, int low, int high, int& value) {
    // The whole trimmed text must parse, so "12a" and an empty field fail. An out-of-range value
    // is still written to `value` but reported false.
    bool ok = false;
    value = edit->text().trimmed().toInt(&ok);
    return ok && value >= low && value <= high;
}

bool ReadDecimal(const QLineEdit* edit, double low, double high, double& value) {
    bool ok = false;
    // The C locale accepts only a dot as the decimal mark, whatever the system locale. isfinite
    // refuses infinities and NaN. The 1e-9 margin lets the bounds 0.001 and 1.000 pass despite
    // double rounding.
    value = QLocale::c().toDouble(edit->text().trimmed(), &ok);
    return ok && std::isfinite(value) && value >= low - 1e-9 && value <= high + 1e-9;
}

} // namespace

CAdcSetDlg::CAdcSetDlg(const AdcSettings& initial, QWidget* parent)
    : QDialog(parent), values_(initial) {
    setWindowTitle(tr("ADC Setting"));
    setAccessibleName(windowTitle());
    auto* grid = new QGridLayout;
    voltRef_ = AddField(grid, 0, tr("Vref:"), tr("Unit mV,Integer between 200~4000"));
    gain_ = AddField(grid, 1, tr("Gain:"), tr("Integer between 1~255"));
    decline_ =
        AddField(grid, 2, tr("Attenuation coefficient :"), tr("Decimal between 0.001~1.000"));
    bits_ = AddField(grid, 3, tr("ADC bits"), tr("Integer between 8~24"));
    yMax_ = AddField(grid, 4, tr("Y axis maximum:"), tr("Integer between -4000~4000"));
    yMin_ = AddField(grid, 5, tr("Y axis minimum:"), tr("Integer between -4000~4000"));
    auto* unitLabel = new QLabel(tr("Y axis unit:"), this);
    unit_ = new QComboBox(this);
    // Index 0 is mV and index 1 is uV, matching yUnit.
    unit_->addItems({QStringLiteral("mV"), QStringLiteral("uV")});
    unit_->setAccessibleName(tr("Y axis unit:"));
    unitLabel->setBuddy(unit_);
    grid->addWidget(unitLabel, 6, 0);
    grid->addWidget(unit_, 6, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(tr("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(tr("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CAdcSetDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CAdcSetDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    ShowValues();
}

// The caption is the edit's buddy, for its mnemonic and for screen readers. The hint is shown in
// column 2 and also set as the edit's accessible description.
QLineEdit* CAdcSetDlg::AddField(QGridLayout* grid, int row, const QString& label,
                                const QString& hint) {
    auto* caption = new QLabel(label, this);
    auto* edit = new QLineEdit(this);
    edit->setAccessibleName(label);
    edit->setAccessibleDescription(hint);
    auto* hintLabel = new QLabel(hint, this);
    hintLabel->setAccessibleName(hint);
    caption->setBuddy(edit);
    grid->addWidget(caption, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(hintLabel, row, 2);
    return edit;
}

void CAdcSetDlg::ShowValues() {
    voltRef_->setText(QString::number(values_.voltRef));
    gain_->setText(QString::number(values_.gain));
    // The attenuation is shown with three decimals; the default 0.75 appears as "0.750".
    decline_->setText(QString::asprintf("%1.3f", static_cast<double>(values_.decline)));
    bits_->setText(QString::number(values_.bits));
    yMax_->setText(QString::number(values_.yMax));
    yMin_->setText(QString::number(values_.yMin));
    // Any stored unit other than 1 is shown as mV.
    unit_->setCurrentIndex(values_.yUnit == 1 ? 1 : 0);
}

QString CAdcSetDlg::TryAccept() {
    int voltRef = 0, gain = 0, bits = 0, yMax = 0, yMin = 0;
    double decline = 0;
    // Builds the message for an integer range, for example "between 200 and 4000".
    auto integerRange = [](int low, int high) {
        return tr("Please enter an integer between %1 and %2.").arg(low).arg(high);
    };
    if (!ReadInteger(voltRef_, kVoltRefMin, kVoltRefMax, voltRef)) {
        voltRef_->setFocus();
        return integerRange(kVoltRefMin, kVoltRefMax);
    }
    if (!ReadInteger(gain_, kGainMin, kGainMax, gain)) {
        gain_->setFocus();
        return integerRange(kGainMin, kGainMax);
    }
    if (!ReadDecimal(decline_, 0.001, 1.0, decline)) {
        decline_->setFocus();
        return tr("Please enter a number between %1 and %2.")
            .arg(QStringLiteral("0.001"), QStringLiteral("1.000"));
    }
    if (!ReadInteger(bits_, kBitsMin, kBitsMax, bits)) {
        bits_->setFocus();
        return integerRange(kBitsMin, kBitsMax);
    }
    if (!ReadInteger(yMax_, -kYLimit, kYLimit, yMax)) {
        yMax_->setFocus();
        return integerRange(-kYLimit, kYLimit);
    }
    if (!ReadInteger(yMin_, -kYLimit, kYLimit, yMin)) {
        yMin_->setFocus();
        return integerRange(-kYLimit, kYLimit);
    }
    // These four are stored before the Y order check, so an OK refused by that check still leaves
    // them in values_.
    values_.voltRef = static_cast<uint16_t>(voltRef);
    values_.gain = static_cast<uint8_t>(gain);
    values_.decline = static_cast<float>(decline);
    values_.bits = static_cast<uint8_t>(bits);
    // Equal bounds are refused too: a maximum of 100 with a minimum of 100 gives an empty scale.
    if (yMax <= yMin) {
        yMax_->setFocus();
        return QString::fromUtf8(LoadText(text::YMaximumNotAboveMinimum));
    }
    values_.yMax = static_cast<int16_t>(yMax);
    values_.yMin = static_cast<int16_t>(yMin);
    values_.yUnit = static_cast<uint8_t>(unit_->currentIndex() == 1 ? 1 : 0);
    return QString();
}

void CAdcSetDlg::accept() {
    const QString refusal = TryAccept();
    if (refusal.isEmpty()) {
        QDialog::accept();
        return;
    }
    // QDialog::accept is not called, so the dialog stays open with the entered text intact.
    QMessageBox::warning(this, windowTitle(), refusal);
}

} // namespace zelt
