#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <span>

namespace q4 {

// EmbeddedMessageRecord 0xD10-0xD1F: up to 16 single-byte (Latin-1) characters, 0xFF where no
// character stands.
constexpr int kEmbeddedMessageAddress = 0xD10;
constexpr int kEmbeddedMessageLength = 16;

// 0xFF bytes are skipped, so the characters after one close up.
QString EmbeddedMessageText(std::span<const uint8_t> bytes);
// Characters in order, then 0xFF; characters with no single-byte code and those past the
// sixteenth are not stored.
std::array<uint8_t, kEmbeddedMessageLength> EmbeddedMessageBytes(const QString& text);
// The characters the message box takes (every single-byte code but 0xFF and the control codes).
QString EmbeddedMessageKeys();

}  // namespace q4
