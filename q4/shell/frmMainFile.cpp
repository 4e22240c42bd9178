// The File menu of the main window: New, Open, Save and Save As of .dat files.
#include <QAction>

#include "q4/core/AppState.h"
#include "q4/core/RadioImage.h"
#include "q4/core/RadioImageFile.h"
#include "q4/core/StringTable.h"
#include "q4/platform/Dialogs.h"
#include "q4/shell/frmMain.h"

namespace q4 {
namespace {

const QString kDataFileFilter = QStringLiteral("Q4 Data Files (*.dat)");
const QString kProgramTitle = QStringLiteral("Q4");
const QString kAlertTitle = QStringLiteral("alert");
const QString kErrorTitle = QStringLiteral("Error");
const QString kUntitledProposal = QStringLiteral("Untitled.dat");
// A name typed without an extension gets this one, so the Open dialog's filter shows the file.
const QString kDataFileSuffix = QStringLiteral("dat");

constexpr int kTextAllDataCleared = 1107;
constexpr int kTextSaveModified = 1110;
constexpr int kTextIncorrectFileType = 1112;

}  // namespace

void frmMain::ConnectFileCommands() {
    connect(mnuFile_New, &QAction::triggered, this, &frmMain::mnuFile_New_Click);
    connect(mnuFile_Open, &QAction::triggered, this, &frmMain::mnuFile_Open_Click);
    connect(mnuFile_Save, &QAction::triggered, this, &frmMain::mnuFile_Save_Click);
    connect(mnuFile_SaveAs, &QAction::triggered, this, &frmMain::mnuFile_SaveAs_Click);
}

// The edit in progress is committed before NewDataFile runs. The result is false when the user
// declines the warning there, so a caller can tell that the old data is still loaded.
bool frmMain::mnuFile_New_Click() {
    CommitPendingEdit();
    return NewDataFile();
}

void frmMain::mnuFile_Open_Click() {
    // Has to come before OpenDataFile, whose first step is to ask whether the image was modified;
    // an edit still pending would otherwise be left out of that answer.
    CommitPendingEdit();
    OpenDataFile();
}

// Returns true only once the data has been written. A cancelled dialog and a failed write both
// give false, and OpenDataFile relies on that to stop before it replaces the image.
bool frmMain::mnuFile_Save_Click() {
    setFocus();
    CommitPendingEdit();
    // kUntitled marks data that has no file yet, so only then is a path asked for; otherwise the
    // known file is written again without a dialog.
    if (DataFileName() != kUntitled) return SaveDataFile(DataFileName());
    const QString path =
        GetSaveFileName(QString(), kUntitledProposal, kDataFileFilter, kDataFileSuffix, this);
    if (path.isEmpty()) return false;
    return SaveDataFile(path);
}

bool frmMain::mnuFile_SaveAs_Click() {
    CommitPendingEdit();
    const QString path = GetSaveFileName(QString(), DataFileName(), kDataFileFilter, kDataFileSuffix, this);
    if (path.isEmpty()) return false;
    return SaveDataFile(path);
}

bool frmMain::NewDataFile() {
    if (MsgBox(Text(kTextAllDataCleared), MsgButtons::OkCancel, MsgIcon::Exclamation, kAlertTitle, this,
               MsgResult::Cancel) != MsgResult::Ok)
        return false;
    LoadDefaultImage();
    // Taken after the image is replaced, as in OpenDataFile, so that the new contents and not the
    // old ones are the state later changes are measured against.
    SaveImageSnapshot();
    ShowManualSetting();  // the grid is only cleared, so nothing else sets the mark from the new image
    if (panes_) panes_->ClearChannelGrid();
    DataFileName() = kUntitled;
    setWindowTitle(BuildCaption());
    DisablePaste();
    return true;
}

void frmMain::OpenDataFile() {
    if (IsImageModified()) {
        switch (MsgBox(Text(kTextSaveModified), MsgButtons::YesNoCancel, MsgIcon::Exclamation, kProgramTitle,
                       this)) {
            case MsgResult::Yes:
                // Opening over work whose save was cancelled or failed would lose it.
                if (!mnuFile_Save_Click()) return;
                break;
            case MsgResult::No:
                break;
            default:
                return;
        }
    }
    const QString path = GetOpenFileName(QString(), QString(), kDataFileFilter, this);
    if (path.isEmpty()) return;

    // The file is read into a local image, so an unreadable or wrongly formatted file leaves the
    // loaded data, its name and the caption as they were.
    ImageBytes image;
    switch (ReadDataFile(path, image)) {
        case DataFileRead::Unreadable:
            return;
        case DataFileRead::BadFormat:
            MsgBox(Text(kTextIncorrectFileType), MsgButtons::Ok, MsgIcon::Critical, kErrorTitle, this);
            return;
        case DataFileRead::Ok:
            break;
    }
    RadioImage() = image;
    LoadBandLimits();
    RefreshChannelGrid();
    SaveImageSnapshot();
    DataFileName() = path;
    setWindowTitle(BuildCaption());
    DisablePaste();
}

// Name, caption and snapshot change only after a successful write. A failed Save As therefore
// keeps the earlier file name, and the data still counts as it did before.
bool frmMain::SaveDataFile(const QString& path) {
    QString error;
    if (!WriteDataFile(path, RadioImage(), &error)) {
        MsgBox(error, MsgButtons::Ok, MsgIcon::Exclamation, kProgramTitle, this);
        return false;
    }
    DataFileName() = path;
    setWindowTitle(BuildCaption());
    SaveImageSnapshot();
    return true;
}

void frmMain::DisablePaste() {
    mnuEdit_Paste->setEnabled(false);
    // The lookup can yield null, so the toolbar action is tested before use, unlike the menu
    // action.
    if (QAction* paste = ToolButton(QStringLiteral("Paste"))) paste->setEnabled(false);
}

}  // namespace q4
