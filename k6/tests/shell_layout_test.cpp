#include <QApplication>
#include <QFile>
#include <QPushButton>

#include "k6/channels/ChGrid.h"
#include "k6/channels/frmChMem.h"
#include "k6/link/PortChoice.h"
#include "k6/link/Profile.h"
#include "k6/service/frmToolCom.h"
#include "k6/shell/frmCommun.h"
#include "k6/tests/LayoutCheck.h"
#include "k6/tests/shell_fixture.h"

namespace k6::test {
namespace {

// Every text of the main window, the channel grid, the port dialog and the progress window fits
// its control, in each language, at the window size the program starts with.
class LayoutTest : public ShellFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The shipped settings file: its channel-grid definition sets the column widths.
        ASSERT_TRUE(QFile::copy(QStringLiteral(K6_SHIPPED_SETTINGS), SettingsFilePath()));
        QFile(SettingsFilePath()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        WriteProfileString(QStringLiteral("Setting"), QStringLiteral("FirRun"), QStringLiteral("0"),
                           SettingsFilePath());
        writeTemplate();
    }
};

TEST_P(LayoutTest, NoTextIsClipped) {
    // Ports with devices of the usual length, told in the status bar and the port dialog; the
    // fixture's port set takes the variables back at the end.
    for (int n = kPortFirst; n <= kPortLast; ++n)
        qputenv("K6_COM" + QByteArray::number(n), "/dev/ttyUSB" + QByteArray::number(n + 9));
    mdifrmMain& w = startMainWindow(GetParam());
    w.show();
    QApplication::processEvents();
    QStringList clipped = ClippedTexts(&w);

    ChGrid* grid = w.channelWindow().vsfgGridCh;
    grid->setCellText(1, 1, QStringLiteral("446.00625"));
    grid->setCellText(1, 2, QStringLiteral("446.00625"));
    clipped << ClippedCells(grid);

    frmToolCom ports(&w);
    ports.show();
    QApplication::processEvents();
    clipped << ClippedTexts(&ports);

    frmCommun& progress = FrmCommun();
    progress.show();
    QApplication::processEvents();
    clipped << ClippedTexts(&progress);
    // The transfers' status texts, numbers at their widest, fit the word-wrapped status label
    // (the refusal of an unknown radio, too long for it, has its own message box).
    const QRect room = progress.lblComStatus->contentsRect();
    const QFontMetrics fm(progress.lblComStatus->font());
    const QString statuses[] = {
        SoftFaceText(76),
        SoftFaceText(77),
        SoftFaceText(78),
        SoftFaceText(125) + QStringLiteral("100 %"),
        SoftFaceText(126) + QStringLiteral("100 %"),
        SoftFaceText(165),
        SoftFaceText(166),
        SoftFaceText(168) + QStringLiteral(" 24"),
        SoftFaceText(169),
        SoftFaceText(173),
        SoftFaceText(174),
        SoftFaceText(177) + QStringLiteral(" 24"),
    };
    for (const QString& status : statuses) {
        const QRect need = fm.boundingRect(room, Qt::TextWordWrap, StatusLineBreaks(status));
        if (need.width() > room.width() || need.height() > room.height())
            clipped << QStringLiteral("status '%1' needs %2x%3 px, has %4x%5")
                           .arg(status)
                           .arg(need.width())
                           .arg(need.height())
                           .arg(room.width())
                           .arg(room.height());
    }
    progress.hide();

    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
}

// A maximised channel window shows no empty button: the one captionless button on show is the
// small factory-prompt button of the channel page.
TEST_P(LayoutTest, MaximisedChannelWindowShowsNoEmptyButton) {
    mdifrmMain& w = startMainWindow(GetParam());
    w.showMaximized();
    QApplication::processEvents();
    frmChMem& ch = w.channelWindow();
    QStringList empty;
    for (QPushButton* b : ch.findChildren<QPushButton*>())
        if (b->isVisible() && b->text().isEmpty() && b->icon().isNull() && b != ch.settingsButton(4))
            empty << QStringLiteral("%1 at %2,%3").arg(b->objectName()).arg(b->x()).arg(b->y());
    EXPECT_TRUE(empty.isEmpty()) << empty.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, LayoutTest,
                         ::testing::Values(kLangSimplifiedChinese, kLangTraditionalChinese, kLangEnglish),
                         LanguageCaseName);

}  // namespace
}  // namespace k6::test
