#pragma once

#include <QString>

#include <optional>

namespace k6 {

// The auto-write timer and the count of good writes, as both windows that write the radio
// keep them.

// The auto-write interval of a text: a whole number 1-32767, else nullopt (timer stays off).
std::optional<int> AutoWriteInterval(const QString& text);

// The count box's text after one more good write; a text that is no number counts from 0.
QString NextWriteCount(const QString& count);

}  // namespace k6
