#pragma once

#include <QMainWindow>
#include <QSerialPort>
#include <QString>

#include <array>
#include <cstdint>
#include <map>

#include "q4/core/AppState.h"
#include "q4/platform/SerialPort.h"

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QRadioButton;
class QSplitter;
class QToolBar;

namespace q4 {

// What the main window asks of the editor that fills its panes (the channel editor). The
// program's wiring hands one to SetPanes; without one the window runs alone, as its own tests do.
class MainWindowPanes {
public:
    virtual ~MainWindowPanes() = default;
    // Applies a value typed into an open in-place editor; run first by every command.
    virtual void CommitPendingEdit() = 0;
    // Start-up: in-place editors, grid geometry, column state (run before the port probe).
    virtual void SetupChannelGrid() = 0;
    // Start-up: the lists of the single-channel panel.
    virtual void SetupChannelPanel() = 0;
    // Re-texts the editor's own controls (buttons, panel, editors, grid header) in the current
    // language.
    virtual void ApplyLanguage() = 0;
    // Rebuilds the grid from RadioImage.
    virtual void RefreshChannelGrid() = 0;
    // File > New, after the default image is built: empties the grid's cells (headers and channel
    // labels stay), makes channel 1, column 1 current and refills the single-channel panel when it
    // is shown. The grid is not refreshed from the image.
    virtual void ClearChannelGrid() = 0;
    // The Click step of a model button: ModelCode has its new value.
    virtual void ModelChanged() = 0;
    // A model button released by the user after its Click; previousModel is ModelCode before.
    virtual void ModelButtonReleased(uint8_t previousModel) = 0;
};

// The main window: menus, toolbar, status bar and the panes the channel editor lives in.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The editor in the panes; null until the wiring sets it. The window does not own it.
    void SetPanes(MainWindowPanes* panes) { panes_ = panes; }

    // A channel is on the clipboard (Edit > Paste is enabled only then).
    bool ChannelCopied = false;

    // The start-up sequence. Set the panes and connect the signals first. Returns false when a step failed
    // (reported).
    bool Load();

    void CommitPendingEdit();
    void RefreshChannelGrid();
    void ApplyLanguage();
    // Probes port number n (1-4): opens it, sends "ATI1\r", waits 200 ms, closes it. A sweep over
    // the ports passes one list, so the system's ports are listed once.
    bool CheckPort(int n, const PortList& ports = PortList());

