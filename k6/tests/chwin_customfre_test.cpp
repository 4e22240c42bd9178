/*
 * Drives the custom frequency range dialog through its text boxes and buttons. OK either keeps the
 * typed limits or falls back to the whole range, and in both cases starts a new file; Cancel
 * changes nothing. The typed texts and the resulting range live outside the dialog and outlast it,
 * so the fixture clears them before each case.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "k6/channels/ChGridEdit.h"
#include "k6/channels/ChRecordCodec.h"
#include "k6/channels/frmCustomFre.h"
#include "k6/tests/shell_fixture.h"

namespace k6::test {
namespace {

// The custom frequency range dialog over the started main window.
class ChwinCustomFre : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        startEnglishWithTemplate();
        dialogs.shownTexts.clear();
        frmCustomFre::mstrFreMin().clear();
        frmCustomFre::mstrFreMax().clear();
        CustomFreRange() = {};
    }
    // Opens the dialog, types the limits and presses OK; the dialog closes itself.
    void enter(const QString& lower, const QString& upper) {
        // The guarded pointer turns null once the dialog is deleted. Deferred deletions are sent
        // by hand because no event loop runs here to do it.
        QPointer<frmCustomFre> d = window->newCustomFreDialog();
        d->show();
        d->txtFreMin->setText(lower);
        d->txtFreMax->setText(upper);
        QTest::mouseClick(d->cmdOk, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(d.isNull());
    }
};

TEST_F(ChwinCustomFre, OkKeepsAnAcceptedRangeAndTheTypedTexts) {
    auto* d = window->newCustomFreDialog();
    EXPECT_EQ(d->windowTitle(), "Custom");
    EXPECT_EQ(d->lblFreMin->text(), "Min [MHz]");
    EXPECT_EQ(d->txtFreMin->text(), "120");
    EXPECT_EQ(d->txtFreMax->text(), "520");
    d->close();

    enter(QStringLiteral("136"), QStringLiteral("174"));
    // The range counts in steps of 10 Hz, so 136 MHz is 13600000.
    EXPECT_EQ(CustomFreRange(), (CustomFreRangeValues{13600000, 17400000, 12000000, 55000000}));
    auto* again = window->newCustomFreDialog();
    EXPECT_EQ(again->txtFreMin->text(), "136");
    EXPECT_EQ(again->txtFreMax->text(), "174");
    again->close();

    // Equal limits are accepted, as the lower one only must not exceed the upper one.
    enter(QStringLiteral("150"), QStringLiteral("150"));
    EXPECT_EQ(CustomFreRange(), (CustomFreRangeValues{15000000, 15000000, 12000000, 55000000}));
}

TEST_F(ChwinCustomFre, RefusedLimitsFallBackToTheWholeRange) {
    // In turn: lower limit under 120, upper limit over 520, limits reversed, and a text that is no
    // number.
    const std::pair<const char*, const char*> cases[] = {
        {"100", "174"}, {"136", "530"}, {"174", "136"}, {"1x", "174"}};
    for (const auto& [lo, hi] : cases) {
        CustomFreRange() = {};
        enter(QString::fromLatin1(lo), QString::fromLatin1(hi));
        EXPECT_EQ(CustomFreRange(), kCustomFreDefault) << lo << " " << hi;
        EXPECT_EQ(frmCustomFre::mstrFreMin(), "120");
        EXPECT_EQ(frmCustomFre::mstrFreMax(), "520");
    }
}

TEST_F(ChwinCustomFre, OkStartsANewFileEvenWhenRefusedAndCancelStartsNothing) {
    Shell().CurrentFilePath = path("mine.NDat");
    // The mark in the first channel shows whether the image was replaced: a new file wipes it,
    // Cancel must leave it.
    FlashImage()[ChRecordAddr(1)] = 0x12;
    enter(QStringLiteral("100"), QStringLiteral("174"));
    EXPECT_EQ(Shell().CurrentFilePath, Shell().DefaultFilePath);
    EXPECT_EQ(Shell().MsgBoxAnswer, kMsgYes);
    EXPECT_EQ(FlashImage()[ChRecordAddr(1)], 0xFF);  // the template's empty channel
    EXPECT_TRUE(window->statusAddressText().endsWith(Shell().DefaultFilePath));

    Shell().CurrentFilePath = path("mine.NDat");
    FlashImage()[ChRecordAddr(1)] = 0x12;
    QPointer<frmCustomFre> d = window->newCustomFreDialog();
    d->show();
    QTest::mouseClick(d->cmdCancel, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(d.isNull());
    EXPECT_EQ(Shell().CurrentFilePath, path("mine.NDat"));
    EXPECT_EQ(FlashImage()[ChRecordAddr(1)], 0x12);
    // The range is still the default set by the refused OK above, because Cancel does not touch
    // it.
    EXPECT_EQ(CustomFreRange(), kCustomFreDefault);
    EXPECT_TRUE(dialogs.shownTexts.isEmpty());
}

}  // namespace
}  // namespace k6::test
