// The "LCD/LED Setting" dialog: LCD or LED, for each line shown or not with
// its digits and symbols, and the truth table's COM and SEG counts. LED
// fixes COM = SEG = 9; going back to LCD restores the earlier choices (a COM
// of 9 becomes 8). The choices take effect only on OK. GUI thread only.
#pragma once

#include "ide/debugger/lcd/LcdSettings.h"

#include <QDialog>

class QComboBox;
class QRadioButton;

namespace zelt {

class CLcdSetDlg : public QDialog {
    Q_OBJECT
public:
    // `segMaximum` 42 with the English interface, 52 with the Chinese.
    CLcdSetDlg(const LcdSettings& settings, int segMaximum, QWidget* parent = nullptr);

    LcdSettings Values() const;

    QRadioButton* LcdButton() const { return lcd_; }
    QRadioButton* LedButton() const { return led_; }
    QRadioButton* ShownButton(int line) const { return shown_[line]; }
    QRadioButton* HiddenButton(int line) const { return hidden_[line]; }
    QComboBox* DigitsBox(int line) const { return digits_[line]; }
    QComboBox* SymbolsBox(int line) const { return symbols_[line]; }
    QComboBox* ComBox() const { return com_; }
    QComboBox* SegBox() const { return seg_; }

private:
    QComboBox* NumberBox(int maximum, const QString& name);
    void ChooseLed();
    void ChooseLcd();
    void ComChosen();
    void ShowLineState(int line);

    QRadioButton* lcd_;
    QRadioButton* led_;
    QRadioButton* shown_[2];
    QRadioButton* hidden_[2];
    QComboBox* digits_[2];
    QComboBox* symbols_[2];
    QComboBox* com_;
    QComboBox* seg_;
    int rememberedCom_ = 8;
    int rememberedSeg_ = 8;
};

} // namespace zelt
