// Dates as XML property lists write them: "YYYY-MM-DDTHH:MM:SSZ" in the proleptic Gregorian
// calendar, UTC, whole seconds, years 1 to 9999.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plist::detail {

// True when `seconds` (since 2001-01-01T00:00:00Z) falls within the years 1 to 9999.
bool isWritableDate(double seconds);

// Seconds since 2001-01-01T00:00:00Z, or nothing when the text is not such a date.
std::optional<double> parseIsoDate(std::string_view text);

// The date itself within the writable years; a date outside them (NaN included) becomes the first
// or the last whole second of them, as formatIsoDate writes it.
double clampToWritableDate(double seconds);

// Rounds down to the whole second; a date outside the writable years is clamped to them.
std::string formatIsoDate(double seconds);

} // namespace plist::detail
