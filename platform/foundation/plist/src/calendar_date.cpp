/*
 * Converts between seconds since 2001-01-01T00:00:00Z and the fixed text YYYY-MM-DDTHH:MM:SSZ, and
 * keeps such dates within the years 1 to 9999. The day arithmetic rests on daysFromCivil and
 * civilFromDays, which map proleptic Gregorian dates to and from days since 1970-01-01.
 * kReferenceDay shifts those days to the 2001 epoch. kEarliestSecond and kLatestSecond are
 * computed at compile time and serve as the shared bounds of the range test, the clamping and the
 * formatter.
 */
#include "calendar_date.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace plist::detail {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (the well-known era-based conversion).
constexpr std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = static_cast<unsigned>(year - era * 400);
    // Months are counted from March, so February and its leap day fall last in the shifted year;
    // the year was decremented above for January and February.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The final shift makes daysFromCivil(1970, 1, 1) equal 0, and 2001-01-01 gives 11323.
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

struct CivilDate {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// The inverse of daysFromCivil. The year found is again March-based, so January and February add 1
// back to it in the result.
constexpr CivilDate civilFromDays(std::int64_t days) {
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned dayOfEra = static_cast<unsigned>(days - era * 146097);
    const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const unsigned shiftedMonth = (5 * dayOfYear + 2) / 153;
    const unsigned day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const unsigned month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    return {static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2), month, day};
}

constexpr std::int64_t kReferenceDay = daysFromCivil(2001, 1, 1);
constexpr std::int64_t kEarliestSecond = (daysFromCivil(1, 1, 1) - kReferenceDay) * kSecondsPerDay;
constexpr std::int64_t kLatestSecond = (daysFromCivil(9999, 12, 31) - kReferenceDay) * kSecondsPerDay + 86399;

constexpr bool isLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr unsigned daysInMonth(std::int64_t year, unsigned month) {
    constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads exactly `count` decimal digits at `position`.
bool readDigits(std::string_view text, std::size_t position, std::size_t count, unsigned& value) {
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = text[position + i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    return true;
}

} // namespace

bool isWritableDate(double seconds) {
    // Comparing against the start of the following second keeps fractions of the last second of
    // 9999 in range; NaN fails the first comparison.
    return seconds >= static_cast<double>(kEarliestSecond) &&
           seconds < static_cast<double>(kLatestSecond + 1);
}

std::optional<double> parseIsoDate(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SSZ
    if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        text[16] != ':' || text[19] != 'Z')
        return std::nullopt;
    unsigned year, month, day, hour, minute, second;
    if (!readDigits(text, 0, 4, year) || !readDigits(text, 5, 2, month) || !readDigits(text, 8, 2, day) ||
        !readDigits(text, 11, 2, hour) || !readDigits(text, 14, 2, minute) ||
        !readDigits(text, 17, 2, second))
        return std::nullopt;
    // The four-digit year is already at most 9999. The day is checked against the month's length,
    // so 2001-02-29 is refused while 2000-02-29 passes.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    std::int64_t days = daysFromCivil(year, month, day) - kReferenceDay;
    // E.g. 2001-01-02T00:00:01Z gives 1 day and 86401 seconds.
    return static_cast<double>(days * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

double clampToWritableDate(double seconds) {
    // Written negated so that NaN, for which every comparison is false, takes the lower bound.
    if (!(seconds >= static_cast<double>(kEarliestSecond)))
        return static_cast<double>(kEarliestSecond);
    if (seconds >= static_cast<double>(kLatestSecond + 1))
        return static_cast<double>(kLatestSecond);
    return seconds;
}

std::string formatIsoDate(double seconds) {
    std::int64_t whole;
    if (!(seconds >= static_cast<double>(kEarliestSecond)))
        whole = kEarliestSecond; // NaN lands here as well
    else if (seconds >= static_cast<double>(kLatestSecond + 1))
        whole = kLatestSecond;
    else
        whole = static_cast<std::int64_t>(std::floor(seconds));
    // Division truncates toward zero, so a negative remainder moves into the previous day. E.g.
    // -0.5 floors to -1, which gives days 0 and remainder -1, corrected to day -1 at second 86399,
    // written as 2000-12-31T23:59:59Z.
    std::int64_t days = whole / kSecondsPerDay;
    std::int64_t secondOfDay = whole % kSecondsPerDay;
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }
    CivilDate date = civilFromDays(days + kReferenceDay);
    auto year = static_cast<unsigned>(date.year); // 1 to 9999 after the clamping above
    auto second = static_cast<unsigned>(secondOfDay);
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02uZ", year % 10000, date.month % 100,
                  date.day % 100, second / 3600 % 100, second / 60 % 60, second % 60);
    return text;
}

} // namespace plist::detail
