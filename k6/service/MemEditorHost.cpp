/*
 * Runs the memory editor whether or not its window is open. Setters store their value in controls_
 * or focus_ and then ask panel_, if there is one, to show it, so a window can be filled from the
 * stored values. Three grid models cover the FLASH, internal RAM and external RAM images, and
 * callers must paint a range after changing its bytes. MemEditor() builds the host on first use
 * and runs Form_Load() on it; UnloadMemEditor() removes window and host together.
 */
#include "k6/service/MemEditorHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

#include <utility>

#include "k6/link/ComFrames.h"
#include "k6/link/FlashTransfer.h"
#include "k6/link/Images.h"
#include "k6/link/LinkState.h"
#include "k6/link/Profile.h"
#include "k6/link/WriteRules.h"
#include "k6/service/FlashChanges.h"
#include "k6/service/HexGridModel.h"
#include "k6/service/HexGridText.h"
#include "k6/service/MemEditorData.h"
#include "k6/state/ProgramState.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

constexpr int kPortMin = 1;
constexpr int kPortMax = 16;

// The memory editor and its window, as one part of the program state: a reset takes the window
// first, then the editor whose grids it shows.
struct MemEditorParts {
    std::unique_ptr<MemEditorHost> host;
    // Not an owning pointer: it turns null when the window is destroyed elsewhere, so reset()
    // can't delete it twice.
    QPointer<QObject> window;
    void reset() {
        // The slot is emptied before the delete, so code run by the window's destructor already
        // finds no window there.
        delete std::exchange(window, nullptr).data();
        host.reset();
    }
};

MemEditorParts& parts() {
    return State().part<MemEditorParts>();
}

// Index of a grid in the per-grid arrays. Unknown numbers share slot 0 with FLASH, so callers that
// must tell them apart ask isGrid() first.
std::size_t gridSlot(int grid) {
    switch (grid) {
        case kGridInRam:
            return 1;
        case kGridExtRam:
            return 2;
        default:
            return 0;
    }
}

bool isGrid(int grid) {
    return grid == kGridFlash || grid == kGridInRam || grid == kGridExtRam;
}

// Guards the page arrays; a negative page is refused before it is cast to an unsigned index.
bool isPage(int page) {
    return page >= 0 && page < static_cast<int>(MemEditorControls::kPageCount);
}

}  // namespace

// A baud entry is a position in this list, so the order is part of its meaning: entry 6 is 9600,
// and a rate inserted before it would shift it.
const QStringList& MemEditorHost::baudRates() {
    static const QStringList rates = {
        QStringLiteral("110"),    QStringLiteral("300"),   QStringLiteral("600"),   QStringLiteral("1200"),
        QStringLiteral("2400"),   QStringLiteral("4800"),  QStringLiteral("9600"),  QStringLiteral("14400"),
        QStringLiteral("19200"),  QStringLiteral("28800"), QStringLiteral("38400"), QStringLiteral("56000"),
        QStringLiteral("128000"), QStringLiteral("256000")};
    return rates;
}

const QString& MemEditorHost::settingsTail() {
    static const QString tail = QStringLiteral(",n,8,2");
    return tail;
}

MemEditorHost::MemEditorHost() : comCommun_(std::make_unique<MSComm>()) {
    // The models take their edit ranges from default limits and keep them. Form_Load() puts the
    // same defaults into EditorLimits(), but a later change there doesn't reach the models.
    const MemEditorLimits bounds;
    flashModel_ = new HexGridModel(FlashView(), 0, static_cast<std::size_t>(bounds.FlashEndAddr), this);
    inRamModel_ = new HexGridModel(InRamView(), static_cast<std::size_t>(bounds.InRamFirstAddr),
                                   static_cast<std::size_t>(bounds.InRamLastAddr), this);
    extRamModel_ = new HexGridModel(ExtRamView(), 0, static_cast<std::size_t>(bounds.ExtRamLastAddr), this);
    // A FLASH edit may touch bytes the alignment controls show.
    connect(flashModel_, &HexGridModel::edited, this, [] { RunShowAdjData(); });
}

MemEditorHost::~MemEditorHost() = default;

void MemEditorHost::Form_Load() {
    // Must precede the profile reads below, which use this path; a path set earlier is kept.
    if (SettingsFilePath().isEmpty())
        SettingsFilePath() =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tovrand.def"));
    InitSoftFaceTexts();  // mends a language outside 1-3 first

    LinkState& L = Link();
    L.TmEnabled = ReadProfileNumber(QStringLiteral("Config"), QStringLiteral("Tm"), QStringLiteral("0"), 8,
                                    SettingsFilePath()) == 1;
    const qint32 port = ReadProfileNumber(QStringLiteral("Config"), QStringLiteral("COM"),
                                          QStringLiteral("1"), 8, SettingsFilePath());
    // A port outside 1 to 16, such as 0 or 17, becomes 1. This is settled before the probe, which
    // works on CurrentPort.
    L.CurrentPort = (port < kPortMin || port > kPortMax) ? kPortMin : port;
    if (EditorLoadServices* services = InstalledEditorLoadServices()) services->probeConfiguredPort();

    // Set after the probe, so it replaces whatever value the probe left.
    L.ComOpenFailed = kTrue;
    selectBaudEntry(kBaudEntry9600);

    EditorLimits() = MemEditorLimits{};
    controls_.addrNote.clear();
    if (panel_) panel_->showAddrNote();

    BuildPageScrTables();
    InitComCode();
    if (EditorLoadServices* services = InstalledEditorLoadServices()) services->initSoftVersionTable();
}

