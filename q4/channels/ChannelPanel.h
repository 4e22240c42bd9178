#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "q4/channels/ChannelFields.h"
#include "q4/channels/MenuShortcuts.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace q4 {

class ChannelGridPane;

// The signalling types a model offers, in list order: None, MSK, then DTMF ('1') or 2-Tone and
// 5-Tone ('2'), in the current language.
QStringList SignalTypeListTexts(uint8_t model);

// The single-channel panel: every field of CurrentChannel in labelled boxes and lists, the
// second view of the channel memory beside the grid. Each list writes its field into the record
// and the grid cell the moment it is chosen; each text box writes when it loses the focus or
// when CommitPendingEdit runs the box changed last.
class ChannelPanel : public QWidget {
    Q_OBJECT
public:
    explicit ChannelPanel(ChannelGridPane& grid, QWidget* parent = nullptr);

    // Start-up: the tone lists, the scrambler groups and the signalling decode entries.
    void SetupLists();
    // Captions and list texts in the current language; lists keep their length and selection,
    // but the signalling-type list is refilled for ModelCode.
    void ApplyLanguage();
    // The signalling-type list for ModelCode: None, MSK, then DTMF ('1') or 2-Tone, 5-Tone ('2').
    void FillSignalTypeList();
    // The same list for the given model code.
    void FillSignalTypeList(uint8_t model);
    // Selects CurrentChannel's signalling type in the type list when the list offers it;
    // nothing when the channel is empty or the type is not offered.
    void ShowSignalType();

    // Fills the panel for CurrentChannel (1 when below 1).
    void InitGUI();
    // Empties and disables the fields of an empty channel; writes nothing.
    void ClearGuiPanel();
    // Runs the commit step of the box named by GuiLastField (the panel's part of
    // CommitPendingEdit).
    void CommitLastField();
    // The window's menu items: their shortcuts come before the boxes' own editing keys.
    void SetMenuShortcuts(const QList<QAction*>& actions);

    // Commit steps of the text boxes.
    void Text1_LostFocus();
    void TxtChannelGUI_LostFocus();
    void TxtRxFreqGUI_LostFocus();
    void TxtTxFreqGUI_LostFocus();
    void TxtChNameGUI_LostFocus();
    // The ID-code store: writes the box's text as CurrentChannel's signalling ID code unless it
    // equals EditOldText. Other windows put a text into TxtSignalGUI first and run it.
    void TxtSignalGUI_LostFocus();
    // The ID box's length for a decode mode chosen in another window. A longer text stays whole,
    // neither cut nor stored, until the panel next shows a channel.
    void SetSignalIdMaxLength(int maxLength);
    // Moves the panel to channel n (the up-down's Change step).
    void UDChannelGUI_Change(int n);

