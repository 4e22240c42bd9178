#pragma once

#include <QString>
#include <QWidget>

#include <array>

#include "q4/channels/ChannelFields.h"
#include "q4/channels/MenuShortcuts.h"

class QAbstractButton;
class QAction;
class QComboBox;
class QLineEdit;
class QTableView;
class QValidator;

namespace q4 {

class ChannelGridModel;

// The channel grid with its three floating in-place editors: the content of the main window's
// grid pane. Row n is channel n; the current cell names CurrentChannel and CurrentColumn.
class ChannelGridPane : public QWidget {
    Q_OBJECT
public:
    explicit ChannelGridPane(QWidget* parent = nullptr);
    ~ChannelGridPane() override;

    ChannelGridModel& model() const { return *model_; }

    // Rebuilds every row from RadioImage (normalising empty channels and missing TX) and makes
    // row 1, column 1 current.
    void RefreshChannelGrid();
    // Header texts and the tone list's no-tone entry in the current language.
    void ApplyLanguage();
    // The header of the label column, shown in the grid's corner.
    QString LabelColumnHeader() const;

    // Commits whichever grid editor is open and gives the grid the focus. Returns false when no
    // editor was open (the single-channel panel's pending edit is its owner's business).
    bool CommitPendingEdit();
    bool IsEditorShown() const;
    // Opens the editor of CurrentColumn over the current cell.
    void ShowCellEditor();
    // The window's menu items: their shortcuts reach the window from an open text editor too.
    void SetMenuShortcuts(const QList<QAction*>& actions) { menuShortcuts_.Set(actions); }

    // Makes a cell current (channel 1-256, column 1-14) and runs the enter-cell step.
    void SetCurrentCell(int n, int column);

    // Frequencies reaching CurrentChannel (the panel's boxes and CH Clear use these too).
    void ApplyRxFrequency(QString& text);
    void ApplyTxFrequency(QString& text);

    // Column widths in twips; 0 hides a column. SavedColumnWidth is the width after start-up.
    int ColumnWidth(int column) const { return columnWidth_[column]; }
    void SetColumnWidth(int column, int twips);
    int SavedColumnWidth(int column) const { return savedColumnWidth_[column]; }

    // Help topics of the grid (set by entering columns 1-6) and of the tone list.
    int GridHelpContextId() const { return gridHelpContextId_; }
    int ToneListHelpContextId() const { return toneHelpContextId_; }

    QTableView* ChannelGrid;
    QLineEdit* txtMemChannel;
    QComboBox* cboQtDqt;
    QComboBox* cboPowerScan;

signals:
    // Commands the grid and its editors pass on (Ctrl+C, Ctrl+V, Ctrl+D; the ">>" cell; a right
    // click on the text editor).
    void copyRequested();
    void pasteRequested();
    void clearRequested();
    void panelRequested();
    void editMenuRequested(const QPoint& globalPos);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EnterCell();
    void PaintCorner();
    void OpeningRule();
    void OnGridClick(bool doubleClick);
    bool GridKeyDown(class QKeyEvent* event);
    bool TextEditorKeyPress(QKeyEvent* event);
    bool ListKeyDown(QComboBox* list, QKeyEvent* event);
    void TypeIntoEditor(QChar c);
    void PlaceEditor(QWidget* editor, double widthFactor, bool cellHeight);
    // The text editor's font is a font match of its own, which a start-up that opens no editor
    // need not pay: the editor gets it when it first opens.
    void GiveTextEditorItsFont();
    void CommitTextEditor();
    void CommitToneList();
    void CommitOptionList();
    void CommitEditor(QWidget* editor);
    void FocusChanged(QWidget* old, QWidget* now);
    // The three floating editors, in the order CommitPendingEdit tests them.
    std::array<QWidget*, 3> Editors() const;
    void HideEditor(QWidget* editor);
    void MoveOnAfterEnter(int startColumn);
    bool EditorLetsThrough(int column, QChar c) const;

    ChannelGridModel* model_;
    std::array<int, kGridColumnCount> columnWidth_{};
    std::array<int, kGridColumnCount> savedColumnWidth_{};
    int gridHelpContextId_ = 0;
    int toneHelpContextId_ = 0;
    // The cell the open editor was opened on.
    int editChannel_ = 1;
    int editColumn_ = 1;
    bool committing_ = false;
    QValidator* frequencyValidator_ = nullptr;
    QValidator* nameValidator_ = nullptr;
    QAbstractButton* cornerButton_ = nullptr;
    MenuShortcuts menuShortcuts_;
};

}  // namespace q4
