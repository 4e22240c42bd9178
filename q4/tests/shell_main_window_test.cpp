#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <stdexcept>

#include "q4/channels/ChannelEditor.h"
#include "q4/channels/ChannelGridModel.h"
#include "q4/channels/ChannelGridPane.h"
#include "q4/shell/AppState.h"
#include "q4/shell/RadioImage.h"
#include "q4/shell/StringTable.h"
#include "q4/shell/frmAbout.h"
#include "q4/shell/frmMain.h"
#include "q4/tests/ScriptedDialogs.h"
#include "sim/pty/PtyPair.h"

namespace q4 {
namespace {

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
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
        ASSERT_TRUE(Registry().fileName().startsWith(settingsDir.path()))
            << Registry().fileName().toStdString();
        Registry().clear();
        for (int n = 1; n <= 4; ++n)
            qputenv(QStringLiteral("Q4_COM%1").arg(n).toLatin1().constData(), "/dev/q4-no-such-port");
    }
    void TearDown() override {
        window.reset();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
        for (int n = 1; n <= 4; ++n) qunsetenv(QStringLiteral("Q4_COM%1").arg(n).toLatin1().constData());
        SetLanguageIndex(0);
    }

    void Start() {
        window = std::make_unique<frmMain>();
        grid = new QTableWidget(0, 15);
        window->SetChannelGrid(grid);
        window->hooks.applyLanguage = [this] { grid->setHorizontalHeaderLabels(ChannelGridHeaderTexts()); };
        window->hooks.saveDataFile = [this] {
            ++saves;
            if (saveSucceeds) SaveImageSnapshot();
            return saveSucceeds;
        };
        ASSERT_TRUE(window->Load());
        window->show();
    }

    QString Header(int column) const { return grid->horizontalHeaderItem(column)->text(); }

    QTemporaryDir settingsDir;
    test::ScriptedDialogs dialogs;
    std::unique_ptr<frmMain> window;
    QTableWidget* grid = nullptr;
    int saves = 0;
    bool saveSucceeds = true;
};

TEST_F(MainWindowTest, StartsInEnglishWithTheDefaultImage) {
    RadioImage().fill(0);
    Start();
    EXPECT_EQ(LanguageIndex(), 0);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Q4 [File Name: Untitled]"));
    EXPECT_EQ(window->mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(window->mnuSet_Lan->title(), QStringLiteral("&Language Setup"));
    EXPECT_TRUE(window->mnuSet_LanE->isChecked());
    EXPECT_FALSE(window->mnuSet_LanC->isChecked());
    EXPECT_EQ(Header(0), QStringLiteral("CH"));
    EXPECT_EQ(ImageAt(0x0D00), 0x40);
    EXPECT_FALSE(IsImageModified());
    EXPECT_TRUE(window->mnuEdit->menuAction()->isVisible());
    EXPECT_FALSE(window->mnuEdit_Paste->isEnabled());
    EXPECT_FALSE(window->ToolButton(QStringLiteral("Paste"))->isEnabled());
    EXPECT_FALSE(window->mnuProgram_Advanced->isVisible());
    EXPECT_TRUE(window->mnuSet_SingleClick->isChecked());
    EXPECT_EQ(DataFileName(), kUntitled);
    EXPECT_TRUE(AppFolder().endsWith(QLatin1Char('/')));
    EXPECT_FALSE(AppFolder().endsWith(QStringLiteral("//")));
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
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
    EXPECT_EQ(window->windowTitle(), englishCaption);

    window->mnuSet_LanE->trigger();
    EXPECT_EQ(window->mnuFile->title(), QStringLiteral("&File"));
    EXPECT_EQ(window->ToolButton(QStringLiteral("MoveUp"))->toolTip(), QStringLiteral("CH-Up"));
    EXPECT_EQ(Header(1), QStringLiteral("RX Freq"));
}

TEST_F(MainWindowTest, LanguageSwitchRetextsTheChannelGridHeader) {
    window = std::make_unique<frmMain>();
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

// Every menu item and toolbar button has a text in either language, so no caption id is missing.
TEST_F(MainWindowTest, EveryCaptionHasATextInBothLanguages) {
    Start();
    for (QAction* language : {window->mnuSet_LanC, window->mnuSet_LanE}) {
        language->trigger();
        QList<QAction*> pending = window->menuBar()->actions();
        pending += window->tlbActions->actions();
        while (!pending.isEmpty()) {
            QAction* action = pending.takeFirst();
            if (action->isSeparator() || qobject_cast<QWidgetAction*>(action)) continue;
            EXPECT_FALSE(action->text().isEmpty())
                << "item " << pending.size() << " in language " << int(LanguageIndex());
            if (QMenu* menu = action->menu()) pending += menu->actions();
        }
    }
}

TEST_F(MainWindowTest, AFailedStartUpStepIsReportedAndEndsTheSequence) {
    window = std::make_unique<frmMain>();
    window->hooks.setupChannelGrid = [] { throw std::runtime_error("grid set-up failed"); };
    DataFileName() = QStringLiteral("/tmp/kept.dat");
    EXPECT_FALSE(window->Load());
    EXPECT_EQ(dialogs.shownTexts, QStringList{QStringLiteral("grid set-up failed")});
    EXPECT_EQ(dialogs.shownTitles, QStringList{QStringLiteral("Q4")});
    EXPECT_FALSE(window->mnuEdit->menuAction()->isVisible());  // step 7 did not run
    EXPECT_TRUE(window->mnuFile->title().isEmpty());
    EXPECT_EQ(DataFileName(), QStringLiteral("/tmp/kept.dat"));
    DataFileName() = kUntitled;
}

TEST_F(MainWindowTest, LanguageIsStoredAtExitAndReadAtTheNextStart) {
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
        Registry().clear();
        if (c.stored.isValid()) Registry().setValue(QLatin1String(kLanguageValueName), c.stored);
        Start();
        EXPECT_EQ(LanguageIndex(), c.language) << c.stored.toString().toStdString();
        window.reset();
    }

    Registry().clear();
    Start();
    window->mnuSet_LanC->trigger();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(Registry().value(QLatin1String(kLanguageValueName)).toString(), QStringLiteral("1"));
    window.reset();
    SetLanguageIndex(0);
    Start();
    EXPECT_EQ(LanguageIndex(), 1);
    EXPECT_EQ(window->mnuFile->title(), QString::fromUtf8("文件(&F)"));
}

TEST_F(MainWindowTest, ExitAsksOnlyWhenModifiedAndKeepsDataUnlessSaved) {
    Start();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());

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
        window.reset();
        Start();
        dialogs.shownTexts.clear();
        saves = 0;
        saveSucceeds = c.saveSucceeds;
        ImageByte(256, 0) = 0x12;
        dialogs.msgAnswers.push_back(c.answer);
        EXPECT_EQ(window->close(), c.closes);
        EXPECT_EQ(dialogs.shownTexts, QStringList{QStringLiteral("File hasn't been saved, save it now?")});
        EXPECT_EQ(dialogs.shownTitles.last(), QStringLiteral("Q4"));
        EXPECT_EQ(saves, c.saves);
        EXPECT_EQ(ImageByte(256, 0), 0x12);
    }
}

