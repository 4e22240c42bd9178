#pragma once

#include <QString>

#include <optional>

namespace k6 {

// Integer quotient num / den rounded to the nearest integer, a half going to the even
// neighbour; den must be positive.
qint64 DivRoundHalfEven(qint64 num, qint64 den);

// Reads a plain decimal number (blanks around it, an optional sign, digits with at most one
// decimal point) exactly and returns value × 10^scale rounded half to even. nullopt when the
// text is no such number or the result would not fit. Exact decimal reading keeps entries such
// as 146.51125 MHz from landing one unit off through binary floating point.
std::optional<qint64> ScaledDecimal(const QString& text, int scale);

}  // namespace k6
