/*
 * Shows a month calendar whose cells are painted with the Gregorian day in the upper half and the
 * lunar day text in the lower half. A label beneath shows the locale's long date with the full
 * lunar date of the selection. The selectable range is held to CLunarDate's first and last years.
 * The label follows every change of selection, including the Today button's.
 */
#include "ide/shell/dialogs/CCalendarDialog.h"

#include "ide/shell/dialogs/CLunarDate.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace zelt {

// The month view with the lunar day under each day number.
class CLunarCalendar : public QCalendarWidget {
public:
    using QCalendarWidget::QCalendarWidget;

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override {
        const bool selected = date == selectedDate();
        const bool otherMonth = date.month() != monthShown();
        painter->save();
        // The fill is inset by 1 pixel, so the grid lines stay visible between cells.
        painter->fillRect(rect.adjusted(1, 1, -1, -1),
                          selected ? palette().highlight() : palette().base());
        if (date == QDate::currentDate()) {
            painter->setPen(QPen(QColor(220, 60, 40), 2));
            painter->drawRect(rect.adjusted(2, 2, -2, -2));
        }
        QColor text = selected ? palette().highlightedText().color() : palette().text().color();
        // Saturday and Sunday (days 6 and 7) are drawn in red unless selected, where the
        // highlight's text colour wins.
        if (!selected && (date.dayOfWeek() >= 6))
            text = QColor(200, 30, 30);
        // Days from the neighbouring months that fill the grid are faded to an alpha of 90 out of
        // 255.
        if (otherMonth)
            text.setAlpha(90);
        QFont font = painter->font();
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(text);
        const QRect top(rect.left(), rect.top() + 2, rect.width(), rect.height() / 2);
        painter->drawText(top, Qt::AlignHCenter | Qt::AlignBottom, QString::number(date.day()));
        const LunarDate lunar = CLunarDate::FromGregorian(date);
        font.setBold(false);
        font.setPointSizeF(font.pointSizeF() * 0.78);
        painter->setFont(font);
        // The first lunar day is drawn in red to mark the start of a lunar month, and other lunar
        // days in grey. A selected cell uses the same text colour as its day number.
        QColor lunarColour =
            selected ? text : (lunar.day == 1 ? QColor(200, 30, 30) : QColor(110, 110, 110));
        if (otherMonth)
            lunarColour.setAlpha(90);
        painter->setPen(lunarColour);
        const QRect bottom(rect.left(), rect.top() + rect.height() / 2 + 2, rect.width(),
                           rect.height() / 2 - 2);
        painter->drawText(bottom, Qt::AlignHCenter | Qt::AlignTop, CLunarDate::CellText(lunar));
        painter->restore();
    }
};

CCalendarDialog::CCalendarDialog(QWidget* parent)
    : QDialog(parent), calendar_(new CLunarCalendar), lunar_(new QLabel) {
    setWindowTitle(tr("Calendar"));
    // Holds the selectable range to the years CLunarDate covers, so every drawn or selected date
    // lies within them.
    calendar_->setMinimumDate(QDate(CLunarDate::kFirstYear, 1, 1));
    calendar_->setMaximumDate(QDate(CLunarDate::kLastYear, 12, 31));
    calendar_->setGridVisible(true);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar_->setMinimumSize(460, 340);
    QFont font = lunar_->font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    lunar_->setFont(font);
    lunar_->setAlignment(Qt::AlignCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* today = buttons->addButton(tr("Today"), QDialogButtonBox::ActionRole);
    connect(today, &QPushButton::clicked, this, [this] { SelectDate(QDate::currentDate()); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(calendar_, &QCalendarWidget::selectionChanged, this, &CCalendarDialog::UpdateLunarText);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar_);
    layout->addWidget(lunar_);
    layout->addWidget(buttons);
    // Fills the label for the initial selection, since no selectionChanged signal is emitted
    // during construction.
    UpdateLunarText();
}

void CCalendarDialog::SelectDate(const QDate& date) {
    calendar_->setSelectedDate(date);
    calendar_->showSelectedDate();
    // Updates the label directly as well, so it is filled even when the selection does not change.
    UpdateLunarText();
}

QString CCalendarDialog::SelectedLunarText() const {
    return lunar_->text();
}

void CCalendarDialog::UpdateLunarText() {
    const QDate date = calendar_->selectedDate();
    lunar_->setText(QLocale().toString(date, QLocale::LongFormat) + QStringLiteral("    ") +
                    CLunarDate::LongText(CLunarDate::FromGregorian(date)));
}

} // namespace zelt
