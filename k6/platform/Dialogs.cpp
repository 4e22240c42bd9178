/*
 * Shows message, input and file dialogs through a replaceable handler. The inline helpers call
 * Dialogs(), which returns the installed handler or else a Qt-based one made on first use. That
 * default handler turns the program's button, icon and result values into Qt's and back. Its calls
 * are modal: they return only after the user has answered, while other window events go on being
 * handled.
 */
#include "k6/platform/Dialogs.h"

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>

namespace k6 {
namespace {

class RealDialogs : public DialogHandler {
public:
    MsgResult msgBox(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                     const QString& title) override {
        QMessageBox box(parent);
        box.setWindowTitle(title);
        box.setText(text);
        switch (icon) {
            case MsgIcon::Critical:
                box.setIcon(QMessageBox::Critical);
                break;
            case MsgIcon::Question:
                box.setIcon(QMessageBox::Question);
                break;
            case MsgIcon::Exclamation:
                box.setIcon(QMessageBox::Warning);
                break;
            case MsgIcon::Information:
                box.setIcon(QMessageBox::Information);
                break;
            case MsgIcon::None:
                break;
        }
        QMessageBox::StandardButtons set;
        switch (buttons) {
            case MsgButtons::Ok:
                set = QMessageBox::Ok;
                break;
            case MsgButtons::OkCancel:
                set = QMessageBox::Ok | QMessageBox::Cancel;
                break;
            case MsgButtons::YesNo:
                set = QMessageBox::Yes | QMessageBox::No;
                break;
            case MsgButtons::YesNoCancel:
                set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
                break;
            case MsgButtons::RetryCancel:
                set = QMessageBox::Retry | QMessageBox::Cancel;
                break;
        }
        box.setStandardButtons(set);
        switch (box.exec()) {
            case QMessageBox::Yes:
                return MsgResult::Yes;
            case QMessageBox::No:
                return MsgResult::No;
            case QMessageBox::Retry:
                return MsgResult::Retry;
            case QMessageBox::Ok:
                return MsgResult::Ok;
            default:
                // Reached by the Cancel button and by results without a case of their own. A
                // Yes/No box has no Cancel, so its callers get No, the answer that declines.
                return buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::Cancel;
        }
    }

    std::optional<QString> inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                    const QString& defaultText, bool masked) override {
        bool ok = false;
        const QString text = QInputDialog::getText(
            parent, title, prompt, masked ? QLineEdit::Password : QLineEdit::Normal, defaultText, &ok);
        // The flag tells a cancel from an accepted empty text, which is returned as an empty
        // string and not as nullopt.
        if (!ok) return std::nullopt;
        return text;
    }

    QString openFileName(QWidget* parent, const QString& title, const QString& dir,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, title, dir, filter);
    }

    QString saveFileName(QWidget* parent, const QString& title, const QString& dir, const QString& filter,
                         const QString& defaultSuffix) override {
        // Built as an object because the static getSaveFileName takes no default suffix. With the
        // suffix "dat", a typed name "radio" comes back as "radio.dat".
        QFileDialog dialog(parent, title, dir, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(defaultSuffix);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
        return dialog.selectedFiles().first();
    }
};

DialogHandler* installed = nullptr;

}  // namespace

// Has a body, unlike the other handler methods, so a handler that does not override it still runs
// the dialog and blocks until it closes.
int DialogHandler::showModal(QDialog& dialog) {
    return dialog.exec();
}

void SetDialogHandler(DialogHandler* handler) {
    installed = handler;
}

DialogHandler& Dialogs() {
    static RealDialogs real;
    return installed ? *installed : real;
}

}  // namespace k6
