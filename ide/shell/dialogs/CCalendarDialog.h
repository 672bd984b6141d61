// Tool -> Calendar: a month calendar whose days also show their Chinese
// lunar dates (1901 to 2050), with the full lunar date of the selected day.
#pragma once

#include <QDialog>

class QLabel;

namespace zelt {

class CLunarCalendar;

class CCalendarDialog : public QDialog {
    Q_OBJECT
public:
    explicit CCalendarDialog(QWidget* parent = nullptr);

    QString SelectedLunarText() const;
    void SelectDate(const QDate& date);

private:
    void UpdateLunarText();

    CLunarCalendar* calendar_;
    QLabel* lunar_;
};

} // namespace zelt
