#pragma once

#include <QList>
#include <QPointer>

class QWidget;

namespace k6 {

// The program's windows in the order the exit closes them (their names in alphabetical order);
// the main window closes after all of them.
enum class ExitRank {
    frmAboutSoft,
    frmAdjMode,
    frmAdjMore,
    frmChMem,
    frmCommun,
    frmCustomFre,
    frmFlashSoft,
    frmInputCode,
    frmMain,
    frmPartFill,
    frmSetVolume,
    frmShowErr,
    frmSplash,
    frmToolCom,
    frmVitualKey,
};

// Each window joins when it is created, so the exit finds every one that exists without a list
// of names to keep in step; a window leaves by being destroyed.
void JoinExitOrder(QWidget& window, ExitRank rank);

// The windows that joined and still exist, by rank, those of one rank in the order they joined.
QList<QPointer<QWidget>> WindowsInExitOrder();

}  // namespace k6