TEST_F(MainWindowTest, ExitWithTheFileSaveClosesOnlyOnceTheFileIsWritten) {
    QTemporaryDir folder;
    window = std::make_unique<frmMain>();
    ASSERT_TRUE(window->Load());
    ImageByte(256, 0) = 0x12;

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
    window->hooks.commitPendingEdit = [] { ImageByte(256, 1) = 0x34; };
    dialogs.msgAnswers.push_back(MsgResult::Cancel);
    EXPECT_FALSE(window->close());
    EXPECT_EQ(dialogs.shownTexts.size(), 1);
}

TEST_F(MainWindowTest, OnlyProbedPortsCanBeChosen) {
    sim::PtyPair port3;
    ASSERT_TRUE(port3.isOpen());
    qputenv("Q4_COM3", port3.slaveName().toLocal8Bit());
    Start();
    EXPECT_FALSE(window->mnuSet_COMx[0]->isEnabled());
    EXPECT_FALSE(window->mnuSet_COMx[1]->isEnabled());
    EXPECT_TRUE(window->mnuSet_COMx[2]->isEnabled());
    EXPECT_FALSE(window->mnuSet_COMx[3]->isEnabled());
    EXPECT_TRUE(window->mnuSet_COMx[0]->isChecked());
    EXPECT_EQ(ComPortNumber(), 1);
    window->mnuSet_COMx[2]->trigger();
    EXPECT_EQ(ComPortNumber(), 3);
    EXPECT_FALSE(window->mnuSet_COMx[0]->isChecked());
    EXPECT_TRUE(window->mnuSet_COMx[2]->isChecked());
    EXPECT_EQ(port3.readExactly(5, 1000), QByteArray("ATI1\r"));
}

TEST_F(MainWindowTest, AboutBoxShowsTheCurrentLanguage) {
    Start();
    window->mnuSet_LanC->trigger();
    QString label, button;
    dialogs.modalAction = [&](QDialog& dialog) {
        auto& about = dynamic_cast<frmAbout&>(dialog);
        label = about.lblAbout->text();
        button = about.CmdOk->text();
        about.CmdOk->click();
    };
    window->ToolButton(QStringLiteral("About"))->trigger();
    EXPECT_EQ(dialogs.shownWindows, QStringList{QString::fromUtf8("关于 Q4")});
    const QStringList lines = label.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QString::fromUtf8("Q4 对讲机编程软件"));
    EXPECT_EQ(lines[1], QString::fromUtf8("用于 Q4"));
    EXPECT_EQ(lines[2], QString());
    EXPECT_EQ(lines[3], QString::fromUtf8("版本 2.1"));
    EXPECT_TRUE(lines[4].startsWith(QString::fromUtf8("发布 ")));
    EXPECT_EQ(button, QString::fromUtf8("确定(&O)"));
}

}  // namespace
}  // namespace q4
