#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <QtGlobal>

#include "k6/link/ImageView.h"

namespace k6 {

// The read and write flows: identify the radio, choose the FLASH pages, move them, and for a
// write decide whether the radio's firmware is updated. The progress window runs them for the
// user (Link().UserRdWrMode -1); the alignment window's Read and Write buttons and its
// auto-write timer run them in factory mode.

// Page sets.
constexpr std::array<int, 9> kUserPageSet{50, 51, 52, 53, 54, 55, 56, 57, 59};
constexpr std::array<int, 11> kFactoryPageSet{50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 62};

// Image places the write flow keeps or forces.
constexpr int kBandLimitsAddr = 0xE700;      // 16 bytes of band limits ...
constexpr int kBandLimitsCopyAddr = 0xE960;  // ... copied here before every write
constexpr int kBandLimitsBytes = 16;
constexpr int kBatteryThresholdAddr = 0xE907;  // first battery threshold of the alignment data
constexpr uint8_t kAlignmentKeptFrom = 0x21;   // a loaded software with this or more keeps the old alignment

// Program-wide state of the flows and of the progress window that runs them.
class SoftLoader;

struct FlowState {
    qint16 ComBusy = 0;            // the progress window runs a transfer
    qint16 AutoUpdateSoft = 0;     // the write may update the radio's firmware ([Soft] Update)
    bool flowRunning = false;      // a read or write flow is under way
    bool failureToldOwn = false;   // the last flow's failure had its own message box
    SoftLoader* Loader = nullptr;  // see SetSoftLoader
};
FlowState& Flows();
void ResetFlowState();

// True while any transfer runs: a flow between its scripts, or a script holding the port.
// Whatever would start a second one (a button, an auto-write tick) starts nothing then.
bool TransferBusy();

// What the write flow needs of the radio-software window, when it is open: whether its "write
// the selected version" box is ticked, and showing a software code with its newest version
// once the flow has loaded it (the flow loads it itself, afresh, whatever the window showed). Without a
// window the box counts as unticked and nothing is shown.
class SoftVersionWindow {
public:
    virtual ~SoftVersionWindow() = default;
    virtual bool wrSelectSoftVer() const = 0;
    virtual void showNewestVersion(int code) = 0;
};
// Installed by the window while it exists (not owned); nullptr removes it.
void SetSoftVersionWindow(SoftVersionWindow* window);
// The installed window, or nullptr.
SoftVersionWindow* InstalledSoftVersionWindow();

// The radio-software side the write flow loads an update from; it lives above the link, which
// reaches it only through this. Without one installed an update cannot be loaded and the write
// fails before sending anything.
class SoftLoader {
public:
    virtual ~SoftLoader() = default;
    // Stages the code's newest version over FlashImage; false, the image unchanged, on failure,
    // with the reason for the error log in *why. A refusal the user must hear of also sets
    // *message, in the interface's language; the write flow shows it.
    virtual bool loadNewestSoftForWrite(int code, QString* why, QString* message) = 0;
    // Before any page write: the user's message when software pages about to go out hold
    // software the radio must not get (a stand-in the settings do not allow); empty to go on.
    virtual QString refuseSoftPages(const std::vector<int>& pages) = 0;
};
// Installs the loader (not owned); nullptr removes it.
void SetSoftLoader(SoftLoader* loader);
// The installed loader, or nullptr.
SoftLoader* InstalledSoftLoader();

// Unticks every page box and ticks the set of the running mode (and the software pages).
void SelectFlowPages(bool userMode, bool withSoftware);

// Reads the mode's page set into FlashImage. The image changes only when every page arrived;
// after any failure it is as before. Returns the outcome (also in Link().ComErr).
bool ReadFlow();
// Writes the mode's page set, and the software pages when an update is decided. A run that
// ends without writing (no radio, a software code without tables, no software to load)
// fails. Returns the outcome (also in Link().ComErr).
bool WriteFlow();

// Bytes the progress window forces into the image before every user write: a hidden settings
// option, a spare byte and ten fixed bytes of the alignment area.
void ForceUserWriteBytes(ImageView image);

// The firmware-update decision for the identified radio (RxDatBuf holds RadioId): whether the
// software pages go with the write, or nullopt when the write must stop (software code
// outside 100-125, flag read failed, software cannot be loaded or its ID disagrees with its
// table). An update loads the newest version into FlashImage, data pages included.
std::optional<bool> DecideSoftUpdate();

// The alignment window's boxes "退出尝试" and "高速".
void SetExitTryCom(bool ticked);
void SetHighBaud(bool ticked);

}  // namespace k6