// LinkHost

void MemEditorHost::selectBaudEntry(int index) {
    // The index is stored even when it lies outside the list, but the port settings change only
    // for a listed rate: entry 6 gives "9600,n,8,2".
    controls_.baudEntry = index;
    if (index >= 0 && index < baudRates().size())
        comCommun_->setSettings(baudRates()[index] + settingsTail());
    if (panel_) panel_->showBaudEntry();
}

void MemEditorHost::setBpsText(const QString& text) {
    controls_.bpsText = text;
    if (panel_) panel_->showBpsText();
}

void MemEditorHost::setComStatusText(const QString& text) {
    controls_.comStatusText = text;
    if (panel_) panel_->showComStatusText();
}

void MemEditorHost::setStopComTicked(bool ticked) {
    controls_.stopComTicked = ticked;
    if (panel_) panel_->showStopCom();
}

void MemEditorHost::setStopComVisible(bool visible) {
    controls_.stopComVisible = visible;
    if (panel_) panel_->showStopCom();
}

bool MemEditorHost::pageTicked(int page) const {
    // An unknown page counts as not ticked; the test on the left keeps it from indexing the array.
    return isPage(page) && controls_.pageTicked[static_cast<std::size_t>(page)];
}

void MemEditorHost::setPageTicked(int page, bool ticked) {
    if (!isPage(page)) return;
    controls_.pageTicked[static_cast<std::size_t>(page)] = ticked;
    if (panel_) panel_->showPage(page);
}

void MemEditorHost::setPageEnabled(int page, bool enabled) {
    if (!isPage(page)) return;
    controls_.pageEnabled[static_cast<std::size_t>(page)] = enabled;
    if (panel_) panel_->showPage(page);
}

void MemEditorHost::setPageColor(int page, const QColor& color) {
    if (!isPage(page)) return;
    controls_.pageColour[static_cast<std::size_t>(page)] = color;
    if (panel_) panel_->showPage(page);
}

void MemEditorHost::setButtonEnabled(LinkButton button, bool enabled) {
    controls_.buttonEnabled[static_cast<std::size_t>(button)] = enabled;
    if (panel_) panel_->showButtonEnabled(button);
}

int MemEditorHost::ramListIndex(RamList list) const {
    return controls_.ramList[static_cast<std::size_t>(list)];
}

void MemEditorHost::countWriteRight() {
    controls_.writeRightCount = NextWriteCount(controls_.writeRightCount);
    if (panel_) panel_->showWriteRightCount();
}

// Only the window runs the auto-write timer; without it there is nothing to re-arm.
void MemEditorHost::rearmAutoWrite() {
    if (panel_) panel_->rearmAutoWrite();
}

// Never answers Reset. MarkGridCells() does nothing for Plain, so this result can be handed to it
// directly and colours cells only if the grid's colour option is on.
GridMark MemEditorHost::gridColorMode(int grid) const {
    if (!isGrid(grid)) return GridMark::Plain;
    return controls_.gridColour[gridSlot(grid)] ? GridMark::Colour : GridMark::Plain;
}

// Grids

HexGridModel& MemEditorHost::gridModel(int grid) const {
    switch (grid) {
        case kGridInRam:
            return *inRamModel_;
        case kGridExtRam:
            return *extRamModel_;
        default:
            return *flashModel_;
    }
}

const GridFocus& MemEditorHost::gridFocus(int grid) const {
    return focus_[gridSlot(grid)];
}

void MemEditorHost::setCurrent(int grid, std::size_t address, std::optional<std::size_t> inView) {
    GridFocus& f = focus_[gridSlot(grid)];
    f.current = address;
    // Without inView the remembered view position stays, and the flag passed to the panel tells it
    // that only the current cell moved.
    if (inView) f.inView = inView;
    if (panel_) panel_->showGridFocus(grid, inView.has_value());
}

void MemEditorHost::MarkGridCells(GridMark mode, int grid, int first, int count) {
    if (!isGrid(grid)) return;
    HexGridModel& model = gridModel(grid);
    if (mode == GridMark::Reset) {
        // Clears the whole grid; first and count play no part in this mode.
        model.resetColours();
    } else if (mode == GridMark::Colour) {
        // The returned address is the last one really coloured after clipping, and with none the
        // focus stays put. The view goes to the start of its row: 0x2B / 16 * 16 is 0x20.
        if (const auto last = model.colourByColumnGroup(first, count))
            setCurrent(grid, *last, *last / HexGridModel::kColumns * HexGridModel::kColumns);
    }
}

