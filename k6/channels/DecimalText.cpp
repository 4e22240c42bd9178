/*
 * Reads decimal text into scaled integers without floating point: digits gather in a 64-bit
 * mantissa, which is then multiplied up or divided down to the wanted scale.
 */
#include "k6/channels/DecimalText.h"

#include <limits>

namespace k6 {

qint64 DivRoundHalfEven(qint64 num, qint64 den) {
    qint64 q = num / den;
    qint64 r = num % den;
    // Division truncates toward zero, so a negative remainder is moved into 0..den-1: -7 / 2 gives
    // q -3, r -1, then q -4, r 1, and the tie stays at the even -4.
    if (r < 0) {  // floor division
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && (q % 2 != 0))) ++q;
    return q;
}

std::optional<qint64> ScaledDecimal(const QString& text, int scale) {
    const QString t = text.trimmed();
    int pos = 0;
    bool negative = false;
    if (pos < t.size() && (t[pos] == u'+' || t[pos] == u'-')) {
        negative = t[pos] == u'-';
        ++pos;
    }
    constexpr int kMaxDigits = 18;  // keeps the mantissa inside 64 bits
    qint64 mantissa = 0;
    int digits = 0, fracDigits = 0;
    bool point = false, sawDigit = false;
    for (; pos < t.size(); ++pos) {
        const QChar c = t[pos];
        if (c == u'.') {
            if (point) return std::nullopt;
            point = true;
            continue;
        }
        if (c < u'0' || c > u'9') return std::nullopt;
        sawDigit = true;
        if (mantissa == 0 && c == u'0' && !point) continue;  // leading zeros carry nothing
        if (++digits > kMaxDigits) return std::nullopt;
        mantissa = mantissa * 10 + (c.unicode() - u'0');
        if (point) ++fracDigits;
    }
    if (!sawDigit) return std::nullopt;

    qint64 result = mantissa;
    if (fracDigits <= scale) {
        for (int k = fracDigits; k < scale; ++k) {
            // Tested before multiplying, because signed overflow would be undefined.
            if (result > (std::numeric_limits<qint64>::max() / 10)) return std::nullopt;
            result *= 10;
        }
    } else {
        qint64 den = 1;
        for (int k = scale; k < fracDigits; ++k) den *= 10;
        // "146.511255" at scale 5 divides 146511255 by 10: 14651125 remainder 5, a tie on an odd
        // quotient, so 14651126.
        result = DivRoundHalfEven(mantissa, den);
    }
    return negative ? -result : result;
}

}  // namespace k6
