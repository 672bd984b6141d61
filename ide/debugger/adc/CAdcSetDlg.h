// The "ADC Setting" dialog. It keeps its own copy of the values: shown
// whenever it opens, and replaced by the entered reference, attenuation,
// gain and bits on every OK whose values lie in their ranges, even when the
// Y check then refuses the OK. Owned by the pane; GUI thread only.
#pragma once

#include "ide/debugger/adc/AdcSettings.h"

#include <QDialog>

class QComboBox;
class QGridLayout;
class QLineEdit;

namespace zelt {

class CAdcSetDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAdcSetDlg(const AdcSettings& initial, QWidget* parent = nullptr);

    // Fills the fields from the dialog's copy; call before exec().
    void ShowValues();
    const AdcSettings& Values() const { return values_; }

    // What OK does: empty when the values were taken, otherwise the message
    // that refuses them (the dialog then stays open).
    QString TryAccept();

    QLineEdit* VoltRefEdit() const { return voltRef_; }
    QLineEdit* GainEdit() const { return gain_; }
    QLineEdit* DeclineEdit() const { return decline_; }
    QLineEdit* BitsEdit() const { return bits_; }
    QLineEdit* YMaxEdit() const { return yMax_; }
    QLineEdit* YMinEdit() const { return yMin_; }
    QComboBox* UnitBox() const { return unit_; }

public slots:
    void accept() override;

private:
    QLineEdit* AddField(QGridLayout* grid, int row, const QString& label, const QString& hint);

    AdcSettings values_;
    QLineEdit* voltRef_;
    QLineEdit* gain_;
    QLineEdit* decline_;
    QLineEdit* bits_;
    QLineEdit* yMax_;
    QLineEdit* yMin_;
    QComboBox* unit_;
};

} // namespace zelt
