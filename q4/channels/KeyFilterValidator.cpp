#include "q4/channels/KeyFilterValidator.h"

namespace q4 {

KeyFilterValidator::KeyFilterValidator(QString allowed, bool upperCase, int maxLength, QObject* parent)
    : QValidator(parent), allowed_(std::move(allowed)), upperCase_(upperCase), maxLength_(maxLength) {}

namespace {
// Only the ASCII letters have an upper case here; single-byte codes keep their other letters.
QChar Upper(QChar c) {
    return c >= QLatin1Char('a') && c <= QLatin1Char('z') ? c.toUpper() : c;
}
}  // namespace

bool KeyFilterValidator::Admits(QChar c) const {
    if (upperCase_) c = Upper(c);
    return allowed_.contains(c);
}

QString KeyFilterValidator::Filter(const QString& text) const {
    QString out;
    for (QChar c : text) {
        if (upperCase_) c = Upper(c);
        if (allowed_.contains(c)) out += c;
        if (maxLength_ > 0 && out.size() >= maxLength_) break;
    }
    return out;
}

QValidator::State KeyFilterValidator::validate(QString& input, int& pos) const {
    // Characters before the caret that are dropped move the caret back with them.
    const QString before = Filter(input.left(pos));
    const QString filtered = Filter(input);
    input = filtered;
    pos = std::min<int>(before.size(), filtered.size());
    return Acceptable;
}

}  // namespace q4
