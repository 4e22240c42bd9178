/*
 * Compresses and restores byte data in repeated passes, each of which takes out one byte value and
 * keeps its positions as codes. EliminatorEncode feeds a pass its own output until a pass is
 * refused, then appends the number of applied passes. EliminatorDecode reads that number first and
 * undoes the passes from last to first. Sizes are checked before the reads and allocations that
 * depend on them, so malformed lengths or codes end in nullopt.
 */
#include "q4/core/Eliminator.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace q4 {
namespace {

constexpr int kGroupSize = 7;       // positions a mask code covers
constexpr int kGapLength = 134;     // literals a gap code covers
constexpr uint8_t kRunCode = 0x80;  // | (g - 7) for g literals then R
constexpr uint8_t kGapCode = 0xFF;
constexpr int kCountBytes = 3;
constexpr int kControlHeader = 1 + kCountBytes;  // R and n
// A pass that removes this many bytes is kept even when it makes the data longer.
constexpr qsizetype kAlwaysApplyCount = 1100;

uint8_t at(const QByteArray& d, qsizetype i) {
    return static_cast<uint8_t>(d[i]);
}

qsizetype be24(const QByteArray& d, qsizetype i) {
    return (qsizetype(at(d, i)) << 16) | (qsizetype(at(d, i + 1)) << 8) | at(d, i + 2);
}

void appendBe24(QByteArray& d, qsizetype v) {
    d.append(char((v >> 16) & 0xFF));
    d.append(char((v >> 8) & 0xFF));
    d.append(char(v & 0xFF));
}

// An applied pass turns L bytes into at most L + 7 + L / 134 (each mask or run code covers an
// R, each gap 134 literals), so over 255 passes the data inside a stream stays below seven
// times the plain size plus a small constant. Inner passes of a decode are held to that.
qsizetype innerPassLimit(qsizetype maxOutput) {
    constexpr qsizetype kSlack = 16384;
    // The cap keeps the multiplication by 7 and the added slack inside qsizetype even for a huge
    // maxOutput.
    const qsizetype cap = std::numeric_limits<qsizetype>::max() / 8 - kSlack;
    return std::min(maxOutput, cap) * 7 + kSlack;
}

QString tr(const char* text) {
    return QCoreApplication::translate("Eliminator", text);
}

}  // namespace

EliminatorPass EliminatorEncodePass(QByteArray& data) {
    const qsizetype length = data.size();
    if (length > kEliminatorMaxCount) return EliminatorPass::TooLarge;

    std::array<qsizetype, 256> counts{};
    for (char c : data) ++counts[static_cast<uint8_t>(c)];
    int removed = 0;
    for (int v = 0; v < 256; ++v) {
        if (counts[v] >= counts[removed]) removed = v;  // ties go to the higher value
    }
    const qsizetype n = counts[removed];
    const char r = char(removed);

    QByteArray control;
    control.append(r);
    appendBe24(control, n);
    QByteArray literals;
    literals.reserve(length - n);
    const char* d = data.constData();

    // g counts positions since the last code. The first seven are collected in mask; if they hold
    // no R, the group grows into a literal run that ends at the next R or at 134. For A B A A with
    // R = A the mask is 0x40 + 0x10 + 0x08 = 0x58.
    qsizetype j = 0;
    int g = 0;
    uint8_t mask = 0;
    qsizetype seen = 0;
    while (seen < n) {
        if (d[j] == r) {
            if (g >= kGroupSize) {
                // Nine literals before R give 0x82. g is at most 133 here, so the code stays below
                // 0xFF, the gap code.
                control.append(char(kRunCode + (g - kGroupSize)));
                mask = 0;
                g = -1;
            } else {
                mask |= uint8_t(1u << (kGroupSize - 1 - g));
            }
            ++seen;
        } else {
            literals.append(d[j]);
        }
        ++j;
        ++g;
        if (g == kGroupSize && mask != 0) {
            control.append(char(mask));
            mask = 0;
            g = 0;
        } else if (g == kGapLength) {
            control.append(char(kGapCode));
            mask = 0;
            g = 0;
        }
    }
    // Something is left over when the last R falls inside a group; a completed group or a run code
    // has already cleared the mask.
    if (mask != 0) control.append(char(mask));
    literals.append(d + j, length - j);

    const qsizetype controlLength = control.size();
    if (controlLength > kEliminatorMaxCount) return EliminatorPass::TooLarge;
    const qsizetype outLength = kCountBytes + controlLength + literals.size();
    // Twenty equal bytes give three masks, a control part of 7 bytes and an output of 10. Growth
    // by one byte still counts as applied, and data is untouched until the assignment below.
    if (outLength > length + 1 && n < kAlwaysApplyCount) return EliminatorPass::Refused;

    QByteArray out;
    out.reserve(outLength);
    appendBe24(out, controlLength);
    out.append(control);
    out.append(literals);
    data = std::move(out);
    return EliminatorPass::Applied;
}

