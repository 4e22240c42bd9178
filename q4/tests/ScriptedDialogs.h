#pragma once

#include <QDialog>
#include <QFileInfo>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "q4/platform/Dialogs.h"

namespace q4::test {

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
    // Default button of each message box; nullopt where the box kept the first button.
    std::vector<std::optional<MsgResult>> shownDefaults;
    // The file name each file dialog proposed, in order.
    QStringList openProposals;
    QStringList saveProposals;
    // Modal windows are never exec'd: each is recorded by its title and handed to modalAction
    // (which may inspect it or click its buttons); the result is the dialog's result afterwards.
    QStringList shownWindows;
    std::function<void(QDialog&)> modalAction;

    MsgResult msgBox(QWidget*, const QString& text, MsgButtons buttons, MsgIcon,
                     const QString& title) override {
        shownTexts << text;
        shownTitles << title;
        shownDefaults.push_back(std::nullopt);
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
    MsgResult msgBoxWithDefault(QWidget* parent, const QString& text, MsgButtons buttons, MsgIcon icon,
                                const QString& title, MsgResult defaultButton) override {
        const MsgResult r = msgBox(parent, text, buttons, icon, title);
        shownDefaults.back() = defaultButton;
        return r;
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
    QString openFileName(QWidget*, const QString&, const QString& dir, const QString&) override {
        openProposals << dir;
        return nextFile();
    }
    QString saveFileName(QWidget*, const QString&, const QString& dir, const QString&,
                         const QString& defaultSuffix) override {
        saveProposals << dir;
        // As the file dialog does: a name typed without an extension gets the default one.
        QString name = nextFile();
        if (!name.isEmpty() && !defaultSuffix.isEmpty() && QFileInfo(name).suffix().isEmpty())
            name += QLatin1Char('.') + defaultSuffix;
        return name;
    }

    int showModal(QDialog& dialog) override {
        shownWindows << dialog.windowTitle();
        dialog.setResult(QDialog::Rejected);
        if (modalAction) modalAction(dialog);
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

}  // namespace q4::test
