#include "q4/channels/KeyFilter.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

namespace q4 {
namespace {
constexpr int kNoLimit = 32767;  // QLineEdit's own default length
}  // namespace

KeyFilter::KeyFilter(QLineEdit* box, QString allowed, bool upperCase, int maxLength)
    : QObject(box), box_(box), allowed_(std::move(allowed)), upperCase_(upperCase) {
    SetMaxLength(maxLength);
    box->installEventFilter(this);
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

void KeyFilter::PasteFrom(QClipboard::Mode mode) {
    const QString admitted = Filter(QGuiApplication::clipboard()->text(mode));
    if (!admitted.isEmpty()) box_->insert(admitted);
}

// The box's own menu, with its Paste taking the admitted characters only.
void KeyFilter::ShowContextMenu(const QPoint& at) {
    QMenu* menu = box_->createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The box connects its menu's items by their signatures.
    for (QAction* item : menu->actions())
        if (disconnect(item, SIGNAL(triggered()), box_, SLOT(paste())))
            connect(item, &QAction::triggered, this, [this] { PasteFrom(QClipboard::Clipboard); });
    menu->popup(at);
}

// Straight to the box: the event stands in for one already delivered (a drop is delivered only
// to the target of a drag in progress).
void KeyFilter::Deliver(QEvent& own) {
    static_cast<QObject*>(box_)->event(&own);
}

void KeyFilter::Drop(QDropEvent* drop) {
    const QString admitted = Filter(drop->mimeData()->text());
    if (admitted.isEmpty()) {
        // Nothing to put in, so a dragged text must not be moved away from where it came from.
        drop->ignore();
        return;
    }
    QMimeData data;
    data.setText(admitted);
    QDropEvent own(drop->position(), drop->possibleActions(), &data, drop->buttons(), drop->modifiers());
    own.setDropAction(drop->dropAction());
    Deliver(own);
    drop->setDropAction(own.dropAction());
    drop->setAccepted(own.isAccepted());
}

void KeyFilter::Compose(QInputMethodEvent* input) {
    QInputMethodEvent own(input->preeditString(), input->attributes());
    own.setCommitString(Filter(input->commitString()), input->replacementStart(), input->replacementLength());
    Deliver(own);
    input->setAccepted(own.isAccepted());
}

bool KeyFilter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != box_) return false;
    // Only what the user puts in concerns the filter. Other events reach it also while the box is
    // being destroyed, when it is no longer a line edit to ask anything of.
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonRelease:
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::InputMethod:
            break;
        default:
            return false;
    }
    // A disabled or read-only box takes nothing the user puts in, and its menu is Qt's own (a
    // disabled box shows none). Qt's handlers refuse keys, pastes and drops there, but the box
    // would take composed text, so that stops here.
    if (!box_->isEnabled() || box_->isReadOnly()) {
        if (event->type() != QEvent::InputMethod) return false;
        event->ignore();
        return true;
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!key->matches(QKeySequence::Paste)) return TypedKey(key);
            PasteFrom(QClipboard::Clipboard);
            return true;
        }
        case QEvent::MouseButtonRelease:
            // The X11 way: the middle button pastes the selection.
            if (static_cast<QMouseEvent*>(event)->button() != Qt::MiddleButton ||
                !QGuiApplication::clipboard()->supportsSelection())
                return false;
            box_->deselect();
            PasteFrom(QClipboard::Selection);
            return true;
        case QEvent::ContextMenu:
            if (box_->contextMenuPolicy() != Qt::DefaultContextMenu) return false;
            ShowContextMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData()->hasText() || Filter(drop->mimeData()->text()) == drop->mimeData()->text())
                return false;
            Drop(drop);
            return true;
        }
        case QEvent::InputMethod: {
            auto* input = static_cast<QInputMethodEvent*>(event);
            if (Filter(input->commitString()) == input->commitString()) return false;
            Compose(input);
            return true;
        }
        default:
            return false;
    }
}

}  // namespace q4
