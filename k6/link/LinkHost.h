#pragma once

#include <QColor>
#include <QString>

namespace k6 {

class MSComm;

// Buttons of the memory-editor window that the transfers disable while they run.
enum class LinkButton { WriteFlash, ReadFlash, WrInRam, RdInRam, WrExtRam, RdExtRam };

// The eight RAM range lists of the memory-editor window.
enum class RamList {
    WrInRamFir,
    WrInRamLast,
    RdInRamFir,
    RdInRamLast,
    WrExtRamFir,
    WrExtRamLast,
    RdExtRamFir,
    RdExtRamLast,
};

// Entries of the baud list cboComBps.
constexpr int kBaudEntry9600 = 6;
constexpr int kBaudEntry19200 = 8;

// Grids of the memory-editor window, as MarkGridCells numbers them.
constexpr int kGridFlash = 1;
constexpr int kGridInRam = 2;
constexpr int kGridExtRam = 3;

// What MarkGridCells does to a grid's cells: leave them (colour box unticked), colour the
// range just transferred, or take every colour back before a transfer.
enum class GridMark { Plain, Colour, Reset };

// What the link uses of the memory editor: the program's one serial control and the controls of
// its window frmMain that every transfer reads and paints, kept whether or not the window is
// built. The memory editor implements it; tests put a plain object in its place.
class LinkHost {
public:
    virtual ~LinkHost() = default;

    virtual MSComm& comCommun() = 0;
    // cboComBps: selects entry `index` and sets the port's settings to its text + ",n,8,2".
    virtual void selectBaudEntry(int index) = 0;
    virtual void setBpsText(const QString& text) = 0;        // lblBpsDat
    virtual void setComStatusText(const QString& text) = 0;  // lblComStatus

    // The hidden "Stop Com" box chkStopCom.
    virtual bool stopComTicked() const = 0;
    virtual void setStopComTicked(bool ticked) = 0;
    virtual void setStopComVisible(bool visible) = 0;

    // The page boxes chkFlashPage 0-63.
    virtual bool pageTicked(int page) const = 0;
    virtual void setPageTicked(int page, bool ticked) = 0;
    virtual void setPageEnabled(int page, bool enabled) = 0;
    virtual void setPageColor(int page, const QColor& color) = 0;

    virtual void setButtonEnabled(LinkButton button, bool enabled) = 0;
    // List position of a RAM range list (-1 while the list is empty).
    virtual int ramListIndex(RamList list) const = 0;

    virtual void countWriteRight() = 0;  // txtWrRightCnt + 1
    // When tmrAutoWr runs: stop it, give it the interval of txtWrInterval and start it again.
    virtual void rearmAutoWrite() = 0;
    virtual bool softShowGrid() const = 0;               // chkSoftShowGrid
    virtual GridMark gridColorMode(int grid) const = 0;  // chkGridFlashColor / InRam / ExtRam

    // Grid services of the memory editor.
    virtual void MarkGridCells(GridMark mode, int grid, int first, int count) = 0;
    virtual void ShowFlashBytes(int first, int last) = 0;
    virtual void showFlashGridRow(int row) = 0;  // brings row, column 1 of vsfgGridFlash into view
    virtual void ShowInRamBytes(int first, int last) = 0;
    virtual void ShowExtRamBytes(int first, int last) = 0;
    virtual void CacheInRamGridTexts() = 0;
    virtual void CacheExtRamGridTexts() = 0;
};

// The memory editor, loaded on first use (defined with it).
LinkHost& DefaultLinkHost();

// The host the link uses: the installed one, else the memory editor.
LinkHost& TheLinkHost();
// The memory editor when it is loaded, else nullptr (defined with it).
LinkHost* LoadedDefaultLinkHost();
// Repaints FLASH bytes first..last in the memory editor's grid after an edit made elsewhere, so
// the grid follows the image, whether or not its window is built; without an installed host or
// a loaded editor there is no grid to repaint, and neither is created for it.
void ShowFlashEdits(int first, int last);
// Installs a host (not owned); nullptr goes back to the memory editor.
void SetLinkHost(LinkHost* host);

// The program's one serial control: an installed replacement, else the host's comCommun.
MSComm& ComCommun();
// Installs a serial control (not owned); nullptr goes back to the host's.
void SetComCommun(MSComm* comm);

}  // namespace k6
