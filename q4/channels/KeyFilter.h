#pragma once

#include <QClipboard>
#include <QObject>
#include <QString>

class QDropEvent;
class QEvent;
class QInputMethodEvent;
class QKeyEvent;
class QLineEdit;
class QPoint;

namespace q4 {

// A text box's key filter. It acts on what the user puts in, never on the text as a whole: a
// typed character outside the set is dropped (lower-case letters become upper case when the set
// asks for it), and pasted, dropped or composed text keeps only its characters of the set before
// the box's length cuts it, so a refused character never takes the place of an admitted one.
// Text the program sets (a loaded value, the key that opened a cell editor) is left as it is, so
// a later key never takes it away. The filter belongs to its box and goes with it.
class KeyFilter : public QObject {
    Q_OBJECT
public:
    // allowed: the characters the box takes (upper case when upperCase is set); maxLength 0 means
    // no limit. Also sets the box's length.
    static KeyFilter* Install(QLineEdit* box, QString allowed, bool upperCase, int maxLength);
    // The filter installed on the box, or nullptr.
    static KeyFilter* Of(const QLineEdit* box);

    // The text as the filter leaves it.
    QString Filter(const QString& text) const;
    bool Admits(QChar c) const;
    void SetAllowed(QString allowed) { allowed_ = std::move(allowed); }
    void SetMaxLength(int maxLength);
    int MaxLength() const { return maxLength_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyFilter(QLineEdit* box, QString allowed, bool upperCase, int maxLength);
    QChar Normalised(QChar c) const;
    bool TypedKey(const QKeyEvent* key);
    // The ways text arrives whole: each puts in only the admitted part, as one edit of the box.
    void PasteFrom(QClipboard::Mode mode);
    void ShowContextMenu(const QPoint& at);
    void Deliver(QEvent& own);
    void Drop(QDropEvent* drop);
    void Compose(QInputMethodEvent* input);

    QLineEdit* box_;
    QString allowed_;
    bool upperCase_;
    int maxLength_ = 0;
};

}  // namespace q4
