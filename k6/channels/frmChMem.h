#pragma once

#include <QColor>
#include <QWidget>

#include <array>

class QLineEdit;
class QTabWidget;

namespace k6 {

class ChGrid;

// The channel window: the one document window of the main frame. A tab strip holds the channel
// page (the band boxes and the channel grid) and the four settings pages; every control of a
// page sits in that page's frame fraSysSet(i), which the interface lock disables as a whole.
class frmChMem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageCount = 5;
    static constexpr int kBandBoxes = 4;

    explicit frmChMem(QWidget* parent = nullptr);
    ~frmChMem() override;

    // The channel page's set-up: caption, tone list, grid definition, empty channels, the
    // grid's colours as the lock restores them.
    void InitChMem();
    // Commits a pending tone edit of the grid, which also packs every channel row into the image.
    void cboGridChCtdcs_LostFocus();
    // The lock's look: selection colour equal to the back colour and every page frame disabled.
    void ShowLocked(bool locked);

    QTabWidget* sstabSetMode = nullptr;
    std::array<QWidget*, kPageCount> fraSysSet{};
    std::array<QLineEdit*, kBandBoxes> txtFreBand{};
    ChGrid* vsfgGridCh = nullptr;
    QColor ChGridBackColor;
    QColor ChGridSelColor;

protected:
    // The window closes only once the exit is confirmed.
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace k6
