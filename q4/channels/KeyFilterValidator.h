#pragma once

#include <QString>
#include <QValidator>

namespace q4 {

// A text box's key filter as a validator, so typed and pasted text meet the same rule:
// characters outside the set are dropped, lower-case letters become upper case when the set
// asks for it, and the text is cut to the box's length.
class KeyFilterValidator : public QValidator {
    Q_OBJECT
public:
    // allowed: the characters the box takes (upper case when upperCase is set); maxLength 0 means
    // no limit.
    KeyFilterValidator(QString allowed, bool upperCase, int maxLength, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;

    // The text as the filter leaves it.
    QString Filter(const QString& text) const;
    bool Admits(QChar c) const;
    void SetAllowed(QString allowed) { allowed_ = std::move(allowed); }
    void SetMaxLength(int maxLength) { maxLength_ = maxLength; }
    int MaxLength() const { return maxLength_; }

private:
    QString allowed_;
    bool upperCase_;
    int maxLength_;
};

}  // namespace q4
