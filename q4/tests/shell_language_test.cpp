#include <gtest/gtest.h>

#include "q4/core/StringTable.h"
#include "q4/platform/SerialPort.h"

namespace q4 {
namespace {

TEST(StringTable, TextsFollowTheLanguage) {
    struct Case {
        int id;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {1000, "&File", "文件(&F)"},
        {1111, "File hasn't been saved, save it now?", "文件尚未保存，是否现在保存？"},
        {1239, "CH", "信道"},
        {1716, "Visible Columns", "可见列选择 "},  // trailing blank kept
        {1736, "Alarm delay", "报警延时"},
    };
    for (const Case& c : cases) {
        SetLanguageIndex(0);
        EXPECT_EQ(Text(c.id), QString::fromUtf8(c.english));
        SetLanguageIndex(1);
        EXPECT_EQ(Text(c.id), QString::fromUtf8(c.chinese));
        EXPECT_EQ(ResourceString(c.id + 1000), QString::fromUtf8(c.chinese));
    }
    SetLanguageIndex(0);
}

TEST(StringTable, MissingIdsAndLanguagesHaveNoText) {
    EXPECT_EQ(ResourceString(1005), std::nullopt);
    EXPECT_EQ(ResourceString(999), std::nullopt);
    EXPECT_EQ(ResourceString(3000), std::nullopt);
    EXPECT_EQ(Text(1737), QString());
    SetLanguageIndex(2);
    EXPECT_EQ(LanguageIndex(), 0);
    SetLanguageIndex(-1);
    EXPECT_EQ(LanguageIndex(), 0);
}

// Why a port would not open follows what was found of it, not Qt's error code, and is said in the
// user's language naming the port with its device: joining a group is advised only when the user
// lacks the rights and the group is one a user may join; the system's own words stay its own.
TEST(StringTable, PortFailureFollowsWhatWasFoundInEachLanguage) {
    struct Case {
        const char* what;
        bool exists, userHasAccess;
        const char* group;
        bool inUse;
        const char* refusedSettings;
        const char* english;
        const char* chinese;
    };
    const Case cases[] = {
        {"no rights, group dialout", true, false, "dialout", false, "",
         "No access to COM2 (/dev/ttyS1): add your user to the group 'dialout' (sudo usermod -aG dialout "
         "$USER) "
         "and log in again.",
         "无权访问COM2 (/dev/ttyS1)：请将您的用户加入组“dialout”（sudo usermod -aG dialout "
         "$USER）后重新登录。"},
        {"no rights, group root", true, false, "root", false, "",
         "No access to COM2 (/dev/ttyS1): ask the administrator for read and write rights to it.",
         "无权访问COM2 (/dev/ttyS1)：请向管理员申请对它的读写权限。"},
        {"no rights, group unknown", true, false, "", false, "",
         "No access to COM2 (/dev/ttyS1): ask the administrator for read and write rights to it.",
         "无权访问COM2 (/dev/ttyS1)：请向管理员申请对它的读写权限。"},
        {"no rights and a lock too", true, false, "dialout", true, "",
         "No access to COM2 (/dev/ttyS1): add your user to the group 'dialout' (sudo usermod -aG dialout "
         "$USER) "
         "and log in again.",
         "无权访问COM2 (/dev/ttyS1)：请将您的用户加入组“dialout”（sudo usermod -aG dialout "
         "$USER）后重新登录。"},
        {"held by another program", true, true, "root", true, "",
         "COM2 (/dev/ttyS1) is in use by another program: close that program or choose another port.",
         "COM2 (/dev/ttyS1)正被其他程序占用：请关闭该程序或选择其他端口。"},
        {"gone", false, true, "", false, "", "Cannot open COM2 (/dev/ttyS1): no such device.",
         "无法打开COM2 (/dev/ttyS1)：设备不存在。"},
        {"settings refused", true, true, "dialout", false, "9600,n,8,1",
         "Cannot apply \"9600,n,8,1\" to COM2 (/dev/ttyS1).",
         "无法将设置“9600,n,8,1”应用于COM2 (/dev/ttyS1)。"},
        {"other", true, true, "dialout", false, "", "Cannot open COM2 (/dev/ttyS1): Input/output error",
         "无法打开COM2 (/dev/ttyS1)：Input/output error"},
    };
    for (const Case& c : cases) {
        PortOpenFacts facts;
        facts.port = QStringLiteral("COM2 (/dev/ttyS1)");
        facts.exists = c.exists;
        facts.userHasAccess = c.userHasAccess;
        facts.group = QString::fromLatin1(c.group);
        facts.inUse = c.inUse;
        facts.refusedSettings = QString::fromLatin1(c.refusedSettings);
        facts.qtError = QStringLiteral("Input/output error");
        SetLanguageIndex(0);
        EXPECT_EQ(PortOpenFailureText(facts).toStdString(), c.english) << c.what;
        SetLanguageIndex(1);
        EXPECT_EQ(PortOpenFailureText(facts).toStdString(), c.chinese) << c.what;
    }
    SetLanguageIndex(0);
}

TEST(LanguageValue, StoredTextsParse) {
    struct Case {
        const char* stored;
        int language;
    };
    const Case cases[] = {
        {"", 0},    {"0", 0},   {"1", 1},   {"1abc", 1},  {"abc1", 0}, {"&h1", 1}, {"&H1", 1},
        {"&h0", 0}, {"&hg", 0}, {" 1", 1},  {"1.4", 1},   {"0.6", 1},  {"1.5", 0}, {"0.5", 0},
        {"2", 0},   {"-1", 0},  {"256", 0}, {"&h101", 0}, {"01", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLanguageValue(QString::fromUtf8(c.stored)), c.language) << '"' << c.stored << '"';
}

TEST(StringTable, GridHeaderInBothLanguages) {
    SetLanguageIndex(0);
    EXPECT_EQ(ChannelGridHeaderTexts(),
              (QStringList{"CH", "RX Freq", "TX Freq", "Decode", "Encode", "TX Power", "Scan Add", "W/N",
                           "CH.Name", "BCL", "PTT ID", "VOX", "Option", "Scrambler", "More"}));
    SetLanguageIndex(1);
    const QStringList chinese = ChannelGridHeaderTexts();
    EXPECT_EQ(chinese.at(0), QString::fromUtf8("信道"));
    EXPECT_EQ(chinese.at(10), QStringLiteral("PTT ID"));
    EXPECT_EQ(chinese.at(14), QString::fromUtf8("更多"));
    SetLanguageIndex(0);
}

}  // namespace
}  // namespace q4
