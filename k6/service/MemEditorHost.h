#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

#include "k6/link/LinkHost.h"
#include "k6/platform/MSComm.h"
#include "k6/service/IntelHex.h"

namespace k6 {

class HexGridModel;

template <class T, std::size_t N>
constexpr std::array<T, N> FilledArray(T value) {
    std::array<T, N> a{};
    a.fill(value);
    return a;
}

// The values of the memory editor's controls that the link reads and writes, kept whether or
// not the window is built. The window shows them when it is built and writes the user's changes
// back here.
struct MemEditorControls {
    static constexpr std::size_t kPageCount = 64;
    static constexpr std::size_t kButtonCount = 6;   // LinkButton
    static constexpr std::size_t kRamListCount = 8;  // RamList

    int baudEntry = -1;                               // cboComBps
    QString bpsText = QStringLiteral("19200,n,8,2");  // lblBpsDat
    QString comStatusText;                            // lblComStatus
    bool stopComTicked = false;                       // chkStopCom
    bool stopComVisible = false;
    std::array<bool, kPageCount> pageTicked{};  // chkFlashPage
    std::array<bool, kPageCount> pageEnabled = FilledArray<bool, kPageCount>(true);
    std::array<QColor, kPageCount> pageColour{};  // invalid: the box's own background
    std::array<bool, kButtonCount> buttonEnabled = FilledArray<bool, kButtonCount>(true);
    QString writeRightCount = QStringLiteral("0");  // txtWrRightCnt
    bool softShowGrid = false;                      // chkSoftShowGrid
    std::array<bool, 3> gridColour{};               // chkGridFlashColor, InRam, ExtRam
    // The eight RAM range lists, empty (-1) until the window fills them.
    std::array<int, kRamListCount> ramList = FilledArray<int, kRamListCount>(-1);
    QString addrNote;  // txtAddrNote
};

// Where a grid's current cell stands and which cell was last brought into view, so a window
// built later shows the grid as the transfers left it.
struct GridFocus {
    std::optional<std::size_t> current;
    std::optional<std::size_t> inView;
};

// The memory-editor window as the host sees it: it shows a control's new value.
class MemEditorPanel {
public:
    virtual ~MemEditorPanel() = default;
    virtual void showBaudEntry() = 0;
    virtual void showBpsText() = 0;
    virtual void showComStatusText() = 0;
    virtual void showStopCom() = 0;
    virtual void showPage(int page) = 0;
    virtual void showButtonEnabled(LinkButton button) = 0;
    virtual void showWriteRightCount() = 0;
    // The grid's current cell; with `scroll` also the cell last brought into view.
    virtual void showGridFocus(int grid, bool scroll) = 0;
    virtual void showAddrNote() = 0;
    // When the auto-write timer runs: its interval again from the interval box.
    virtual void rearmAutoWrite() = 0;
    // Whether the user is typing into a cell of the grid.
    virtual bool gridEditing(int grid) const = 0;
};

// The memory editor's start-up duties and everything of it the rest of the program uses, with
// no window: the program's one serial control, the link's controls (MemEditorControls) and the
// three hex grids' contents. Its load step runs at the first use, normally the start-up port
// probe; the window (frmMain) is built only when the user opens the memory editor and then shows
// and edits what this holds.
class MemEditorHost : public QObject, public LinkHost {
    Q_OBJECT
public:
    MemEditorHost();
    ~MemEditorHost() override;

    // Program-wide link set-up; runs once each time the memory editor is loaded.
    void Form_Load();

    MemEditorControls& controls() { return controls_; }
    const MemEditorControls& controls() const { return controls_; }
    HexGridModel& gridModel(int grid) const;
    const GridFocus& gridFocus(int grid) const;

    // The window attaches itself while it exists (not owned); nullptr detaches.
    void setPanel(MemEditorPanel* panel) { panel_ = panel; }
    MemEditorPanel* panel() const { return panel_; }

    // Marks the FLASH bytes changed since the last run: the cells around them repainted, the
    // changed ones red, the last one current with its tip.
    void ShowFlashChanges();
    // The tip of a grid's cell (row and column count the header row and column as 0).
    void CellTipHint(int grid, int row, int col);
    // Loads HexLines into FlashImage up to the limit; with chkSoftShowGrid ticked paints and
    // colours the loaded range and reloads the alignment controls. A refused load changes
    // nothing.
    HexCheck LoadHexLines(long limit);

    // LinkHost
    MSComm& comCommun() override { return *comCommun_; }
    void selectBaudEntry(int index) override;
    void setBpsText(const QString& text) override;
    void setComStatusText(const QString& text) override;
    bool stopComTicked() const override { return controls_.stopComTicked; }
    void setStopComTicked(bool ticked) override;
    void setStopComVisible(bool visible) override;
    bool pageTicked(int page) const override;
    void setPageTicked(int page, bool ticked) override;
    void setPageEnabled(int page, bool enabled) override;
    void setPageColor(int page, const QColor& color) override;
    void setButtonEnabled(LinkButton button, bool enabled) override;
    int ramListIndex(RamList list) const override;
    void countWriteRight() override;
    void rearmAutoWrite() override;
    bool softShowGrid() const override { return controls_.softShowGrid; }
    GridMark gridColorMode(int grid) const override;
    void MarkGridCells(GridMark mode, int grid, int first, int count) override;
    void ShowFlashBytes(int first, int last) override;
    void showFlashGridRow(int row) override;
    void ShowInRamBytes(int first, int last) override;
    void ShowExtRamBytes(int first, int last) override;
    void CacheInRamGridTexts() override;
    void CacheExtRamGridTexts() override;

    // The baud list's rates; the port's settings text is a rate followed by this.
    static const QStringList& baudRates();
    static const QString& settingsTail();

private:
    void setCurrent(int grid, std::size_t address, std::optional<std::size_t> inView);

    std::unique_ptr<MSComm> comCommun_;
    MemEditorControls controls_;
    HexGridModel* flashModel_ = nullptr;
    HexGridModel* inRamModel_ = nullptr;
    HexGridModel* extRamModel_ = nullptr;
    std::array<GridFocus, 3> focus_{};
    MemEditorPanel* panel_ = nullptr;
};

// The memory editor, loaded on first use (and again after its window was closed).
MemEditorHost& MemEditor();
// Whether it is loaded now.
bool MemEditorLoaded();
// Unloads it and its window, so the next use loads it anew; closing the window does this.
void UnloadMemEditor();
// The memory editor's window while it is built (set and cleared by the window).
QPointer<QObject>& MemEditorWindowSlot();

}  // namespace k6
