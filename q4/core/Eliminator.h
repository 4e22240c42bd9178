#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The lossless compressor of the .dat file. One pass removes every occurrence of the most
// frequent byte value and records where it stood as 7-position masks and run codes; passes
// repeat on their own output while they pay off, and the stream's last byte counts them.
//
// One pass over data D of length L gives:
//   [0..2]  C, length of the control part, 24-bit big-endian
//   [3..]   control part: R (the removed value), n (its count, 24-bit big-endian), codes
//   then    the L - n bytes of D that are not R, in order
// Codes: 0x01-0x7F a mask of 7 positions (bit 6 first; set = R, clear = next literal);
// 0x80 | (g - 7) g literals then R (g = 7..133); 0xFF 134 literals without R. A last mask
// may stop early at the last R. Positions after the last R are plain literals.

namespace q4 {

constexpr int kEliminatorMaxPasses = 255;
// Counts are stored in three bytes.
constexpr qsizetype kEliminatorMaxCount = 0xFFFFFF;

enum class EliminatorPass { Applied, Refused, TooLarge };

// One compression pass in place. Refused (data unchanged) when the pass does not pay off;
// TooLarge (data unchanged) when a count would not fit its three bytes.
EliminatorPass EliminatorEncodePass(QByteArray& data);

// Undoes one pass. nullopt when the pass is malformed or its output would exceed maxOutput.
std::optional<QByteArray> EliminatorDecodePass(const QByteArray& data, qsizetype maxOutput);

// The stream of data. nullopt (and a reason in *error) when the data would need more passes
// than the one-byte pass count can hold, or is too large for the 24-bit counts.
std::optional<QByteArray> EliminatorEncode(const QByteArray& data, QString* error = nullptr);

// The longest stream that can decode to at most maxOutput bytes; a longer one is not a stream
// of such data and can be refused before it is read whole.
qsizetype EliminatorStreamLimit(qsizetype maxOutput);

// The bytes that were encoded into stream, at most maxOutput of them. nullopt for any
// malformed stream; no index ever leaves the input and memory stays bounded by maxOutput.
std::optional<QByteArray> EliminatorDecode(const QByteArray& stream, qsizetype maxOutput);

}  // namespace q4
