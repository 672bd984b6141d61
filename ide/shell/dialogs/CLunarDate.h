// Chinese lunar dates for the calendar dialog, for the years 1901 to 2050,
// computed with ICU's Chinese calendar. Pure functions, any thread.
#pragma once

#include <QDate>
#include <QString>

namespace zelt {

struct LunarDate {
    bool valid = false;
    int cycleYear = 0; // 1..60 of the sexagenary cycle
    int month = 0;     // 1..12
    bool leapMonth = false;
    int day = 0; // 1..30
};

class CLunarDate {
public:
    static constexpr int kFirstYear = 1901;
    static constexpr int kLastYear = 2050;

    static LunarDate FromGregorian(const QDate& date);
    // "甲子年 正月初一" with the zodiac animal, e.g. "乙巳年(蛇) 闰六月初三".
    static QString LongText(const LunarDate& date);
    // The day as shown in a calendar cell: the month name on the first day,
    // else the day name ("初五", "廿三").
    static QString CellText(const LunarDate& date);
    static QString MonthName(int month, bool leap);
    static QString DayName(int day);
};

} // namespace zelt
