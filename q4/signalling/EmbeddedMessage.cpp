/*
 * Converts the embedded message between text and its fixed sixteen bytes, leaving both directions
 * and the list of accepted keys to the shared digit functions with DigitSet::Text.
 */
#include "q4/signalling/EmbeddedMessage.h"

#include "q4/signalling/SignalDigit.h"

namespace q4 {

QString EmbeddedMessageText(std::span<const uint8_t> bytes) {
    return DigitsText(bytes, DigitSet::Text);
}

std::array<uint8_t, kEmbeddedMessageLength> EmbeddedMessageBytes(const QString& text) {
    std::array<uint8_t, kEmbeddedMessageLength> out{};
    const std::vector<uint8_t> bytes = DigitsBytes(text, DigitSet::Text, kEmbeddedMessageLength);
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return out;
}

QString EmbeddedMessageKeys() {
    return DigitKeys(DigitSet::Text);
}

}  // namespace q4
