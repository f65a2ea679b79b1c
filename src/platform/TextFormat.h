#pragma once
// Number formats the game's labels use: a digit pattern ("0.00": at least one whole digit and
// exactly two decimals; "00": at least two whole digits) and a composite pattern that places
// numbered arguments ("{0:00}:{1:00}:{2:00}", a timer's minutes, seconds and tenths).
//
// Rules:
// - Rounding is half away from zero (2.345 with "0.00" gives "2.35" as written, whatever the
//   binary float makes of it: the value is rounded from its shortest decimal form).
// - A value that rounds to zero has no minus sign; not-a-number and infinities are written as
//   "NaN", "Infinity" and "-Infinity".
// - A pattern character other than 0 and one '.' is copied as it stands.
// - In a composite pattern "{N:PATTERN}" takes argument N formatted, "{N}" its shortest text; "{{" and "}}" are braces;
//   a placeholder naming no argument, or not closed, is copied as it stands.

#include <initializer_list>
#include <string>
#include <string_view>

namespace sl {

std::string FormatNumber(double value, std::string_view pattern);
std::string FormatComposite(std::string_view pattern, std::initializer_list<double> args);

}  // namespace sl
