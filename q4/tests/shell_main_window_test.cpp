/*
 * Starts the main window offscreen and checks its start-up sequence, its texts in both languages,
 * the stored language, the question at exit, the choice of port and the About box. Most tests call
 * Start(), which gives the window stub panes and a plain table before Load() runs the start-up
 * steps through the pane hooks. Tests of the real grid install the channel editor instead, also
 * before Load(). Dialogs are answered from queues filled beforehand, and what they showed is
 * recorded for the checks. Settings and port devices are redirected in SetUp, so that neither the
 * user's settings nor the machine's ports play a part.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <stdexcept>

#include "q4/channels/ChannelGridModel.h"
#include "q4/channels/ChannelGridPane.h"
#include "q4/channels/ChannelPanel.h"
#include "q4/core/AppState.h"
#include "q4/core/RadioImage.h"
#include "q4/core/StringTable.h"
#include "q4/shell/ChannelEditor.h"
#include "q4/shell/frmAbout.h"
#include "q4/shell/frmMain.h"
#include "q4/tests/ScriptedDialogs.h"
#include "q4/tests/StubPanes.h"
#include "sim/pty/PtyPair.h"

namespace q4 {
namespace {

// Builds a new object at each call, so it uses the settings path in force at that moment.
QSettings Registry() {
    return QSettings(QString::fromLatin1(kSettingsOrganisation), QString::fromLatin1(kSettingsApplication));
}

// A main window started offscreen with no serial ports and a stand-in grid whose header the
// language hook writes.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A settings folder of this test alone: test processes run in parallel.
        ASSERT_TRUE(settingsDir.isValid());
        // setPath only affects QSettings objects created afterwards, so it has to come before the
        // first use of Registry().
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        // Proves that the redirection works before clear() runs. Without it, a failed redirection
        // would wipe the settings of whoever runs the tests.
        ASSERT_TRUE(Registry().fileName().startsWith(settingsDir.path()))
            << Registry().fileName().toStdString();
        Registry().clear();
        // Points COM1 to COM4 at a device that does not exist. The probe then finds no port on any
        // machine, and tests that need one override a single variable.
        for (int n = 1; n <= 4; ++n)
            qputenv(QStringLiteral("Q4_COM%1").arg(n).toLatin1().constData(), "/dev/q4-no-such-port");
    }
    void TearDown() override {
        // The window goes first, while the settings still lead to the temporary folder and the
        // panes still exist.
        window.reset();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        for (int n = 1; n <= 4; ++n) qunsetenv(QStringLiteral("Q4_COM%1").arg(n).toLatin1().constData());
        SetLanguageIndex(0);
    }

    // Brings up a window in the order the program needs: the panes, the grid and the language hook
    // must be in place before Load(), which uses them. A test may call it again for a second
    // start, after setting up the state that start should find. A failed assertion in here returns
    // to the test and does not end it.
    void Start() {
        window = std::make_unique<frmMain>();
        window->SetPanes(&panes);
        grid = new QTableWidget(0, 15);
        window->SetChannelGrid(grid);
        // Load() calls this hook for the first header texts, and each language switch calls it
        // again.
        panes.applyLanguage = [this] { grid->setHorizontalHeaderLabels(ChannelGridHeaderTexts()); };
        ASSERT_TRUE(window->Load());
        window->show();
    }

    // Columns count from 0 here, with the channel number in column 0.
    QString Header(int column) const { return grid->horizontalHeaderItem(column)->text(); }

    QTemporaryDir settingsDir;
    test::ScriptedDialogs dialogs;
    test::StubPanes panes;
    // Declared after the dialogs and the panes, so it is destroyed before them should TearDown not
    // have released it.
    std::unique_ptr<frmMain> window;
    QTableWidget* grid = nullptr;
};

TEST_F(MainWindowTest, StartsInEnglishWithTheDefaultImage) {
    // Clears what an earlier test left behind, so the 0x40 found at 0x0D00 can only come from the
    // start-up.
    RadioImage().fill(0);
    Start();
    EXPECT_EQ(LanguageIndex(), 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Q4 [File Name: Untitled]"));
    EXPECT_EQ(window->mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(window->mnuSet_Lan->title(), QStringLiteral("&Language Setup"));
    EXPECT_TRUE(window->mnuSet_LanE->isChecked());
    EXPECT_FALSE(window->mnuSet_LanC->isChecked());
    EXPECT_EQ(Header(0), QStringLiteral("CH"));
    EXPECT_EQ(RadioView().u8(0x0D00), 0x40);
    EXPECT_FALSE(IsImageModified());
    EXPECT_TRUE(window->mnuEdit->menuAction()->isVisible());
    EXPECT_FALSE(window->mnuEdit_Paste->isEnabled());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("Paste"))->isEnabled());
    EXPECT_FALSE(window->mnuProgram_Advanced->isVisible());
    EXPECT_TRUE(window->mnuSet_SingleClick->isChecked());
    EXPECT_EQ(DataFileName(), kUntitled);
    // The two checks together ask for exactly one slash at the end, so that a file name can be
    // appended directly.
    EXPECT_TRUE(AppFolder().endsWith(QLatin1Char('/')));
    EXPECT_FALSE(AppFolder().endsWith(QStringLiteral("//")));
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
}

// The start-up's steps run in their order: the language before the grid's editors, the port
// probe before the panel's lists, the default image before the texts, and the snapshot after the
// grid refresh (so bytes the refresh writes back are no modification).
TEST_F(MainWindowTest, StartUpRunsItsStepsInOrder) {
    // A stored Chinese setting makes the moment of the language step visible: the index must
    // already be 1 in the first hook, while the menus get their texts only later.
    Registry().setValue(QLatin1String(kLanguageValueName), QStringLiteral("1"));
    RadioImage().fill(0);
    // This and the next lines give the globals values that differ from those of a fresh start.
    // Each hook can then tell whether the reset that belongs before it has happened.
    ModelCode() = kModelTwoFiveTone;
    BandMin()[kRxUhf] = 410;
    ComPortNumber() = 3;
    DebugMode() = -1;
    window = std::make_unique<frmMain>();
    window->SetPanes(&panes);
    QStringList steps;
    // Each hook notes its name and checks the state at that moment. The list of names proves the
    // order of the hooks, and the checks inside prove what happened between them.
    panes.setupChannelGrid = [&] {
        steps << QStringLiteral("grid");
        EXPECT_EQ(LanguageIndex(), 1);
        EXPECT_EQ(ComPortNumber(), 1);
        EXPECT_EQ(DebugMode(), 0);
        EXPECT_TRUE(window->mnuSet_COMx[1]->isEnabled());  // not probed yet
    };
    panes.setupChannelPanel = [&] {
        steps << QStringLiteral("panel");
        EXPECT_TRUE(window->mnuEdit->menuAction()->isVisible());
        EXPECT_FALSE(window->mnuSet_COMx[1]->isEnabled());  // probed: no such port
        // Still the zero from the fill above; the default image would have 0x40 here.
        EXPECT_EQ(RadioView().u8(kBandLimitRecord), 0x00);  // the default image comes later
    };
    panes.applyLanguage = [&] {
        steps << QStringLiteral("language");
        EXPECT_EQ(ModelCode(), kModelSimple);
        // The limit must be back at 400 before the default image is made, since the image takes
        // its limits from this array. The 0x40 on the next line is the first byte of that 400.
        EXPECT_EQ(BandMin()[kRxUhf], 400);
        EXPECT_EQ(RadioView().u8(kBandLimitRecord), 0x40);
    };
    panes.refreshChannelGrid = [&] {
        steps << QStringLiteral("refresh");
        EXPECT_EQ(window->mnuFile->title(), QString::fromUtf8("文件(&F)"));
        RadioView().setU8(0x1000, 0x12);  // the grid writes a cell back into the image
    };
    ASSERT_TRUE(window->Load());
    EXPECT_EQ(steps, (QStringList{"grid", "panel", "language", "refresh"}));
    // Holds only if the snapshot was taken after the refresh hook had changed the byte at 0x1000.
    EXPECT_FALSE(IsImageModified());
    EXPECT_TRUE(window->mnuSet_COMx[0]->isChecked());
    EXPECT_FALSE(window->mnuProgram_Advanced->isVisible());
}

TEST_F(MainWindowTest, TheChannelGridHoldsTheFocusWhenTheWindowOpens) {
    Start();
    window->activateWindow();
    // Activation arrives as an event after the call, and the application reports no focus widget
    // until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), grid);
}

// Every caption and tool tip that the language step sets, against the program's texts.
TEST_F(MainWindowTest, ApplyLanguageSetsEveryMenuCaptionAndToolTip) {
    Start();
    // One row pairs an action with its text in both languages. It serves the tool tips too, as
    // toolbar buttons are also actions.
    struct Caption {
        QAction* action;
        const char* english;
        const char* chinese;
    };
    // A menu's title is the text of its menuAction(), which lets menus and menu items share a
    // table.
    auto menu = [](QMenu* m) { return m->menuAction(); };
    frmMain& w = *window;
    const Caption captions[] = {
        {menu(w.mnuFile), "&File", "文件(&F)"},
        {w.mnuFile_New, "&New", "新建(&N)"},
        {w.mnuFile_Open, "&Open", "打开(&O)"},
        {w.mnuFile_Save, "&Save", "保存(&S)"},
        {w.mnuFile_SaveAs, "Save &As", "另存为(&A)"},
        {w.mnuFile_Exit, "E&xit", "退出(&X)"},
        {menu(w.mnuModel), "&Model", "机型(&M)"},
        {w.mnuModel_Info, "&Model Information", "机型信息(&M)"},
        {menu(w.mnuEdit), "&Edit", "编辑(&E)"},
        {w.mnuEdit_Copy, "Copy", "复制"},
        {w.mnuEdit_Paste, "Paste", "粘贴"},
        {w.mnuEdit_Clear, "Clear", "清除"},
        {w.mnuEdit_Delete, "&Delete", "删除(&D)"},
        {menu(w.mnuProgram), "&Program", "项目(&P)"},
        {w.mnuProgram_OPSign, "&Optional Features", "可选功能(&O)"},
        {w.mnuProgram_Advanced, "&Advanced", "高级(&A)"},
        {w.mnuProgram_Deviation, "QT/DQT Deviation", "QT/DQT频偏设置"},
        {w.mnuProgram_KeyAssign, "&Key Assignment", "键设定(&K)"},
        {w.mnuProgram_ANI, "&RADIO", "收音机编辑(&R)"},
        {w.mnuProgram_Debug, "&Tuning", "调试(&D)"},
        {w.mnuProgram_EmbMsg, "Embedded &Message", "嵌入信息(&M)"},
        {menu(w.mnuTransfer), "&Transfer", "传输(&T)"},
        {w.mnuTransfer_Read, "&Read from Radio", "从对讲机读取数据(&R)"},
        {w.mnuTransfer_Write, "&Write to Radio", "向对讲机写入数据(&W)"},
        {menu(w.mnuSet), "&Setup", "设置(&S)"},
        {w.mnuSet_GUI, "&Use Alternate GUI", "使用交互界面(&U)"},
        {w.mnuSet_SingleClick, "&Single-Click Edit", "单击进行编辑(&S)"},
        {w.mnuSet_Manual, "&Manual", "手动设置(&M)"},
        {menu(w.mnuSet_COM), "&Communication Port", "通信端口(&C)"},
        {menu(w.mnuSet_Lan), "&Language Setup", "语言设置(&L)"},
        {w.mnuSet_LanE, "&English", "英语(&E)"},
        {w.mnuSet_LanC, "&Chinese", "中文(&C)"},
        {menu(w.mnuView), "&View", "视图(&V)"},
        {w.mnuView_Buttons, "&Buttons", "按键(&B)"},
        {w.mnuView_Status, "&Status Window", "状态窗口(&S)"},
        {w.mnuView_Columns, "&Visible Columns...", "可见列选择..(&V)"},
        {menu(w.mnuHelp), "&Help", "帮助(&H)"},
        {w.mnuHelp_About, "&About...", "关于...(&A)"},
    };
    const Caption toolTips[] = {
        {w.ToolButton("New"), "New", "新建"},
        {w.ToolButton("Open"), "Open", "打开"},
        {w.ToolButton("Save"), "Save", "保存"},
        {w.ToolButton("Copy"), "Copy", "复制"},
        {w.ToolButton("Paste"), "Paste", "粘贴"},
        {w.ToolButton("Clear"), "Clear", "清除"},
        {w.ToolButton("Read"), "Read", "读取(R)"},
        {w.ToolButton("Write"), "Write", "写入(W)"},
        {w.ToolButton("About"), "About Q4", "关于Q4"},
        {w.ToolButton("MoveUp"), "CH-Up", "信道上移"},
        {w.ToolButton("MoveDown"), "CH-Down", "信道下移"},
        {w.ToolButton("Insert"), "Insert", "插入信道"},
        {w.ToolButton("Delete"), "Delete", "删除信道"},
    };
    // Chinese comes first because the window starts in English: both passes must change the texts,
    // and the last one leaves English.
    for (int language : {1, 0}) {
        (language == 1 ? w.mnuSet_LanC : w.mnuSet_LanE)->trigger();
        auto expected = [language](const Caption& c) {
            return QString::fromUtf8(language == 1 ? c.chinese : c.english);
        };
        for (const Caption& c : captions) EXPECT_EQ(c.action->text(), expected(c)) << c.english;
        for (const Caption& c : toolTips) {
            // Stops at a button name the toolbar does not know, before the pointer is used.
            ASSERT_NE(c.action, nullptr) << c.english;
            EXPECT_EQ(c.action->toolTip(), expected(c)) << c.english;
        }
        EXPECT_EQ(w.LblModel->text(), QString::fromUtf8(language == 1 ? "机型类型:" : "Model Type:"));
        EXPECT_EQ(w.OptModel[0]->text(), QString::fromUtf8(language == 1 ? "简单" : "SIMPLE"));
        EXPECT_EQ(w.OptModel[1]->text(), QStringLiteral("DTMF"));
        EXPECT_EQ(w.OptModel[2]->text(), QString::fromUtf8(language == 1 ? "2音/5音" : "2Tone/5Tone"));
        // Port names are not translated; the array counts from 0 and the names from COM1.
        for (int n = 0; n < 4; ++n) EXPECT_EQ(w.mnuSet_COMx[n]->text(), QStringLiteral("COM%1").arg(n + 1));
    }
}

TEST_F(MainWindowTest, LanguageSwitchRetextsMenusToolbarAndGridHeader) {
    Start();
    const QString englishCaption = window->windowTitle();
    window->mnuSet_LanC->trigger();
    EXPECT_EQ(LanguageIndex(), 1);
    EXPECT_TRUE(window->mnuSet_LanC->isChecked());
    EXPECT_FALSE(window->mnuSet_LanE->isChecked());
    EXPECT_EQ(window->mnuFile->title(), QString::fromUtf8("文件(&F)"));
    EXPECT_EQ(window->mnuHelp_About->text(), QString::fromUtf8("关于...(&A)"));
    EXPECT_EQ(window->ToolButton(QStringLiteral("MoveUp"))->toolTip(), QString::fromUtf8("信道上移"));
    EXPECT_EQ(window->LblModel->text(), QString::fromUtf8("机型类型:"));
    EXPECT_EQ(Header(1), QString::fromUtf8("接收频率"));
    EXPECT_EQ(Header(10), QStringLiteral("PTT ID"));
    // The caption names the program and the file, and neither depends on the language.
    EXPECT_EQ(window->windowTitle(), englishCaption);

    window->mnuSet_LanE->trigger();
    EXPECT_EQ(window->mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(window->ToolButton(QStringLiteral("MoveUp"))->toolTip(), QStringLiteral("CH-Up"));
    EXPECT_EQ(Header(1), QStringLiteral("RX Freq"));
}

TEST_F(MainWindowTest, LanguageSwitchRetextsTheChannelGridHeader) {
    window = std::make_unique<frmMain>();
    // The editor has to be installed before Load(), which sets up the grid.
    ChannelGridPane* pane = InstallChannelEditor(*window)->pane;
    ASSERT_TRUE(window->Load());
    window->show();
    auto header = [&](int section) {
        return pane->model().headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    EXPECT_EQ(header(0), QStringLiteral("RX Freq"));
    window->mnuSet_LanC->trigger();
    EXPECT_EQ(window->mnuTransfer->title(), QString::fromUtf8("传输(&T)"));
    EXPECT_EQ(header(0), QString::fromUtf8("接收频率"));
    EXPECT_EQ(header(4), QString::fromUtf8("发射功率"));
    window->mnuSet_LanE->trigger();
    EXPECT_EQ(header(0), QStringLiteral("RX Freq"));
    EXPECT_EQ(header(4), QStringLiteral("TX Power"));
}

// Every word the window shows, in a fixed order: caption, actions, labels, buttons, frames, list
// entries, grid headers and the cells of channel 1. The status bar's clock is left out.
QStringList WindowTexts(frmMain& w, const ChannelGridModel& model) {
    QStringList texts{w.windowTitle()};
    for (const QAction* a : w.findChildren<QAction*>()) texts << a->text() << a->toolTip();
    for (const QLabel* l : w.findChildren<QLabel*>())
        if (l != w.staDate && l != w.staTime) texts << l->text();
    for (const QAbstractButton* b : w.findChildren<QAbstractButton*>()) texts << b->text();
    for (const QGroupBox* g : w.findChildren<QGroupBox*>()) texts << g->title();
    for (const QComboBox* c : w.findChildren<QComboBox*>()) {
        // Records the length as an entry of its own, so a list that gained or lost items is
        // noticed directly.
        texts << QStringLiteral("[%1 entries]").arg(c->count());
        for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    }
    // Header sections count from 0 but cell columns from 1, hence the added 1.
    for (int section = 0; section < model.columnCount(); ++section)
        texts << model.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString()
              << model.cell(1, section + 1);
    return texts;
}

// The entries of a list in their order, for comparison with a whole expected list.
QStringList Items(const QComboBox* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
    return items;
}

// English, Chinese and English again: the second English texts are those of the start, every list
// keeps its length, and the grid's words and the model's signalling types follow each switch.
TEST_F(MainWindowTest, LanguageRoundTripRestoresEveryTextOfTheWindow) {
    window = std::make_unique<frmMain>();
    ChannelEditor* editor = InstallChannelEditor(*window);
    ASSERT_TRUE(window->Load());
    // If the panel were first built after the English texts were taken, its widgets would add
    // entries to the later results and the comparison would fail.
    editor->Panel();  // built at its first use; its texts count among the window's
    window->show();
    // Channel 1: 440 MHz, high power, scan add; the 2-Tone/5-Tone model.
    const uint8_t record[16] = {0x44, 0x00, 0x00, 0x00, 0x44, 0x00, 0x00, 0x00,
                                0xFF, 0xFF, 0xFF, 0xFF, 0x04, 0x00, 0x46, 0x00};
    std::copy(std::begin(record), std::end(record), RadioImage().begin() + 0x1000);
    ModelCode() = kModelTwoFiveTone;
    // The record and the model code were written straight into memory; the refresh shows them in
    // the grid and gives the panel its signalling types.
    window->RefreshChannelGrid();
    const ChannelGridModel& model = editor->pane->model();
    ASSERT_EQ(model.cell(1, kColTxPower), QStringLiteral("High"));
    const QStringList english = WindowTexts(*window, model);

    window->mnuSet_LanC->trigger();
    const QStringList chinese = WindowTexts(*window, model);
    // Different lengths would mean that widgets or list entries came or went, so this is settled
    // before the contents are compared.
    ASSERT_EQ(chinese.size(), english.size());
    EXPECT_NE(chinese, english);
    EXPECT_EQ(model.cell(1, kColTxPower), QString::fromUtf8("高"));
    EXPECT_EQ(model.cell(1, kColScanAdd), QString::fromUtf8("添加"));
    EXPECT_EQ(
        Items(editor->Panel()->CboSignalGUI[0]),
        (QStringList{QString::fromUtf8("无"), "MSK", QString::fromUtf8("两音"), QString::fromUtf8("五音")}));
    EXPECT_EQ(Items(editor->Panel()->CboSignalGUI[1]),
              (QStringList{QString::fromUtf8("关"), QString::fromUtf8("开")}));
    EXPECT_EQ(Items(editor->Panel()->CboBCLGUI),
              (QStringList{QString::fromUtf8("关"), QString::fromUtf8("载波"), "QT/DQT"}));
    EXPECT_EQ(editor->Panel()->CboDecodeGUI->itemText(0), QString::fromUtf8("无"));

    window->mnuSet_LanE->trigger();
    // Covers texts set only at start-up or only in one direction of the switch: either would leave
    // a difference to the first list.
    EXPECT_EQ(WindowTexts(*window, model), english);
}

// Every menu item and toolbar button has a text in either language, so no caption id is missing.
TEST_F(MainWindowTest, EveryCaptionHasATextInBothLanguages) {
    Start();
    for (QAction* language : {window->mnuSet_LanC, window->mnuSet_LanE}) {
        language->trigger();
        // Works through a list that grows while it is emptied: each menu found adds its own items,
        // so submenus of any depth are reached. It ends because menus do not contain themselves.
        QList<QAction*> pending = window->menuBar()->actions();
        pending += window->tlbActions->actions();
        while (!pending.isEmpty()) {
            QAction* action = pending.takeFirst();
            // Separators and actions that embed a widget carry no caption of their own.
            if (action->isSeparator() || qobject_cast<QWidgetAction*>(action)) continue;
            EXPECT_FALSE(action->text().isEmpty())
                << "item " << pending.size() << " in language " << int(LanguageIndex());
            if (QMenu* menu = action->menu()) pending += menu->actions();
        }
    }
}

// Load() must catch what a step throws, show its message under the program's title and return
// false. The checks after it look at things that later steps would have changed: the Edit menu,
// the menu texts and the file name.
TEST_F(MainWindowTest, AFailedStartUpStepIsReportedAndEndsTheSequence) {
    window = std::make_unique<frmMain>();
    window->SetPanes(&panes);
    panes.setupChannelGrid = [] { throw std::runtime_error("grid set-up failed"); };
    // Any name other than kUntitled will do; a sequence that went on would have replaced it.
    DataFileName() = QStringLiteral("/tmp/kept.dat");
    EXPECT_FALSE(window->Load());
    EXPECT_EQ(dialogs.shownTexts, QStringList{QStringLiteral("grid set-up failed")});
    EXPECT_EQ(dialogs.shownTitles, QStringList{QStringLiteral("Q4")});
    EXPECT_FALSE(window->mnuEdit->menuAction()->isVisible());  // the Edit menu was never shown
    EXPECT_TRUE(window->mnuFile->title().isEmpty());
    EXPECT_EQ(DataFileName(), QStringLiteral("/tmp/kept.dat"));
    DataFileName() = kUntitled;
}

TEST_F(MainWindowTest, LanguageIsStoredAtExitAndReadAtTheNextStart) {
    // An invalid QVariant stands for a setting that was never stored.
    struct Case {
        QVariant stored;
        int language;
    };
    const Case cases[] = {
        {QVariant(), 0},
        {QStringLiteral(""), 0},
        {QStringLiteral("1abc"), 1},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("&h1"), 1},
        {QVariant(1), 1},  // a number, as a DWORD reads on Windows
        {QStringLiteral("7"), 0},
    };
    for (const Case& c : cases) {
        // Clears the value of the case before, which would otherwise still be there for the case
        // that stores nothing.
        Registry().clear();
        if (c.stored.isValid()) Registry().setValue(QLatin1String(kLanguageValueName), c.stored);
        Start();
        EXPECT_EQ(LanguageIndex(), c.language) << c.stored.toString().toStdString();
        window.reset();
    }

    Registry().clear();
    Start();
    window->mnuSet_LanC->trigger();
    // Closing is what stores the language, so the window has to be closed here and not just
    // destroyed.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(Registry().value(QLatin1String(kLanguageValueName)).toString(), QStringLiteral("1"));
    window.reset();
    // Without this the 1 checked below could be left over from the first window instead of being
    // read from the settings.
    SetLanguageIndex(0);
    Start();
    EXPECT_EQ(LanguageIndex(), 1);
    EXPECT_EQ(window->mnuFile->title(), QString::fromUtf8("文件(&F)"));
}

TEST_F(MainWindowTest, ExitAsksOnlyWhenModifiedAndKeepsDataUnlessSaved) {
    Start();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());

    // An untitled image is saved through the Save dialog: a name writes the file, none cancels.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("exit.dat"));
    // A case gives the answer to the question, whether the Save dialog returns a name, and what
    // must follow: whether the window closes and how many Save dialogs were opened.
    struct Case {
        MsgResult answer;
        bool saveSucceeds;
        bool closes;
        int saves;
    };
    const Case cases[] = {
        {MsgResult::Cancel, true, false, 0},
        {MsgResult::No, true, true, 0},
        {MsgResult::Yes, true, true, 1},
        {MsgResult::Yes, false, false, 1},  // cancelled or failed save: the window stays open
    };
    for (const Case& c : cases) {
        // Every case needs a new window, because some close it and others leave it open with
        // modified data. The name goes back to untitled so that saving asks for one again.
        window.reset();
        DataFileName() = kUntitled;
        Start();
        dialogs.shownTexts.clear();
        dialogs.saveProposals.clear();
        // Has to come after Start(), which takes the snapshot that this byte is compared with.
        RadioView().setU8(0x1000, 0x12);
        dialogs.msgAnswers.push_back(c.answer);
        // An empty name is what a cancelled Save dialog returns. With the answers Cancel and No
        // this entry is not used, which is why the list is cleared at the end of the case.
        dialogs.fileAnswers.push_back(c.saveSucceeds ? path : QString());
        EXPECT_EQ(window->close(), c.closes);
        EXPECT_EQ(dialogs.shownTexts, QStringList{QStringLiteral("File hasn't been saved, save it now?")});
        EXPECT_EQ(dialogs.shownTitles.last(), QStringLiteral("Q4"));
        EXPECT_EQ(dialogs.saveProposals.size(), c.saves);
        // No answer may touch the data, not even one that closes the window without saving.
        EXPECT_EQ(RadioView().u8(0x1000), 0x12);
        dialogs.fileAnswers.clear();
    }
    DataFileName() = kUntitled;
}

// Lets the program write a real file. The first attempt has no file name queued and so counts as
// cancelled: the window must stay open with its changes still unsaved. The second one writes the
// file, takes over its name and closes.
TEST_F(MainWindowTest, ExitWithTheFileSaveClosesOnlyOnceTheFileIsWritten) {
    QTemporaryDir folder;
    window = std::make_unique<frmMain>();
    ASSERT_TRUE(window->Load());
    RadioView().setU8(0x1000, 0x12);

    dialogs.msgAnswers.push_back(MsgResult::Yes);  // save, then cancel the file dialog
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(IsImageModified());

    const QString path = folder.filePath(QStringLiteral("shop.dat"));
    dialogs.msgAnswers.push_back(MsgResult::Yes);
    dialogs.fileAnswers.push_back(path);
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(DataFileName(), path);
    DataFileName() = kUntitled;
}

TEST_F(MainWindowTest, PendingEditIsCommittedBeforeTheExitQuestion) {
    Start();
    // The image is unmodified until this hook runs. The question can therefore only appear if the
    // pending edit is committed before the window looks for changes.
    panes.commitPendingEdit = [] { RadioView().setU8(0x1001, 0x34); };
    dialogs.msgAnswers.push_back(MsgResult::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(dialogs.shownTexts.size(), 1);
}

TEST_F(MainWindowTest, OnlyProbedPortsCanBeChosen) {
    sim::PtyPair port3;
    ASSERT_TRUE(port3.isOpen());
    // The pseudo-terminal stands in for COM3. The variable has to be set before Start(), because
    // the ports are probed during start-up.
    qputenv("Q4_COM3", port3.slaveName().toLocal8Bit());
    Start();
    EXPECT_FALSE(window->mnuSet_COMx[0]->isEnabled());
    EXPECT_FALSE(window->mnuSet_COMx[1]->isEnabled());
    EXPECT_TRUE(window->mnuSet_COMx[2]->isEnabled());
    EXPECT_FALSE(window->mnuSet_COMx[3]->isEnabled());
    EXPECT_TRUE(window->mnuSet_COMx[0]->isChecked());
    // Port 1 stays the chosen one although its item is disabled; the start-up does not move on to
    // the port it found.
    EXPECT_EQ(ComPortNumber(), 1);
    window->mnuSet_COMx[2]->trigger();
    EXPECT_EQ(ComPortNumber(), 3);
    EXPECT_FALSE(window->mnuSet_COMx[0]->isChecked());
    EXPECT_TRUE(window->mnuSet_COMx[2]->isChecked());
    // The other end of the pseudo-terminal holds what the program sent to port 3: four characters
    // and a carriage return, five bytes in all.
    EXPECT_EQ(port3.readExactly(5, 1000), QByteArray("ATI1\r"));
}

// The port numbers are the program's own on Linux: each menu item and the status bar tell the
// device a number stands for.
TEST_F(MainWindowTest, PortItemsAndStatusBarTellTheDevice) {
    sim::PtyPair port3;
    ASSERT_TRUE(port3.isOpen());
    qputenv("Q4_COM3", port3.slaveName().toLocal8Bit());
    Start();
    // A QMenu does not show the tool tips of its items unless told to, so the texts checked below
    // would otherwise stay unseen.
    EXPECT_TRUE(window->mnuSet_COM->toolTipsVisible());
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(window->mnuSet_COMx[n - 1]->toolTip(),
                  n == 3 ? port3.slaveName() : QStringLiteral("/dev/q4-no-such-port"))
            << n;
    EXPECT_EQ(window->staPort->text(), QStringLiteral("COM1 (/dev/q4-no-such-port)"));
    window->mnuSet_COMx[2]->trigger();
    // The status bar has to follow the choice at once, without a restart or a transfer.
    EXPECT_EQ(window->staPort->text(), QStringLiteral("COM3 (%1)").arg(port3.slaveName()));
    // The transfer's texts go to their own panel and leave the port's alone.
    window->SetComStatus(QStringLiteral("Reading"));
    EXPECT_EQ(window->staPort->text(), QStringLiteral("COM3 (%1)").arg(port3.slaveName()));
}

TEST_F(MainWindowTest, AboutBoxShowsTheCurrentLanguage) {
    Start();
    struct Case {
        QAction* language;
        const char* caption;
        QStringList words;  // lines 1, 2, 4 and the word before the date
        const char* ok;
    };
    const Case cases[] = {
        {window->mnuSet_LanC,
         "关于 Q4",
         {QString::fromUtf8("Q4 对讲机编程软件"), QString::fromUtf8("用于 Q4"), QString::fromUtf8("版本 2.1"),
          QString::fromUtf8("发布 ")},
         "确定(&O)"},
        {window->mnuSet_LanE,
         "About Q4",
         {"Q4 RADIO PROGRAMMING SOFTWARE", "FOR Q4", "VERSION 2.1", "RELEASE "},
         "&OK"},
    };
    // The date follows the machine's regional settings, whatever the program's language.
    const QString release = QLocale::system().toString(QDate(2012, 8, 10), QLocale::ShortFormat);
    for (const Case& c : cases) {
        c.language->trigger();
        QString label, button;
        dialogs.shownWindows.clear();
        // The dialog is modal and runs inside the trigger below, so its texts must be read by a
        // callback set beforehand. The click on OK at its end closes the dialog and lets trigger()
        // return.
        dialogs.modalAction = [&](QDialog& dialog) {
            // Casting to a reference throws if another dialog was opened, which fails the test
            // instead of reading the wrong window.
            auto& about = dynamic_cast<frmAbout&>(dialog);
            label = about.lblAbout->text();
            button = about.CmdOk->text();
            about.CmdOk->click();
        };
        window->ToolButton(QStringLiteral("About"))->trigger();
        EXPECT_EQ(dialogs.shownWindows, QStringList{QString::fromUtf8(c.caption)});
        // The label is one string of five lines parted by CR LF. The third line is empty, and the
        // fifth joins the translated word to the date.
        EXPECT_EQ(label.split(QStringLiteral("\r\n")),
                  (QStringList{c.words[0], c.words[1], QString(), c.words[2], c.words[3] + release}));
        EXPECT_EQ(button, QString::fromUtf8(c.ok));
    }
}

// F1 asks for the controls' help; without the help file the user is told so.
TEST_F(MainWindowTest, ContextHelpWithoutItsFileSaysSo) {
    Start();
    window->ShowContextHelp();
    // Asserted first, because reading the first entry of an empty list is not allowed.
    ASSERT_EQ(dialogs.shownTexts.size(), 1);
    EXPECT_TRUE(dialogs.shownTexts.first().contains(QStringLiteral("Q4Help_e.chm")))
        << dialogs.shownTexts.first().toStdString();
}

}  // namespace
}  // namespace q4
