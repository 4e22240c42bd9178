/*
 * Reads Intel HEX lines, checks them and loads their data into an image. The work has two stages:
 * ReadHexFile() only fills the shared line table, and LoadHexLines() later runs that table through
 * StageHexLines(), where parseRecord() examines each line up to the end record. Staging collects
 * the bytes in a scratch buffer and copies them to the target in one write. A refusal travels back
 * as a HexCheck, which HexFaultText() puts into words.
 */
#include "k6/service/IntelHex.h"

#include <QFile>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "k6/link/Images.h"
#include "k6/service/MemEditorData.h"

namespace k6 {

namespace {

enum RecordType : uint8_t {
    kData = 0,
    kEnd = 1,
    kSegment = 2,
    kStartSegment = 3,
    kLinear = 4,
    kStartLinear = 5
};

bool isHexDigit(QChar c) {
    // The range test must come first: toLatin1() gives 0 for characters outside Latin-1, and
    // isxdigit() may depend on the locale for codes from 0x80 up.
    return c.unicode() < 0x80 && std::isxdigit(static_cast<unsigned char>(c.toLatin1()));
}

// Two characters already known to be hex digits.
uint8_t hexByte(const QString& line, qsizetype pos) {
    return static_cast<uint8_t>(QStringView(line).mid(pos, 2).toUInt(nullptr, 16));
}

struct Record {
    uint8_t type = 0;
    uint16_t addr = 0;
    std::vector<uint8_t> data;
};

// One line as a record, or the fault that refuses it.
std::optional<Record> parseRecord(const QString& line, HexFault& fault) {
    // The first failed check names the fault. The order matters, as hexByte() needs the digit
    // check behind it and the count is read only from a line long enough to hold one.
    if (line.isEmpty()) {
        fault = HexFault::BlankLine;
        return std::nullopt;
    }
    if (line[0] != QLatin1Char(':')) {
        fault = HexFault::MissingColon;
        return std::nullopt;
    }
    for (qsizetype i = 1; i < line.size(); ++i) {
        if (!isHexDigit(line[i])) {
            fault = HexFault::NotHex;
            return std::nullopt;
        }
    }
    // Colon, count, address (2), type, data, check byte: an odd number of digits can't be bytes.
    if (line.size() < 11 || (line.size() - 1) % 2 != 0) {
        fault = HexFault::CountMismatch;
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    for (qsizetype pos = 1; pos < line.size(); pos += 2) bytes.push_back(hexByte(line, pos));
    const std::size_t count = bytes[0];
    // The 5 are the count, two address bytes, the type and the check byte: ":0100000005FA" has 6
    // bytes and count 1, so it fits.
    if (bytes.size() != count + 5) {
        fault = HexFault::CountMismatch;
        return std::nullopt;
    }
    uint8_t sum = 0;
    // The sum is kept to 8 bits, so a correct check byte brings it to 0: the end line adds 01 and
    // FF to 0x100, which leaves 0.
    for (uint8_t b : bytes) sum = static_cast<uint8_t>(sum + b);
    if (sum != 0) {
        fault = HexFault::BadChecksum;
        return std::nullopt;
    }
    Record r;
    r.addr = static_cast<uint16_t>(bytes[1] << 8 | bytes[2]);
    r.type = bytes[3];
    // Leaves out the four leading bytes and the check byte; an end record with count 0 gives empty
    // data.
    r.data.assign(bytes.begin() + 4, bytes.end() - 1);
    return r;
}

}  // namespace

QString HexFaultText(const HexCheck& check) {
    QString what;
    // Faults of the whole file return at once because they have no line number; the cases that
    // break share the numbered message below.
    switch (check.fault) {
        case HexFault::None:
            return {};
        case HexFault::Unreadable:
            return QStringLiteral("文件无法读取");
        case HexFault::NoEndRecord:
            return QStringLiteral("前 %1 行中没有结束记录 (类型 01)").arg(kHexLinesMax);
        case HexFault::MissingColon:
            what = QStringLiteral("缺少冒号");
            break;
        case HexFault::NotHex:
            what = QStringLiteral("含有非十六进制字符");
            break;
        case HexFault::CountMismatch:
            what = QStringLiteral("字节数与行长度不符");
            break;
        case HexFault::BadChecksum:
            what = QStringLiteral("校验和错误");
            break;
        case HexFault::PastImageEnd:
            what = QStringLiteral("数据超出地址 FFFF");
            break;
        case HexFault::BlankLine:
            what = QStringLiteral("空行");
            break;
        case HexFault::UnsupportedType:
            what = QStringLiteral("不支持的记录类型");
            break;
    }
    return QStringLiteral("HEX 文件第 %1 行: %2").arg(check.line).arg(what);
}

QStringList SplitHexText(const QByteArray& text) {
    QStringList lines;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        // A last line without LF runs to the end of the text. A closing LF adds no empty line, as
        // start then equals the size, but an empty line in between is kept.
        if (end < 0) end = text.size();
        qsizetype stop = end;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.append(QString::fromLatin1(text.constData() + start, stop - start));
        start = end + 1;
    }
    return lines;
}

std::optional<QStringList> ReadHexLines(QIODevice& device, qsizetype maxLines) {
    // The longest record has 521 characters, and with CR LF it fills these 523 bytes exactly, so
    // its LF still arrives in the first read.
    constexpr qint64 kKeep = kHexLineMaxChars + 2;  // a cut line, its CR and one more: still too long
    constexpr qint64 kSkipChunk = 64 * 1024;
    if (!device.isReadable()) return std::nullopt;
    QStringList lines;
    while (lines.size() < maxLines && !device.atEnd()) {
        QByteArray line = device.readLine(kKeep);
        if (line.endsWith('\n')) {
            line.chop(1);
        } else {
            // Drops the rest of an overlong line piece by piece until its LF, so one file line
            // stays one entry and later line numbers remain right. A last line without LF also
            // comes here and ends the loop at once.
            while (!device.atEnd() && !device.readLine(kSkipChunk).endsWith('\n')) {
            }
        }
        if (line.endsWith('\r')) line.chop(1);
        lines.append(QString::fromLatin1(line));
    }
    return lines;
}

std::optional<QStringList> ReadHexLines(const QString& path, qsizetype maxLines) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    std::optional<QStringList> lines = ReadHexLines(file, maxLines);
    // readLine() returns an empty array on failure too, so a read error shows only in the file's
    // error state.
    if (file.error() != QFileDevice::NoError) return std::nullopt;
    return lines;
}

