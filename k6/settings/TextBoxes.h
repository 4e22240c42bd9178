#pragma once

#include <QObject>

#include <array>

#include "k6/settings/TextFields.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace k6 {

class SettingsPages;

// The text boxes of the settings pages bound to their fields (TextFields.h): the boxes
// txtPc(2..11) the pages build and place, the autodial list it builds into its frame, and the
// read/write-code controls of the hidden frame. One loader and one store walk the field table.
//
// Stores run on the user's edits only (textEdited). A box shows what its field can hold: a
// character that cannot be stored vanishes at once, and the field is written from the text
// the box then shows, so the field always holds what the box shows.
class TextBoxes : public QObject {
    Q_OBJECT
public:
    static constexpr int kAutodialCount = 16;

    explicit TextBoxes(SettingsPages& pages);

    // Fills the boxes of one load step from the image; writes nothing.
    void load(TextLoadStep step);

    // The stun type is offered only with a long enough stun code.
    void enableStunType();

    // The user changed the text of a box.
    void changed(const TextField& f);
    void chkNewRdWrCode_Click();

    QLineEdit* box(const TextField& f) const;

    std::array<QLineEdit*, kAutodialCount> txtAutoMem{};
    std::array<QLabel*, kAutodialCount> lblAutoMem{};
    QLabel* lblAutoMemKeys = nullptr;
    QLineEdit* txtRdWrCode = nullptr;
    QLabel* lblRdWrCode = nullptr;
    QCheckBox* chkNewRdWrCode = nullptr;
    QLineEdit* txtNewRdWrCode = nullptr;
    QLabel* lblNewRdWrCode = nullptr;
    std::array<QLabel*, 2> lblRdWrCodeHint{};

private:
    void buildAutodialList();
    void buildCodeBoxes();
    void prepareBox(const TextField& f);

    SettingsPages& pages_;
};

}  // namespace k6