    QLabel* LblChannelGUI;
    QLineEdit* Text1;
    QLineEdit* TxtChannelGUI;
    QWidget* UDChannelGUI;
    QToolButton* UDChannelUp;
    QToolButton* UDChannelDown;
    QPushButton* CmdClearGUI;
    QPushButton* CmdCloseGUI;
    QLabel* LblChNameGUI;
    QLineEdit* TxtChNameGUI;
    QLabel* LblRxFreqGUI;
    QLineEdit* TxtRxFreqGUI;
    QLabel* LblTxFreqGUI;
    QLineEdit* TxtTxFreqGUI;
    QGroupBox* FraQTDQTGUI;
    QLabel* LblDecodeGUI;
    QComboBox* CboDecodeGUI;
    QLabel* LblEncodeGUI;
    QComboBox* CboEncodeGUI;
    QLabel* lblScanGUI;
    QComboBox* CboScanGUI;
    QLabel* LblPowerGUI;
    QComboBox* CboTxPowerGUI;
    QLabel* LblWNGUI;
    QComboBox* CboWNGUI;
    QLabel* LblBCLGUI;
    QComboBox* CboBCLGUI;
    QLabel* LblPttIDGUI;
    QComboBox* CboPttIDGUI;
    QLabel* LblVoxGUI;
    QComboBox* CboVoxGUI;
    QLabel* LblOptionGUI;
    QComboBox* CboOptionGUI;
    QLabel* LblSCRGroupGUI;
    QComboBox* CboSCRGroupGUI;
    QGroupBox* fraSignalGUI;
    std::array<QLabel*, 5> LblSignalGUI;
    std::array<QComboBox*, 3> CboSignalGUI;
    QLineEdit* TxtSignalGUI;

signals:
    // The ">>" button (back to the grid) and the Clear button (CH Clear of CurrentChannel; the
    // panel refills once the slots have run).
    void closeRequested();
    void clearRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // How a row's control is filled for a channel in use.
    enum class Fill {
        None,           // follows another control
        ChannelNumber,  // CurrentChannel
        CellText,       // the text of the row's grid column
        FieldText,      // the text of the row's option field
        FieldIndex,     // the list entry at the option field's value
        EncodeTone,     // the encode tone, only while the channel transmits
        SignalId,       // the signalling ID code, stored again when it is not one the box takes
        SignalType,     // the signalling type, when the model offers it
    };
    // What a user's choice in a row's list stores.
    enum class Store {
        None,
        ToneCode,    // the tone of the row's column (decode or encode)
        FieldText,   // the option field's value for the chosen text, and its grid cell
        FieldIndex,  // the entry's position as the option field's value
        SignalType,  // the signalling type; shows the controls the type uses
    };
    // What a row's list holds.
    enum class Items {
        None,
        ToneCodes,    // the tone list; its first entry ("None") follows the language
        Translated,   // the option field's choices, renamed when the language changes
        Fixed,        // the option field's choices, the same in every language
        SignalTypes,  // the model's signalling types
    };
    // Which characters a text box takes, from the keyboard and from a paste.
    enum class Chars { Any, Label, Frequency, Name, Digits };
    // As a pattern for the box's validator (empty: none), and one character at a time for its
    // key filter.
    static QString CharsPattern(Chars chars);
    static bool CharsAdmit(Chars chars, QChar c);

    // One control of the panel and how it shows and stores CurrentChannel. Every walk over the
    // panel's controls (key and focus handling, language, lists, fill, clear, enabling, stores)
    // goes through these rows, in fill order.
    struct Row {
        QLineEdit* box = nullptr;
        QComboBox* list = nullptr;
        QLabel* caption = nullptr;
        int captionText = 0;                 // string-table id of a caption that is translated
        const char* fixedCaption = nullptr;  // a caption that reads the same in every language
        int column = 0;                      // grid column of a row without an option field
        std::optional<ChannelFieldId> field;
        Fill fill = Fill::None;
        Store store = Store::None;
        Items items = Items::None;
        Chars chars = Chars::Any;
        // Enabled only while the channel is in use (the control or the frame holding it), and
        // emptied for an empty channel; nullptr: the control shows every channel.
        QWidget* usedOnly = nullptr;
        const QString* lastField = nullptr;        // a box's GuiLastField name
        void (ChannelPanel::*commit)() = nullptr;  // a box's commit step
    };

    void BuildControls();
    void BuildRows();
    const Row* RowOf(const QObject* control) const;
    int ColumnOf(const Row& row) const;
    void FillRow(const Row& row, int n);
    // A list's Click step: writes the chosen entry into CurrentChannel's record and grid cell.
    void ListClick(const Row& row);
    void SignalTypeClick();
    // The encode list follows the transmit frequency: off and empty without one.
    void ShowEncodeTone();
    // Program selections run the list's Click step, as a user's choice does. A text the list
    // does not hold changes nothing.
    void SetListText(QComboBox* list, const QString& text);
    void SetListIndex(QComboBox* list, int index);
    void SetFieldsEnabled(bool enabled);
    void ShowSignalControls(bool decode, bool autoResponse, bool idCode);
    bool TextBoxKeyPress(const Row& row, class QKeyEvent* e);
    bool LabelKeyPress(class QKeyEvent* e);
    void CommitBox(const Row& row);
    bool IsChannelEmpty() const;

    ChannelGridPane& grid_;
    MenuShortcuts menuShortcuts_;
    // The box the focus came to from another control; a focus that comes back to it from a
    // pop-up or another window is no new start.
    QLineEdit* pendingBox_ = nullptr;
    std::vector<Row> rows_;
    QString guiChannelOldText_;  // GuiChannelOldText: the label when it got the focus
    int busy_ = 0;               // a fill or commit is running: focus changes commit nothing
};

}  // namespace q4
