/*
 * Converts a channel's ID code between digit text and its record, checking the stored digits and
 * length on reading and the typed text on writing.
 */
#include "q4/channels/SignalId.h"

#include <algorithm>

#include "q4/channels/ChannelFields.h"
#include "q4/channels/ChannelRecord.h"

namespace q4 {

std::optional<QString> AcceptedSignalId(int n) {
    const auto rec = SignalIdBytes(n);
    // The stored length byte may exceed the digit bytes (0xFF, say), so it is capped before it
    // bounds the loop.
    const int length = std::min<int>(rec[kSignalIdLengthByte], kSignalIdMaxDigits);
    QString digits;
    for (int i = 0; i < length; ++i) {
        // Only the low nibble counts. A 0xFF filler gives 15 and is dropped, which leaves digits
        // shorter than length and fails the test below.
        const int digit = rec[i] & 0x0F;
        if (digit <= 9) digits += QChar('0' + digit);
    }
    const bool fits = DtmfSelectiveCall()
                          ? digits.size() == kSignalIdMinDigits && length == kSignalIdMinDigits
                          : digits.size() >= kSignalIdMinDigits && digits.size() == length;
    if (!fits) return std::nullopt;
    return digits;
}

std::optional<QString> StoreSignalId(int n, const QString& text) {
    const bool digitsOnly =
        std::all_of(text.begin(), text.end(), [](QChar c) { return c >= QChar('0') && c <= QChar('9'); });
    if (!digitsOnly || text.size() > kSignalIdMaxDigits) return std::nullopt;
    const QString code = text.isEmpty() || text.size() >= kSignalIdMinDigits ? text : kDefaultSignalId;
    auto rec = SignalIdBytes(n);
    for (int i = 0; i < kSignalIdMaxDigits; ++i)
        rec[i] = i < code.size() ? static_cast<uint8_t>(code[i].unicode() - '0') : uint8_t{0xFF};
    rec[kSignalIdLengthByte] = static_cast<uint8_t>(code.size());
    return code;
}

}  // namespace q4
