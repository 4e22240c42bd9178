#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

#include <optional>

#include "k6/link/ImageView.h"

namespace k6 {

// Intel-HEX records as the memory editor and the carried software images use them: 16-bit
// addresses only, one FLASH image of 64 KiB.
constexpr int kHexLinesMax = 4001;      // record lines up to and including the end record
constexpr uint8_t kHexFillByte = 0xA5;  // every address up to the limit that no record covers
inline const QString kHexEndLine = QStringLiteral(":00000001FF");

enum class HexFault {
    None,
    Unreadable,       // the file could not be opened or read
    MissingColon,     // a line that does not start with ':'
    NotHex,           // a character that is not a hexadecimal digit
    CountMismatch,    // the line's length does not match its byte count
    BadChecksum,      // the check byte does not make the record sum to zero
    PastImageEnd,     // data that would go past the last image address
    BlankLine,        // an empty line before the end record
    NoEndRecord,      // no end record (type 01) within the first kHexLinesMax lines
    UnsupportedType,  // a record type other than 00-05, or 02/04 with a base other than 0
};

// The outcome of checking record lines; line is 1-based, 0 for faults of the whole file.
struct HexCheck {
    HexFault fault = HexFault::None;
    int line = 0;
    bool ok() const { return fault == HexFault::None; }
};

// The user's message for a refused file: the line and what is wrong with it.
QString HexFaultText(const HexCheck& check);

// The lines of a file's text; CR LF and LF both end a line.
QStringList SplitHexText(const QByteArray& text);

// The longest record line: colon, count, address, type, 255 data bytes and the check byte.
constexpr int kHexLineMaxChars = 1 + 2 * (1 + 2 + 1 + 255 + 1);

// The first maxLines lines of a device, split as SplitHexText splits; reading stops there, so a
// huge file costs no more than its first lines. A line longer than any record is cut short
// after kHexLineMaxChars + 1 characters (it stays too long to pass) and the rest of it skipped.
// nullopt when the file cannot be opened or read.
std::optional<QStringList> ReadHexLines(QIODevice& device, qsizetype maxLines);
std::optional<QStringList> ReadHexLines(const QString& path, qsizetype maxLines);

// Checks lines from the first up to the end record and stages them into a scratch copy of the
// target: bytes 0..limit get kHexFillByte, then every data record is stored. The target is
// changed only when every line passed; otherwise it keeps every byte it had.
HexCheck StageHexLines(const QStringList& lines, ImageView target, long limit);

// The program's shared line table: callers fill it, then LoadHexLines loads it into FlashImage.
QStringList& HexLines();
HexCheck LoadHexLines(long limit);

// Reads a HEX file into HexLines (nothing else changes); Unreadable when it cannot be read.
HexCheck ReadHexFile(const QString& path);

}  // namespace k6