HexCheck StageHexLines(const QStringList& lines, ImageView target, long limit) {
    std::vector<uint8_t> scratch(target.size());
    const ImageView stage(scratch);
    // Starting from the target's bytes lets the final write cover the whole image: addresses that
    // neither the fill nor a record touches get their own value back.
    if (!target.read(0, scratch)) return {HexFault::Unreadable, 0};
    // A negative limit means no fill. Otherwise limit + 1 bytes are filled, cut to the image size:
    // 0xFFFF fills 65536 bytes.
    if (limit >= 0)
        stage.fill(0, std::min<std::size_t>(static_cast<std::size_t>(limit) + 1, stage.size()), kHexFillByte);

    const qsizetype count = std::min<qsizetype>(lines.size(), kHexLinesMax);
    for (qsizetype j = 0; j < count; ++j) {
        const int lineNo = static_cast<int>(j + 1);
        HexFault fault = HexFault::None;
        const std::optional<Record> r = parseRecord(lines[j], fault);
        if (!r) return {fault, lineNo};
        switch (r->type) {
            case kData:
                // Records are stored in line order over the fill, so where two cover the same
                // address the later one counts.
                if (!stage.write(r->addr, r->data)) return {HexFault::PastImageEnd, lineNo};
                break;
            case kEnd:
                // The only write to the target. Returning here also means that lines after the end
                // record are never looked at.
                target.write(0, scratch);
                return {};
            case kSegment:
            case kLinear:
                // A base of 0 keeps the 16-bit addresses as they are; any other lies outside.
                if (r->data.size() != 2 || r->data[0] != 0 || r->data[1] != 0)
                    return {HexFault::UnsupportedType, lineNo};
                break;
            case kStartSegment:
            case kStartLinear:
                break;  // a start address means nothing to an image
            default:
                return {HexFault::UnsupportedType, lineNo};
        }
    }
    // Without an end record the scratch bytes are dropped, even if every line read was in order.
    return {HexFault::NoEndRecord, 0};
}

QStringList& HexLines() {
    return EditorState().HexLines;
}

HexCheck LoadHexLines(long limit) {
    return StageHexLines(HexLines(), FlashView(), limit);
}

HexCheck ReadHexFile(const QString& path) {
    // Read into a local list first, so a failed read leaves the lines already in the shared table.
    std::optional<QStringList> lines = ReadHexLines(path, kHexLinesMax);
    if (!lines) return {HexFault::Unreadable, 0};
    HexLines() = std::move(*lines);
    return {};
}

}  // namespace k6
