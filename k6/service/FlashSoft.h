#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "k6/link/RdWrFlows.h"

namespace k6 {

// The rules of the radio-software window and the write flow's software load.

constexpr int kModelListCount = 126;  // software codes 0-125, entry i for code i

// The settings section of the software choices, and how many characters a read of one may take.
inline const QString kSoftSection = QStringLiteral("Soft");
constexpr int kProfileBuffer = 255;

// The model list: "i--未分配" below 100, the registered model name (or nothing) from 100.
QStringList SoftModelListTexts();

// [Soft] ModelSelect, the model list entry the software window opens on (0 when absent).
int StoredModelSelect();
// Stores a code there when the model list names it (100 or more, with a model name); any other
// code leaves the setting as it is.
void StoreModelSelect(int code);

// The version names of a code, oldest first, up to the first empty row.
QStringList SoftVersionNames(int code);

// What a load shows and why it failed.
struct SoftLoadResult {
    bool ok = false;
    QString why;                     // failure: the reason for the user
    std::optional<QString> special;  // the software ID line's first ten data digits, if any
};

// Loads a version as the software window shows it: HexLines gets its lines and FlashImage its
// software area (0x0000 up to the software end; the fill byte where no record lies). The data
// pages keep what they hold: only a write applies the version's defaults there. On failure
// FlashImage is unchanged.
SoftLoadResult LoadSoftCodeArea(int code, int version);

// The window's software ID box searches a version's lines 0..this for the ID record.
constexpr int kSpecialSearchLastLine = 3500;

// What the software ID box shows for a version (as a load of it would), without loading it;
// nullopt when the version cannot be read or has no ID record within the searched lines.
std::optional<QString> SoftSpecialText(int code, int version);

// Compares the boot areas (0x0000-0x17FF) of the listed versions of a code, neighbour by
// neighbour, on scratch images; FlashImage is not touched. The caption the window shows, or
// nullopt with the reason when a version cannot be loaded.
std::optional<QString> BootAreaCheck(int code, const QStringList& versionNames, QString* why);

// The write flow's software load: the newest version of the code (as the tables now stand)
// staged afresh over FlashImage, data pages included, and its software ID checked against the
// version table before anything is sent; once loaded, the code is stored as the software window's
// model, whether or not the window is open. False, FlashImage and the settings unchanged, when it
// cannot be loaded or its ID disagrees, or when it is a stand-in the settings do not allow (then
// *message says so to the user).
bool LoadNewestSoftForWrite(int code, QString* why, QString* message);

// The write flow's loader over the carried software (installed by InstallLinkServices).
SoftLoader& CarriedSoftLoader();

}  // namespace k6
