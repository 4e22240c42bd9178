#pragma once

#include <QString>

#include <cstdint>
#include <ostream>
#include <vector>

#include "q4/channels/ChannelRecord.h"

// Readable failure messages for texts.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace q4::test {

using Bytes = std::vector<uint8_t>;

inline Bytes Record(int n) {
    auto rec = ChannelRecordBytes(n);
    return Bytes(rec.begin(), rec.end());
}

// Bytes 0-10 of a channel's SignalIdRecord.
inline Bytes SignalIdHead(int n) {
    auto rec = SignalIdBytes(n);
    return Bytes(rec.begin(), rec.begin() + 11);
}

}  // namespace q4::test
