#include "k6/link/WriteRules.h"

namespace k6 {
namespace {
constexpr int kIntervalMax = 32767;  // the largest interval the timer control takes
}  // namespace

std::optional<int> AutoWriteInterval(const QString& text) {
    bool ok = false;
    const int ms = text.toInt(&ok);  // blanks around the number are allowed
    if (!ok || ms < 1 || ms > kIntervalMax) return std::nullopt;
    return ms;
}

QString NextWriteCount(const QString& count) {
    return QString::number(count.toLongLong() + 1);
}

}  // namespace k6
