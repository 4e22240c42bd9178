#pragma once

#include <QString>

#include <optional>

class QDialog;
class QWidget;

namespace k6 {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgResult { Ok, Cancel, Yes, No, Retry };

// The program's modal dialogs. Every call goes through the installed handler, so tests
// answer them from a script and no modal dialog ever blocks a test.
class DialogHandler {
public:
    virtual ~DialogHandler() = default;
    virtual MsgResult msgBox(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                             const QString& title) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                            const QString& defaultText, bool masked) = 0;
    // Empty when the user cancels.
    virtual QString openFileName(QWidget* parent, const QString& title, const QString& dir,
                                 const QString& filter) = 0;
    virtual QString saveFileName(QWidget* parent, const QString& title, const QString& dir,
                                 const QString& filter, const QString& defaultSuffix) = 0;
    // Shows one of the program's own windows modally; returns its result code.
    virtual int showModal(QDialog& dialog);
};

// Installs a handler (not owned); nullptr restores the real dialogs.
void SetDialogHandler(DialogHandler* handler);
DialogHandler& Dialogs();

inline MsgResult MsgBox(const QString& text, MsgButtons buttons, MsgIcon icon, const QString& title,
                        QWidget* parent = nullptr) {
    return Dialogs().msgBox(parent, text, buttons, icon, title);
}
inline std::optional<QString> InputBox(const QString& prompt, const QString& title,
                                       const QString& defaultText = {}, bool masked = false,
                                       QWidget* parent = nullptr) {
    return Dialogs().inputBox(parent, prompt, title, defaultText, masked);
}
inline QString GetOpenFileName(const QString& title, const QString& dir, const QString& filter,
                               QWidget* parent = nullptr) {
    return Dialogs().openFileName(parent, title, dir, filter);
}
inline QString GetSaveFileName(const QString& title, const QString& dir, const QString& filter,
                               const QString& defaultSuffix, QWidget* parent = nullptr) {
    return Dialogs().saveFileName(parent, title, dir, filter, defaultSuffix);
}

inline int ShowModal(QDialog& dialog) {
    return Dialogs().showModal(dialog);
}

}  // namespace k6
