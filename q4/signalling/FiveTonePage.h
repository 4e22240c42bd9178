#pragma once

#include <QObject>

#include <array>

#include "q4/signalling/FiveTone.h"
#include "q4/signalling/FrmOpSign.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace q4 {

class FloatingCellEditor;

// The 5-tone page: respond wait and fix digit, three remote-control codes, the ID table with its
// two floating editors, and a read-only view of each standard's tones. While a code is
// incomplete the dialog may not leave the page, save or reset.
class FiveTonePage : public QObject, public OptionPage {
    Q_OBJECT
public:
    // saveButton: where Enter in the last code box goes.
    FiveTonePage(QFrame* page, QPushButton* saveButton);

    void Load() override;  // LoadFiveToneSet
    void Save() override;  // SaveFiveToneSet
    bool CanLeave() override { return CheckFiveToneCodes(); }
    void FrameClicked() override;

    bool CheckFiveToneCodes();
    void EditFiveToneCell();
    void Cbo5Tone_Click(int index);

    std::array<QLineEdit*, kFiveToneCodeCount> Txt5Tone2{};
    std::array<QComboBox*, 3> Cbo5Tone{};
    QTableWidget* Grid5Tone;
    FloatingCellEditor* Cbo5T;
    FloatingCellEditor* Txt5T;
    QGroupBox* fraTone;
    std::array<QLineEdit*, kFiveToneToneCount> txtTone{};
    std::array<QWidget*, kFiveToneToneCount> updTone{};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCodes(QFrame* page);
    void BuildLists(QFrame* page);
    void BuildGrid(QFrame* page);
    void BuildViewer(QFrame* page);
    FiveToneIdRow Row(int row) const;
    void SetRow(int row, const FiveToneIdRow& cells);
    void GridEnter(int row, int col);
    void NextRow(int row);

    QPushButton* saveButton_;
    OptionBinder binder_;
};

}  // namespace q4