// Copies image bytes into cells and leaves their colours alone; marking is a separate call to
// MarkGridCells().
void MemEditorHost::ShowFlashBytes(int first, int last) {
    flashModel_->paint(first, last);
}

void MemEditorHost::showFlashGridRow(int row) {
    if (row < 0) return;
    GridFocus& f = focus_[gridSlot(kGridFlash)];
    // Row 3 brings address 48 into view. The current cell is not changed.
    f.inView = static_cast<std::size_t>(row) * HexGridModel::kColumns;
    if (panel_) panel_->showGridFocus(kGridFlash, true);
}

void MemEditorHost::ShowInRamBytes(int first, int last) {
    inRamModel_->paint(first, last);
}

void MemEditorHost::ShowExtRamBytes(int first, int last) {
    extRamModel_->paint(first, last);
}

// An edit is taken back cell by cell when it is made, so there are no grid texts to keep.
void MemEditorHost::CacheInRamGridTexts() {}
void MemEditorHost::CacheExtRamGridTexts() {}

void MemEditorHost::ShowFlashChanges() {
    const std::vector<std::size_t> changes = TakeFlashChanges(EditorState().FlashShadow, FlashImage());
    // With nothing changed, the earlier red marks and the focus stay as they were.
    if (changes.empty()) return;
    // Must come before setColour() below, or it would wipe the new marks.
    flashModel_->resetColours();
    for (const auto& [lo, hi] : MergedChangeWindows(changes, kFlashSize - 1))
        flashModel_->paint(static_cast<long>(lo), static_cast<long>(hi));
    // Colouring goes by the exact addresses, so a cell painted only because it lies inside a
    // window stays black.
    flashModel_->setColour(changes, CellColour::Red);
    // Brings the last change into view; CellTipHint() alone would move the current cell without
    // changing the view position.
    setCurrent(kGridFlash, changes.back(), changes.back());
    // CellTipHint() counts rows and columns from 1: address 0x25 is row 3, column 6.
    CellTipHint(kGridFlash, static_cast<int>(changes.back() / HexGridModel::kColumns) + 1,
                static_cast<int>(changes.back() % HexGridModel::kColumns) + 1);
}

void MemEditorHost::CellTipHint(int grid, int row, int col) {
    if (!isGrid(grid) || row < 1 || col < 1) return;
    // Moving the current cell would end an edit the user is typing.
    if (panel_ && panel_->gridEditing(grid)) return;
    HexGridModel& model = gridModel(grid);
    const auto address = model.addressOf(model.index(row - 1, col - 1));
    if (!address) return;
    // Done before the text is tested, so an unpainted cell still becomes the current one, while
    // the previous tip and note remain.
    setCurrent(grid, *address, std::nullopt);
    const QString text = model.text(*address);
    if (text.isEmpty()) return;
    const QString tip = CellTipText(static_cast<long>(*address), text);
    model.setToolTipText(tip);
    controls_.addrNote = tip;
    if (panel_) panel_->showAddrNote();
}

HexCheck MemEditorHost::LoadHexLines(long limit) {
    // The k6:: prefix picks the free function; without it the method would call itself without
    // end.
    const HexCheck check = k6::LoadHexLines(limit);
    // The load itself is over at this point. A refused load changed no image byte, so there is
    // nothing to repaint.
    if (!check.ok() || !softShowGrid()) return check;
    ShowFlashBytes(0, static_cast<int>(limit));
    // The limit is a last address and the parameter a count, hence + 1: 0xFFFF means 65536 cells.
    MarkGridCells(gridColorMode(kGridFlash), kGridFlash, 0, static_cast<int>(limit + 1));
    RunShowAdjData();
    return check;
}

// The program's memory editor

MemEditorHost& MemEditor() {
    MemEditorParts& p = parts();
    if (!p.host) {
        // The host is stored before Form_Load() runs, so a load step that calls MemEditor() gets
        // this host and doesn't build a second one.
        p.host = std::make_unique<MemEditorHost>();
        p.host->Form_Load();
    }
    return *p.host;
}

bool MemEditorLoaded() {
    // Asks without creating, unlike MemEditor().
    return parts().host != nullptr;
}

void UnloadMemEditor() {
    parts().reset();
}

// Returned by reference so that a window can be entered here; UnloadMemEditor() deletes the one it
// finds.
QPointer<QObject>& MemEditorWindowSlot() {
    return parts().window;
}

LinkHost& DefaultLinkHost() {
    // Builds and loads the editor if there is none yet, so the result is always usable;
    // LoadedDefaultLinkHost() gives null in that case.
    return MemEditor();
}

LinkHost* LoadedDefaultLinkHost() {
    return parts().host.get();
}

}  // namespace k6
