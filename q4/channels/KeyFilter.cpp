#include "q4/channels/KeyFilter.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace q4 {
namespace {
constexpr int kNoLimit = 32767;  // QLineEdit's own default length
}  // namespace

KeyFilter::KeyFilter(QLineEdit* box, QString allowed, bool upperCase, int maxLength)
    : QObject(box), box_(box), allowed_(std::move(allowed)), upperCase_(upperCase), before_(box->text()) {
    SetMaxLength(maxLength);
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { before_ = text; });
    connect(box, &QLineEdit::textEdited, this, &KeyFilter::Edited);
}

KeyFilter* KeyFilter::Install(QLineEdit* box, QString allowed, bool upperCase, int maxLength) {
    return new KeyFilter(box, std::move(allowed), upperCase, maxLength);
}

KeyFilter* KeyFilter::Of(const QLineEdit* box) {
    return box ? box->findChild<KeyFilter*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void KeyFilter::SetMaxLength(int maxLength) {
    maxLength_ = maxLength;
    box_->setMaxLength(maxLength > 0 ? maxLength : kNoLimit);
}

// Only the ASCII letters have an upper case here; single-byte codes keep their other letters.
QChar KeyFilter::Normalised(QChar c) const {
    return upperCase_ && c >= QLatin1Char('a') && c <= QLatin1Char('z') ? c.toUpper() : c;
}

bool KeyFilter::Admits(QChar c) const {
    return allowed_.contains(Normalised(c));
}

QString KeyFilter::Filter(const QString& text) const {
    QString out;
    for (QChar c : text) {
        c = Normalised(c);
        if (allowed_.contains(c)) out += c;
        if (maxLength_ > 0 && out.size() >= maxLength_) break;
    }
    return out;
}

// True when the key is consumed here: dropped, or put in as its upper-case letter.
bool KeyFilter::TypedKey(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers();
    // Ctrl combinations are the box's editing keys (Ctrl+Alt is AltGr and types a character).
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) return false;
    const QString text = key->text();
    if (text.isEmpty() || text.front().unicode() < 0x20 || text.front().unicode() == 0x7F) return false;
    QString typed;
    for (QChar c : text) {
        if (!Admits(c)) return true;
        typed += Normalised(c);
    }
    if (typed == text) return false;
    box_->insert(typed);
    return true;
}

void KeyFilter::Edited(const QString& text) {
    // What the change put in lies between the parts of the text it kept at either end.
    const QString& old = before_;
    qsizetype head = 0;
    while (head < old.size() && head < text.size() && old[head] == text[head]) ++head;
    qsizetype tail = 0;
    while (tail < old.size() - head && tail < text.size() - head &&
           old[old.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    const QString added = text.mid(head, text.size() - head - tail);
    QString kept;
    for (QChar c : added)
        if (Admits(c)) kept += Normalised(c);
    if (kept == added) return;
    const int caret = static_cast<int>(head + kept.size());
    box_->setText(text.left(head) + kept + text.right(tail));
    box_->setCursorPosition(caret);
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
            before_ = box_->text();
            return TypedKey(static_cast<QKeyEvent*>(event));
        // A text loaded with the box's signals blocked passed by unseen: every way in for the
        // user takes the text as it now stands.
        case QEvent::FocusIn:
        case QEvent::MouseButtonPress:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::InputMethod:
            before_ = box_->text();
            return false;
        default:
            return false;
    }
}

}  // namespace q4
