#include <QApplication>
#include <QFile>

#include "k6/channels/ChGrid.h"
#include "k6/channels/frmChMem.h"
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
    progress.hide();

    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, LayoutTest,
                         ::testing::Values(kLangSimplifiedChinese, kLangTraditionalChinese, kLangEnglish),
                         LanguageCaseName);

}  // namespace
}  // namespace k6::test
