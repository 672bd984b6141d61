/*
 * Converts a Gregorian date to a Chinese lunar date through ICU's Chinese calendar, then turns the
 * result into text from small character tables. FromGregorian fills a LunarDate. LongText and
 * CellText format it, and both build their text from MonthName and DayName.
 */
#include "ide/shell/dialogs/CLunarDate.h"

#include <unicode/calendar.h>
#include <unicode/locid.h>

#include <memory>

namespace zelt {
namespace {

const char16_t* const kStems = u"甲乙丙丁戊己庚辛壬癸";
const char16_t* const kBranches = u"子丑寅卯辰巳午未申酉戌亥";
const char16_t* const kAnimals = u"鼠牛虎兔龙蛇马羊猴鸡狗猪";
const char16_t* const kMonths[] = {u"正", u"二", u"三", u"四", u"五", u"六",
                                   u"七", u"八", u"九", u"十", u"冬", u"腊"};
const char16_t* const kDigits = u"一二三四五六七八九十";

// Returns the single character at index in a table. Callers keep index within the table's length.
QString Char(const char16_t* text, int index) {
    return QString(QChar(text[index]));
}

} // namespace

LunarDate CLunarDate::FromGregorian(const QDate& date) {
    LunarDate result;
    // An invalid or out-of-range date returns a default LunarDate whose valid flag is false, and
    // every text function turns that into an empty string.
    if (!date.isValid() || date.year() < kFirstYear || date.year() > kLastYear)
        return result;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
    if (U_FAILURE(status) || !calendar)
        return result;
    // Noon UTC puts the instant in the middle of the given day in the GMT calendar.
    const QDateTime noon(date, QTime(12, 0), Qt::UTC);
    calendar->setTime(static_cast<UDate>(noon.toMSecsSinceEpoch()), status);
    const int32_t year = calendar->get(UCAL_YEAR, status);
    const int32_t month = calendar->get(UCAL_MONTH, status);
    const int32_t day = calendar->get(UCAL_DATE, status);
    const int32_t leap = calendar->get(UCAL_IS_LEAP_MONTH, status);
    // ICU calls do nothing once status holds a failure, so one check after all four reads covers
    // them.
    if (U_FAILURE(status))
        return result;
    result.valid = true;
    result.cycleYear = year;
    // UCAL_MONTH counts from 0, so the stored month is 1..12.
    result.month = month + 1;
    result.leapMonth = leap != 0;
    result.day = day;
    return result;
}

QString CLunarDate::MonthName(int month, bool leap) {
    if (month < 1 || month > 12)
        return QString();
    return (leap ? QStringLiteral("闰") : QString()) + QString::fromUtf16(kMonths[month - 1]) +
           QStringLiteral("月");
}

QString CLunarDate::DayName(int day) {
    if (day < 1 || day > 30)
        return QString();
    if (day == 10)
        return QStringLiteral("初十");
    if (day == 20)
        return QStringLiteral("二十");
    if (day == 30)
        return QStringLiteral("三十");
    static const QString tens[] = {QStringLiteral("初"), QStringLiteral("十"),
                                   QStringLiteral("廿")};
    // Example: day 15 takes the second prefix and the fifth digit. Days 10, 20 and 30 are handled
    // above because they do not follow the prefix-plus-digit pattern.
    return tens[(day - 1) / 10] + Char(kDigits, (day - 1) % 10);
}

QString CLunarDate::LongText(const LunarDate& date) {
    if (!date.valid)
        return QString();
    // cycleYear 1..60 maps to index 0..59. The stem repeats every 10 years, and the branch and
    // animal every 12. So cycleYear 42 gives index 41, stem 1 and branch 5.
    const int index = (date.cycleYear - 1) % 60;
    return Char(kStems, index % 10) + Char(kBranches, index % 12) + QStringLiteral("年(") +
           Char(kAnimals, index % 12) + QStringLiteral(") ") +
           MonthName(date.month, date.leapMonth) + DayName(date.day);
}

QString CLunarDate::CellText(const LunarDate& date) {
    if (!date.valid)
        return QString();
    return date.day == 1 ? MonthName(date.month, date.leapMonth) : DayName(date.day);
}

} // namespace zelt
