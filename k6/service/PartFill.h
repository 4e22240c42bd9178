#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "k6/link/ImageView.h"

namespace k6 {

// Rules of the part fill: one value written into an address range of one memory image.

enum class FillFormat { Hex, Dec, Bin };  // the "H", "D", "B" entries of the format list
enum class FillTarget { Flash, InRam, ExtRam };

// The value a text stands for in a format, above 255 taken as 255. "H": its hexadecimal digits,
// other characters skipped; "D": a decimal whole number (nullopt when negative, fractional or
// no number); "B": binary digits, each character doubling the value and adding its digit.
std::optional<uint8_t> FillValue(const QString& text, FillFormat format);

// An address box: its hexadecimal digits, other characters skipped; nullopt without any digit.
std::optional<long> FillAddress(const QString& text);

// "C800", "0030": upper case, at least four digits.
QString FillAddressText(long address);

// Boxes a target choice puts right; empty where the box keeps its text.
struct FillCorrection {
    QString start, end;
};
FillCorrection TargetCorrection(FillTarget target, long rememberedStart, long rememberedEnd);

enum class FillResult { Filled, EmptyRange, NoAddress, OutsideImage };
// Writes the value into start..end of the image; nothing is written unless both addresses
// lie inside it. A start above the end writes nothing.
FillResult FillRange(ImageView image, std::optional<long> start, std::optional<long> end, uint8_t value);

// The message for a refused fill (none for Filled and EmptyRange).
QString FillRefusalText(FillResult result);
inline const QString kFillValueRefused = QStringLiteral("填充的数据必须是 0 以上的整数");

}  // namespace k6
