#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QWidget>

#include <vector>

#include "k6/channels/ChannelMemory.h"
#include "k6/link/ComFrames.h"
#include "k6/link/Images.h"
#include "k6/link/LinkState.h"
#include "k6/link/LinkTexts.h"
#include "k6/link/Profile.h"
#include "k6/link/modCommun.h"
#include "k6/shell/frmCommun.h"
#include "k6/state/OneWindow.h"
#include "k6/state/ProgramState.h"
#include "k6/state/SharedState.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// What the last test changed must not reach the next one: one reset brings the images, the
// link, the channel tables, the shell's values, the texts and the kept windows back to their
// start, and what callers hold keeps pointing at the live tables.
TEST(StateReset, OneCallPutsTheProgramBackToItsStart) {
    uint8_t& flashByte = FlashImage()[0x1234];
    LinkState& link = Link();
    flashByte = 0x5A;
    ExtRamImage()[0x10] = 0x01;
    link.ComErr = kTrue;
    link.CurrentPort = 7;
    ChTable()[0][0] = 14625000;
    ChNameDat()[3][0] = 0x41;
    InitComCode();
    SettingsFilePath() = QStringLiteral("/somewhere/tovrand.def");
    Shell().ChLockState = kShowLock;
    CurrentLanguage() = kLangSimplifiedChinese;
    InitSoftFaceTexts();
    const QString chineseNotice = SoftFaceText(kTextNotice);
    FrmCommun();
    ASSERT_TRUE(FrmCommunLoaded());

    State().reset();

    EXPECT_EQ(&FlashImage()[0x1234], &flashByte);
    EXPECT_EQ(&Link(), &link);
    EXPECT_EQ(flashByte, 0x00);
    EXPECT_EQ(ExtRamImage()[0x10], 0x00);
    EXPECT_EQ(link.ComErr, kFalse);
    EXPECT_EQ(link.CurrentPort, 1);
    EXPECT_EQ(ChTable()[0][0], 0);
    EXPECT_EQ(ChNameDat()[3][0], 0xFF);
    EXPECT_TRUE(ComCode().TxCodeTable[0].isEmpty());
    EXPECT_TRUE(SettingsFilePath().isEmpty());
    EXPECT_EQ(Shell().ChLockState, kShowNo);
    EXPECT_EQ(CurrentLanguage(), kLangEnglish);
    EXPECT_NE(SoftFaceText(kTextNotice), chineseNotice);
    EXPECT_FALSE(SoftFaceText(kTextNotice).isEmpty());
    EXPECT_FALSE(FrmCommunLoaded());
}

// A kept window that went another way (closed and deleted, or deleted with its owner) is
// forgotten at once; the reset then has nothing left to delete.
TEST(StateReset, AWindowDeletedElsewhereIsForgotten) {
    auto* owner = new QWidget;
    auto& part = State().part<OneWindow<QWidget>>();
    part.window = new QWidget(owner);
    delete owner;
    EXPECT_TRUE(part.window.isNull());
    State().reset();
    EXPECT_TRUE(part.window.isNull());

    part.window = new QWidget;
    State().reset();
    EXPECT_TRUE(part.window.isNull());
}

// Parts go back in the reverse order of their first use, so a window made after the tables it
// shows is closed while those tables are still whole.
TEST(StateReset, PartsGoBackInReverseOrderOfFirstUse) {
    // Later cases reset these parts too, with nobody watching.
    static std::vector<int>* order = nullptr;
    struct First {
        int value = 0;
        void reset() {
            if (order) order->push_back(1);
            value = 0;
        }
    };
    struct Second {
        int value = 0;
        void reset() {
            if (order) order->push_back(2);
            value = 0;
        }
    };
    std::vector<int> seen;
    order = &seen;
    State().part<First>().value = 1;
    State().part<Second>().value = 2;
    State().reset();
    order = nullptr;
    EXPECT_EQ(seen, (std::vector<int>{2, 1}));
    EXPECT_EQ(State().part<First>().value, 0);
    EXPECT_EQ(State().part<Second>().value, 0);
}

// The progress window hears the link's status and Stop box only while it lives. A window that
// outlives a reset hears nothing more (a reset leaves nobody listening), and deleting it later
// neither crashes nor takes the new window's hearing away.
TEST(StateReset, ProgressWindowHearsTheLinkWhileItLivesAndNotAcrossAReset) {
    frmCommun& first = FrmCommun();
    ShowCommunStatus(QStringLiteral("one"));
    ShowCommunStopBox();
    EXPECT_EQ(first.lblComStatus->text(), QStringLiteral("one"));
    EXPECT_FALSE(first.chkStopCom->isHidden());
    ResetFrmCommun();
    ShowCommunStatus(QStringLiteral("nobody"));
    ShowCommunStopBox();

    auto* straddler = new frmCommun;
    State().reset();
    ShowCommunStatus(QStringLiteral("after the reset"));
    ShowCommunStopBox();
    EXPECT_TRUE(straddler->lblComStatus->text().isEmpty());
    EXPECT_TRUE(straddler->chkStopCom->isHidden());

    frmCommun& fresh = FrmCommun();
    delete straddler;
    ShowCommunStatus(QStringLiteral("two"));
    ShowCommunStopBox();
    EXPECT_EQ(fresh.lblComStatus->text(), QStringLiteral("two"));
    EXPECT_FALSE(fresh.chkStopCom->isHidden());
}

}  // namespace
}  // namespace k6
