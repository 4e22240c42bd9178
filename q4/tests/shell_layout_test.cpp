#include <QAction>
#include <QApplication>

#include "q4/channels/ChannelPanel.h"
#include "q4/channels/frmSelColumns.h"
#include "q4/shell/frmAbout.h"
#include "q4/tests/CommandsWindowFixture.h"
#include "q4/tests/LayoutCheck.h"
#include "q4/tuning/frmLogin.h"

namespace q4 {
namespace {

// Every text of the main window, the channel grid and panel and the small dialogs fits its
// control in each language, at the window size the program starts with.
class LayoutTest : public test::CommandsWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(LayoutTest, NoTextIsClipped) {
    (GetParam() == 1 ? window->mnuSet_LanC : window->mnuSet_LanE)->trigger();
    MakeChannel(1, QStringLiteral("446.00625"), QStringLiteral("ABC123"));
    QApplication::processEvents();
    QStringList clipped = test::ClippedTexts(window.get());
    clipped << test::ClippedCells(pane->ChannelGrid);

    window->mnuSet_GUI->trigger();
    QApplication::processEvents();
    clipped << test::ClippedTexts(window->PicGUI);
    window->mnuSet_GUI->trigger();

    frmAbout about(window.get());
    frmLogin login(window.get());
    frmSelColumns columns(window.get());
    for (QWidget* dialog : std::initializer_list<QWidget*>{&about, &login, &columns}) {
        dialog->show();
        QApplication::processEvents();
        clipped << test::ClippedTexts(dialog);
        dialog->hide();
    }
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, LayoutTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? std::string("Chinese") : std::string("English");
                         });

}  // namespace
}  // namespace q4