    // Menu commands of this window.
    void mnuSet_COM_Click(int n);  // n 1-4
    void mnuSet_LanE_Click();
    void mnuSet_LanC_Click();
    void mnuHelp_About_Click();
    // F1: opens the help file named at start-up, or says that it is missing.
    void ShowContextHelp();
    // Program menu: the settings windows and, behind its login, the tuning window.
    void mnuProgram_OPSign_Click();
    void mnuProgram_ANI_Click();
    void mnuProgram_EmbMsg_Click();
    void mnuProgram_Advanced_Click();
    // Settings > Manual: flips the mark, and bit 4 of image byte 0x0831 with it.
    void mnuSet_Manual_Click();
    // The Manual item's check mark alone, for a window that has stored the setting itself.
    void SetManualMark(bool checked);
    // Sets the Manual mark from bit 4 of image byte 0x0831, after the image was replaced.
    void ShowManualSetting();
    // Click of OptModel(i), i 0-2: ModelCode := '0' + i, then the panes' ModelChanged. Selecting a
    // button from the program runs it too.
    void OptModel_Click(int i);
    // View > Buttons and View > Status Window hide and restore the button and status panes.
    void mnuView_Buttons_Click();
    void mnuView_Status_Click();
    // Mouse-down on the status bar: Ctrl+left runs Program > Advanced; Shift+Ctrl+right switches
    // DebugMode. Other buttons and keys do nothing.
    void staDateTime_MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    // Mouse-up on the toolbar: commits a pending edit; Shift+Ctrl+Alt+right toggles the
    // memory-map window.
    void tlbActions_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift);
    // The Edit menu with its items and toolbar positions 5-12 (Copy ... Delete); on enabling,
    // Paste only when a channel has been copied.
    void SetEditCommandsEnabled(bool enabled);
    // Edit > Paste and the toolbar's "Paste" (Copy runs it).
    void EnablePaste();
    // Pane sizes in pixels: the button pane's width and the grid pane's height.
    int ButtonPaneWidth() const;
    int GridPaneHeight() const;

    // File menu (frmMainFile.cpp). New is public: the toolbar and the tuning window run it.
    // True when the user agreed and a new image was built.
    bool mnuFile_New_Click();
    void mnuFile_Open_Click();
    // Save and Save As return true only when the image was written.
    bool mnuFile_Save_Click();
    bool mnuFile_SaveAs_Click();
    // Asks (Cancel the default), then a new untitled image.
    bool NewDataFile();
    // Offers to save a modified image, asks for a file, loads it.
    void OpenDataFile();
    // Writes RadioImage to path; the file name, caption and snapshot change only on success.
    bool SaveDataFile(const QString& path);

    // The channel grid, placed into the grid pane by the channel editor; it takes the focus
    // when the window opens.
    void SetChannelGrid(QWidget* grid);
    QWidget* ChannelGrid() const { return channelGrid_; }

    // Status bar panel "ComStatus", for the transfer's state texts.
    void SetComStatus(const QString& text);
    // The status bar's port panel: the chosen port and its device, from this listing.
    void ShowChosenPort(const PortList& ports);
    QString ComStatus() const;

    // Menus and items, named as the program's forms name them.
    QMenu* mnuFile;
    QAction* mnuFile_New;
    QAction* mnuFile_Open;
    QAction* mnuFile_Save;
    QAction* mnuFile_SaveAs;
    QAction* mnuFile_Exit;
    QMenu* mnuModel;
    QAction* mnuModel_Info;
    QMenu* mnuEdit;
    QAction* mnuEdit_Copy;
    QAction* mnuEdit_Paste;
    QAction* mnuEdit_Clear;
    QAction* mnuEdit_Delete;
    QAction* mnuEdit_Insert;
    QMenu* mnuProgram;
    QAction* mnuProgram_OptFeatures;
    QAction* mnuProgram_OPSign;
    QAction* mnuProgram_KeyAssign;
    QAction* mnuProgram_Debug;
    QAction* mnuProgram_Advanced;
    QAction* mnuProgram_Deviation;
    QAction* mnuProgram_ANI;
    QAction* mnuProgram_EmbMsg;
    QMenu* mnuTransfer;
    QAction* mnuTransfer_Read;
    QAction* mnuTransfer_Write;
    QMenu* mnuSet;
    QAction* mnuSet_GUI;
    QAction* mnuSet_SingleClick;
    QAction* mnuSet_Manual;
    QMenu* mnuSet_COM;
    std::array<QAction*, 4> mnuSet_COMx;  // mnuSet_COM1 ... mnuSet_COM4
    QMenu* mnuSet_Lan;
    QAction* mnuSet_LanE;
    QAction* mnuSet_LanC;
    QMenu* mnuView;
    QAction* mnuView_Buttons;
    QAction* mnuView_Status;
    QAction* mnuView_Columns;
    QMenu* mnuHelp;
    QAction* mnuHelp_About;

    // Toolbar: buttons by key ("New", "Open", ..., "About"); ToolButton(key) is null for an
    // unknown key.
    QToolBar* tlbActions;
    QAction* ToolButton(const QString& key) const;
    QLabel* LblModel;
    std::array<QRadioButton*, 3> OptModel;

    // Panes: buttons on the left, the grid pane, the status log below it, the panel.
    QWidget* Picture1;
    QSplitter* ImgSplitVertical;    // between the button pane and the grid pane
    QSplitter* ImgSplitHorizontal;  // between the grid pane and the status pane
    QWidget* PicButtons;
    QWidget* picMain;
    QWidget* PicStatus;
    QPlainTextEdit* TxtStatus;
    QWidget* PicGUI;

    QLabel* staDate;
    QLabel* staTime;
    QLabel* staComStatus;
    QLabel* staPort;  // the chosen port and the device it stands for

signals:
    // The windows other subsystems show from this window's menus and gestures. This is where a
    // subsystem plugs in: the program's wiring (main.cpp and the Install... function of the
    // subsystem) connects each signal to a slot that shows the window modally with this window as
    // owner. A pending edit is committed before each is emitted; an unconnected one does nothing.
    // Program > Optional Features.
    void optionalFeaturesRequested();
    // Program > the FM presets item.
    void fmPresetsRequested();
    // Program > Embedded Message.
    void embeddedMessageRequested();
    // Shift+Ctrl+Alt right release on the toolbar: shows the memory-map window, or closes it.
    void memoryMapToggleRequested();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildToolbar();
    void BuildPanes();
    void BuildStatusBar();
    void InitLayout();
    // Asks to save a modified image; true when the window may close.
    bool QueryClose();
    void ConnectFileCommands();
    void DisablePaste();
    void ConnectCommands();
    // The single-channel panel covers the button and grid panes down to the grid pane's edge.
    void PlacePicGUI();

    std::map<QString, QAction*> toolButtons_;
    QWidget* channelGrid_ = nullptr;
    MainWindowPanes* panes_ = nullptr;
    // Listed while the window is built, for the start-up's port probe.
    PortList probePorts_;
    QSerialPort MSComm1;
};

// The program's main window while one exists (the last constructed), else null.
frmMain* MainWindow();

}  // namespace q4
