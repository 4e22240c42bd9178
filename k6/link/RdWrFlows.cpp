/*
 * Runs the whole read and write sequences on top of the identification, page-transfer and script
 * functions. Both refuse to start while another transfer runs, identify the radio, tick the pages
 * for the current mode and then move them. A read works under a rollback guard that restores the
 * image unless all pages arrived. A write may first load newer software over the image, then puts
 * the user's own data areas back before sending. Outcomes travel through ComErr, and the flow
 * flags live in program-wide state.
 */
#include "k6/link/RdWrFlows.h"

#include <algorithm>
#include <array>

#include "k6/link/ComDriver.h"
#include "k6/link/ComFrames.h"
#include "k6/link/FlashTransfer.h"
#include "k6/link/Images.h"
#include "k6/link/LinkHost.h"
#include "k6/link/LinkState.h"
#include "k6/link/LinkTexts.h"
#include "k6/link/ReportError.h"
#include "k6/link/SoftUpdate.h"
#include "k6/link/SoftVersionTable.h"
#include "k6/link/modCommun.h"
#include "k6/platform/Dialogs.h"
#include "k6/state/ProgramState.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

constexpr int kHiddenOptionAddr = 0xEC58;  // settings option the settings pages keep hidden
constexpr uint8_t kHiddenOptionValue = 0x0A;
constexpr int kSpareByteAddr = 0xEC99;
constexpr int kFixedRunAddr = 0xE951;  // ten bytes 0x8F, 0x90, ... 0x98
constexpr uint8_t kFixedRunFirst = 0x8F;
constexpr int kFixedRunBytes = 10;

constexpr int kRadioIdSoftCode = 9;  // RadioId byte: the radio's software code
constexpr int kSoftIdBytes = 5;

constexpr int kWriteFailText = 173;

// Image areas of the write flow's save buffers.
struct Area {
    int first, bytes;
};
// A page is 0x400 bytes, so its number times 0x400 gives its start: page 50 starts at 0xC800 and
// page 58 at 0xE800.
constexpr Area kChannelArea{0xC800, 0xE800 - 0xC800};  // pages 50-57
constexpr Area kSettingsArea{0xEC00, 0x0400};          // page 59
constexpr Area kAlignmentArea{0xE800, 0x0400};         // page 58
constexpr Area kPowerArea{0xF800, 0x0400};             // page 62

struct SoftVersionWindowSlot {
    SoftVersionWindow* window = nullptr;
};

// Both images have one size, so an area that fits the one fits the other.
void PutBack(FlashBytes& image, const FlashBytes& saved, Area a) {
    // An area that does not fit the image yields no range, and nothing is copied.
    if (const auto to = ImageView(image).range(a.first, a.bytes))
        std::copy_n(saved.begin() + a.first, a.bytes, to->begin());
}

// Marks a flow as running for its whole length, also when it leaves early.
class FlowRun {
public:
    FlowRun() {
        Flows().flowRunning = true;
        // Cleared at the start, so that after the flow it speaks of this run and not of an earlier
        // one.
        Flows().failureToldOwn = false;
    }
    // Clears the flag unconditionally, so flows must not nest; both callers test TransferBusy
    // before creating a FlowRun.
    ~FlowRun() { Flows().flowRunning = false; }
    FlowRun(const FlowRun&) = delete;
    FlowRun& operator=(const FlowRun&) = delete;
};

// Puts FlashImage back as it was unless the run commits it.
class ImageRollback {
public:
    // Copies the entire image, so changes anywhere in it can be undone.
    ImageRollback() : saved_(FlashImage()) {}
    ~ImageRollback() {
        if (!committed_) FlashImage() = saved_;
    }
    ImageRollback(const ImageRollback&) = delete;
    ImageRollback& operator=(const ImageRollback&) = delete;
    void commit() { committed_ = true; }

private:
    FlashBytes saved_;
    bool committed_ = false;
};

}  // namespace

FlowState& Flows() {
    return State().part<FlowState>();
}

void ResetFlowState() {
    // This also drops the installed loader, which is a field of FlowState. The software window is
    // held in a slot of its own and stays installed.
    Flows() = FlowState{};
}

bool TransferBusy() {
    return Link().ComRunning == kTrue || Flows().flowRunning;
}

void SetSoftLoader(SoftLoader* loader) {
    Flows().Loader = loader;
}

SoftLoader* InstalledSoftLoader() {
    return Flows().Loader;
}

void SetSoftVersionWindow(SoftVersionWindow* window) {
    State().part<SoftVersionWindowSlot>().window = window;
}

SoftVersionWindow* InstalledSoftVersionWindow() {
    return State().part<SoftVersionWindowSlot>().window;
}

void SelectFlowPages(bool userMode, bool withSoftware) {
    LinkHost& host = TheLinkHost();
    // Earlier ticks are cleared first, since any page left ticked would join the set. The factory
    // set differs from the user set by pages 58 and 62, the alignment and power areas.
    for (int p = 0; p < kPageCount; ++p) host.setPageTicked(p, false);
    if (userMode)
        for (int p : kUserPageSet) host.setPageTicked(p, true);
    else
        for (int p : kFactoryPageSet) host.setPageTicked(p, true);
    if (withSoftware)
        for (int p = kSoftPageFirst; p <= kSoftPageLast; ++p) host.setPageTicked(p, true);
}

