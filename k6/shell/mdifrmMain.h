#pragma once

#include <QMainWindow>

#include <array>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;

namespace k6 {

class frmCustomFre;

class frmChMem;
class frmSplash;
class SettingsPages;
class SettingsUplinks;
class PortPanel;

// The frame window: menus, toolbar, status bar and the MDI area holding the channel window. Its
// commands hand over to the file commands, the progress window, the port dialog, the lock, the
// language switch, the about box and the exit.
class mdifrmMain : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kLockCheckMs = 30000;
    static constexpr int kLockBlinkMs = 2000;

    explicit mdifrmMain(QWidget* parent = nullptr);
    ~mdifrmMain() override;

    // ---- Start-up
    // The check mark of the language item of `language` (1..3), the other two cleared.
    void CheckLanguageItem(int language);
    // The timed start-up: port, link, settings, channel window, lock, template, size; closes
    // the start-up window at the end whatever happened.
    void SoftInit(QWidget* splash = nullptr);
    // Texts of the current language on menus, toolbar, caption and status panels.
    void SetSoftFace();

    // ---- File commands
    void NewFile();
    void NewFileSol();
    // An empty path asks for the file in the Open dialog.
    void OpenFile(const QString& path);
    // The settings page's Restore Default Setting: opens the defaults file at `path`.
    void RestoreDefaultFile(const QString& path);
    void SaveFile();
    void SaveAsFile();
    // Offers to save an image changed since it was last new, opened, saved, read or written.
    // False when the user wanted to save and the save was cancelled or failed.
    bool SaveChangesFirst();
    void GenerateDatFolder();
    void InitTempArray();

    // ---- Program, settings and help commands
    void ReadCommand();
    void WriteCommand();
    void PortCommand();
    void Help();
    void AboutCommand();
    void ExitSoft(bool unused = true);
    // Runs the action of a toolbar button key ("FileNew", "Read", ...); other keys do nothing.
    void tlbMdiFrmMain_ButtonClick(const QString& key);

    // ---- Interface lock and language
    void LockFaceOperate(bool lock);
    void SwiLangFace(int language);
    void tmrChLock_Timer();
    void tmrChLockBlink_Timer();

    // The channel window inside the MDI area (created on first use).
    frmChMem& channelWindow();
    bool channelWindowLoaded() const { return channelWindow_ != nullptr; }
    // The settings pages of the channel window, built and loaded on first use.
    SettingsPages& settingsPages();
    bool settingsPagesBuilt() const;

    // Status panel texts.
    QString statusNoticeText() const;
    QString statusComText() const;
    QString statusComDeviceText() const;
    QString statusAddressText() const;
    void setStatusAddress(const QString& path);
    // The custom frequency range dialog, owned by this window; its OK starts a new file here.
    frmCustomFre* newCustomFreDialog();
    // Status panel 2 ("COM" and the number) and, beside it, the device behind that number.
    void setStatusCom(int port);

    // Controls, named as the rest of the program knows them.
    QMdiArea* mdiArea = nullptr;
    QMenu* mnuFile = nullptr;
    QAction* mnuFileNew = nullptr;
    QAction* mnuFileOpen = nullptr;
    QAction* mnuFileSave = nullptr;
    QAction* mnuFileSaveAs = nullptr;
    QAction* sepPrintFile = nullptr;
    QAction* mnuPrintFile = nullptr;
    QAction* mnuExit = nullptr;
    QMenu* mnuProgram = nullptr;
    QAction* mnuReadFre = nullptr;
    QAction* mnuWriteFre = nullptr;
    QAction* mnuReadWriteFre = nullptr;
    QAction* mnuAddFre = nullptr;
    QAction* mnuTestMode = nullptr;
    QAction* mnuTestFre = nullptr;
    QAction* mnuBatchTestVal = nullptr;
    QMenu* mnuOption = nullptr;
    QAction* mnuModel = nullptr;
    QAction* mnuFunc = nullptr;
    QAction* mnuDtmf = nullptr;
    QAction* mnuKeySet = nullptr;
    QAction* mnuMcuVer = nullptr;
    QAction* mnuChLock = nullptr;
    QMenu* mnuSet = nullptr;
    QAction* mnuCommunicate = nullptr;
    QAction* mnuLockFace = nullptr;
    QMenu* mnuLangSetting = nullptr;
    QAction* mnuLangSel0 = nullptr;
    QAction* mnuLangSel1 = nullptr;
    QAction* mnuLangSel2 = nullptr;
    QMenu* mnuView = nullptr;
    QMenu* mnuWindow = nullptr;
    QMenu* mnuHelp = nullptr;
    QAction* mnuHelpTopic = nullptr;
    QAction* mnuAboutSoft = nullptr;
    QToolBar* tlbMdiFrmMain = nullptr;
    QLabel* statusNotice = nullptr;
    QLabel* statusCom = nullptr;
    QLabel* statusComDevice = nullptr;  // the device the port number stands for
    QLabel* statusAddress = nullptr;
    QTimer* tmrChLock = nullptr;
    QTimer* tmrChLockBlink = nullptr;

    // A toolbar button by its key; nullptr for none.
    QAction* toolButton(const QString& key) const;

protected:
    void closeEvent(QCloseEvent* event) override;

signals:
    // The program is to start again (after a language change), now that this window has closed.
    void restartWanted();

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void lockItemClicked(QAction* item);
    void languageItemClicked(int language);
    void commitPendingEdits();
    void saveDatFile();
    QString dialogFolder() const;
    bool isShippedFile(const QString& path) const;
    QString saveFolder() const;
    void closeProgramWindows();
    void settingsTabShown(int index);
    void channelPageButtonClicked(int index);
    void optionsReloaded();

    frmChMem* channelWindow_ = nullptr;
    SettingsPages* settingsPages_ = nullptr;
    std::unique_ptr<SettingsUplinks> settingsUplinks_;
    std::unique_ptr<PortPanel> portPanel_;
    QMdiSubWindow* channelSubWindow_ = nullptr;
    QActionGroup* languageGroup_ = nullptr;
};

}  // namespace k6
