#pragma once

#include <QString>

#include <optional>

namespace q4 {

// SignalIdRecord: bytes 0-9 the digits of the ID code, one per byte, 0xFF past its end;
// byte 10 the number of digits (0 = no code); bytes 11-15 untouched by the channel editor.
constexpr int kSignalIdLengthByte = 10;
inline const QString kDefaultSignalId = QStringLiteral("000");

// The stored code of channel n as digits, when it fits the current DTMF decode mode
// (Selective Call: exactly 3 digits; Code Squelch: 3 or more, as many as the length byte says).
// nullopt when it does not fit; the caller then shows and stores kDefaultSignalId.
std::optional<QString> AcceptedSignalId(int n);

// Stores an ID text for channel n: empty clears the code; 1 or 2 digits become "000"; 3 to 10
// digits are stored. Returns the text the ID box shows afterwards, or nullopt (nothing written)
// for a text that is not 0 to 10 decimal digits.
std::optional<QString> StoreSignalId(int n, const QString& text);

}  // namespace q4
