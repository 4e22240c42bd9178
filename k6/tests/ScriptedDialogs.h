#pragma once

#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>

#include "k6/platform/Dialogs.h"

namespace k6::test {

// Answers the program's dialogs from queues and records what they showed. An unexpected
// message box is answered with Cancel/No and still recorded, so a test can assert on it.
class ScriptedDialogs : public DialogHandler {
public:
    ScriptedDialogs() { SetDialogHandler(this); }
    ~ScriptedDialogs() override { SetDialogHandler(nullptr); }

    std::deque<MsgResult> msgAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<QString> fileAnswers;

    QStringList shownTexts;  // message box texts, in order
    QStringList shownTitles;
    QStringList fileDirs;  // folders the file dialogs opened in
    QStringList fileFilters;
    // The program's own modal windows are never exec'd: each is recorded by its title and handed to
    // the next action (which may inspect it, fill it in and close it); the result is the dialog's
    // result afterwards. Without an action left the window is only recorded and answers Rejected.
    QStringList shownWindows;
    std::deque<std::function<void(QDialog&)>> modalActions;
    QStringList saveDirs;  // folders the save dialogs opened in

    MsgResult msgBox(QWidget*, const QString& text, MsgButtons buttons, MsgIcon,
                     const QString& title) override {
        shownTexts << text;
        shownTitles << title;
        if (!msgAnswers.empty()) {
            MsgResult r = msgAnswers.front();
            msgAnswers.pop_front();
            return r;
        }
        switch (buttons) {
            case MsgButtons::Ok:
                return MsgResult::Ok;
            case MsgButtons::YesNo:
                return MsgResult::No;
            default:
                return MsgResult::Cancel;
        }
    }
    std::optional<QString> inputBox(QWidget*, const QString& prompt, const QString&, const QString&,
                                    bool) override {
        shownTexts << prompt;
        if (inputAnswers.empty()) return std::nullopt;
        std::optional<QString> r;
        r.swap(inputAnswers.front());
        inputAnswers.pop_front();
        return r;
    }
    QString openFileName(QWidget*, const QString&, const QString& dir, const QString& filter) override {
        fileDirs << dir;
        fileFilters << filter;
        return nextFile();
    }
    QString saveFileName(QWidget*, const QString&, const QString& dir, const QString&,
                         const QString&) override {
        saveDirs << dir;
        return nextFile();
    }

    int showModal(QDialog& dialog) override {
        shownWindows << dialog.windowTitle();
        dialog.setResult(QDialog::Rejected);
        if (!modalActions.empty()) {
            const std::function<void(QDialog&)> action = std::move(modalActions.front());
            modalActions.pop_front();
            action(dialog);
        }
        return dialog.result();
    }

private:
    QString nextFile() {
        if (fileAnswers.empty()) return {};
        QString f = fileAnswers.front();
        fileAnswers.pop_front();
        return f;
    }
};

}  // namespace k6::test