std::optional<QByteArray> EliminatorDecodePass(const QByteArray& data, qsizetype maxOutput) {
    const qsizetype size = data.size();
    if (size < kCountBytes + kControlHeader) return std::nullopt;
    const qsizetype controlLength = be24(data, 0);
    if (controlLength < kControlHeader || controlLength > size - kCountBytes) return std::nullopt;
    const qsizetype controlEnd = kCountBytes + controlLength;
    const char r = data[kCountBytes];
    const qsizetype n = be24(data, kCountBytes + 1);
    const qsizetype outLength = (size - controlEnd) + n;
    // n comes from the input, so the size is checked before reserve asks for memory.
    if (outLength > maxOutput) return std::nullopt;

    QByteArray out;
    out.reserve(outLength);
    qsizetype i = controlEnd;                    // literal cursor
    qsizetype k = kCountBytes + kControlHeader;  // code cursor
    qsizetype produced = 0;
    while (produced < n) {
        if (k >= controlEnd) return std::nullopt;
        const uint8_t code = at(data, k++);
        if (code & kRunCode) {
            const qsizetype m = (code & 0x7F) + kGroupSize;
            if (m > size - i) return std::nullopt;
            out.append(data.constData() + i, m);
            i += m;
            // 0xFF gives 127 + 7 = 134 literals and has no R behind them.
            if (m != kGapLength) {
                out.append(r);
                ++produced;
            }
        } else {
            // Stops at the last R even in the middle of a mask, because the positions after it are
            // stored as plain literals and not coded.
            for (int bit = kGroupSize - 1; bit >= 0 && produced < n; --bit) {
                if (code & (1u << bit)) {
                    out.append(r);
                    ++produced;
                } else {
                    if (i >= size) return std::nullopt;
                    out.append(data[i++]);
                }
            }
        }
    }
    // The encoder ends its codes with the last R; anything left over means a damaged stream.
    if (k != controlEnd) return std::nullopt;
    out.append(data.constData() + i, size - i);
    return out;
}

std::optional<QByteArray> EliminatorEncode(const QByteArray& data, QString* error) {
    QByteArray out = data;
    int applied = 0;
    for (;;) {
        const EliminatorPass pass = EliminatorEncodePass(out);
        // A refused pass leaves out as it was, so the loop ends with the last applied result, and
        // empty data becomes the single byte 0.
        if (pass == EliminatorPass::Refused) break;
        if (pass == EliminatorPass::TooLarge) {
            if (error) *error = tr("The data is too large to compress.");
            return std::nullopt;
        }
        if (++applied > kEliminatorMaxPasses) {
            if (error) *error = tr("The data needs more compression passes than the file can record.");
            return std::nullopt;
        }
    }
    out.append(char(applied));
    return out;
}

qsizetype EliminatorStreamLimit(qsizetype maxOutput) {
    return innerPassLimit(maxOutput) + 1;
}

std::optional<QByteArray> EliminatorDecode(const QByteArray& stream, qsizetype maxOutput) {
    if (stream.isEmpty() || stream.size() > EliminatorStreamLimit(maxOutput)) return std::nullopt;
    const int passes = at(stream, stream.size() - 1);
    QByteArray data = stream.left(stream.size() - 1);
    const qsizetype innerLimit = innerPassLimit(maxOutput);
    for (int p = passes; p > 0; --p) {
        // The pass undone last yields the plain data and is held to maxOutput; the earlier ones
        // yield intermediate data, which may be longer than that.
        std::optional<QByteArray> inner = EliminatorDecodePass(data, p == 1 ? maxOutput : innerLimit);
        if (!inner) return std::nullopt;
        data = std::move(*inner);
    }
    // This matters for a pass count of 0, where the loop does not run and the bytes are returned
    // as stored.
    if (data.size() > maxOutput) return std::nullopt;
    return data;
}

}  // namespace q4