bool ReadFlow() {
    if (TransferBusy()) return false;
    FlowRun run;
    LinkState& L = Link();
    // Declared after the FlowRun and therefore destroyed before it: the image is restored while
    // the flow still counts as running.
    ImageRollback rollback;

    ComIdentifyRadio();
    if (L.ComErr == kTrue) return false;
    SelectFlowPages(L.UserRdWrMode == kTrue, false);
    ComReadFlash();
    if (L.ComErr != kFalse) return false;
    // Committed before the closing script runs, so its outcome cannot roll back the pages just
    // read.
    rollback.commit();
    SaveFlashSnapshot();

    InitComCode();
    const ComCodeTables& t = ComCode();
    ComProcSeq(t.TxCodeTable[0] + t.RxCodeTable[0] + t.ComSeqTable[kSeqEndSession] + QStringLiteral("EN"));
    // Every page arrived; a lost reply to the closing command does not undo that.
    L.ComErr = kFalse;
    return true;
}

std::optional<bool> DecideSoftUpdate() {
    LinkState& L = Link();
    // The code and the ID text are both taken from the identification reply before ComReadFirmFlag
    // runs, because RxDatBuf stands for the last run only.
    const int code = L.RxDatBuf[kRadioIdSoftCode];
    if (!IsSoftCode(code)) return std::nullopt;
    const QString newest = SoftIdTable(code, NewestSoftRow(code));
    QString radio = RadioSoftIdText(std::span<const uint8_t>(L.RxDatBuf).first(kSoftIdBytes), false);

    ComReadFirmFlag();
    if (L.ComErr == kTrue) return std::nullopt;
    // With the flag set, the ID from the reply is ignored and the radio is compared as one that
    // has no software ID.
    if (L.FirmFlag == kTrue) radio = kNoSoftIdText;

    bool update = SoftUpdateNeeded(radio, newest);
    SoftVersionWindow* window = InstalledSoftVersionWindow();
    // The ticked box can only turn an update on; unticked, it leaves the result of the version
    // comparison as it is.
    if (window && window->wrSelectSoftVer()) update = true;
    if (update) {
        QString why, message;
        SoftLoader* loader = Flows().Loader;
        if (!loader) why = QStringLiteral("no radio software to load");
        // The null test comes first, so a missing loader takes the same failure path as a failed
        // load, with the reason set just above.
        if (!loader || !loader->loadNewestSoftForWrite(code, &why, &message)) {
            ReportError(QStringLiteral("modCommun->LoadSoft: ") + why);
            if (!message.isEmpty()) {
                MsgBox(message, MsgButtons::Ok, MsgIcon::Exclamation, SoftFaceText(kTextNotice));
                // Set only when a message box was really shown; a failure without a message goes
                // to the error report alone.
                Flows().failureToldOwn = true;
            }
            return std::nullopt;
        }
        // Shown once loaded, so the window never names a version the image does not hold.
        if (window) window->showNewestVersion(code);
    }
    return update;
}

bool WriteFlow() {
    if (TransferBusy()) return false;
    FlowRun run;
    LinkState& L = Link();
    FlashBytes& image = FlashImage();

    std::array<uint8_t, kBandLimitsBytes> limits{};
    FlashView().read(kBandLimitsAddr, limits);
    // Done before the radio is identified, so the copy stays in the image even when no radio
    // answers.
    FlashView().write(kBandLimitsCopyAddr, limits);
    ComIdentifyRadio();
    if (L.ComErr == kTrue) return false;

    // Taken after the band limits were copied, so restoring from it keeps the fresh copy.
    const FlashBytes saved = image;
    bool update = false;
    // With updating switched off no software is loaded, and update stays false, so the software
    // pages are not ticked.
    if (Flows().AutoUpdateSoft == kTrue) {
        const std::optional<bool> decided = DecideSoftUpdate();
        if (!decided) {
            image = saved;  // a software load that began is undone; nothing is written
            L.ComErr = kTrue;
            ShowComStatus(SoftFaceText(kWriteFailText));
            return false;
        }
        update = *decided;
    }

    // A software load replaces data pages too, so channels and settings are brought back from the
    // saved image. Without a load, these copies write back the same bytes.
    PutBack(image, saved, kChannelArea);
    PutBack(image, saved, kSettingsArea);
    // This byte lies inside the alignment area, so it must be read before that area is put back;
    // afterwards it would be the old image's value. A loaded 0x21 restores the old alignment and
    // power data, while 0x20 leaves the loaded data in place.
    if (ImageView(image).u8(kBatteryThresholdAddr) >= kAlignmentKeptFrom) {
        PutBack(image, saved, kAlignmentArea);
        PutBack(image, saved, kPowerArea);
    }

    SelectFlowPages(L.UserRdWrMode == kTrue, update);
    ComWriteFlash();
    if (L.ComErr != kFalse) return false;
    // Reached only when the page write succeeded, so the snapshot is not renewed after a failed
    // one.
    SaveFlashSnapshot();
    return true;
}

void ForceUserWriteBytes(ImageView image) {
    image.setU8(kHiddenOptionAddr, kHiddenOptionValue);
    image.setU8(kSpareByteAddr, 0xFF);
    // The run goes from 0x8F at 0xE951 to 0x98 at 0xE95A, ending below the band limits copy at
    // 0xE960.
    for (int i = 0; i < kFixedRunBytes; ++i)
        image.setU8(kFixedRunAddr + i, static_cast<uint8_t>(kFixedRunFirst + i));
}

void SetExitTryCom(bool ticked) {
    Link().ExitTryCom = ticked ? kTrue : kFalse;
}

void SetHighBaud(bool ticked) {
    Link().BaudIndex = static_cast<qint16>(ticked ? kBaudEntry19200 : kBaudEntry9600);
    // The index is stored first and then selected in the window's baud list, so both name the same
    // entry.
    TheLinkHost().selectBaudEntry(Link().BaudIndex);
}

}  // namespace k6
