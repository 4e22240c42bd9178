/*
 * Checks the texts the program takes from its string table in English (index 0) and Chinese (index
 * 1), the wording for a port that does not open, and the reading of the stored language value. The
 * current language is global, and Text, ChannelGridHeaderTexts and PortOpenFailureText all follow
 * it. Tests that switch it therefore go back to English at their end. PortOpenFailureText is fed
 * hand-made facts, so these tests need no device.
 */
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
        // The Chinese text of an id is stored 1000 higher: 1000 is the English File menu and 2000
        // the Chinese one. ResourceString takes the stored id directly and does not depend on the
        // language.
        EXPECT_EQ(ResourceString(c.id + 1000), QString::fromUtf8(c.chinese));
    }
    SetLanguageIndex(0);
}

// A missing entry is nullopt from ResourceString, but an empty string from Text, so callers of
// Text need not handle a missing id. The indexes 2 and -1 name no language and leave English in
// force.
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
// user's language naming the port with its device, with what to do next; the system's own words
// stay its own.
TEST(StringTable, PortFailureFollowsWhatWasFoundInEachLanguage) {
    const QString joinable = QStringLiteral("dialout");
    // Each case names only the facts that matter to it; members left out keep the defaults of
    // PortOpenFacts. Designated initialisers must follow the order in which the struct declares
    // them.
    struct Case {
        const char* what;
        PortOpenFacts facts;
        const char* english;
        const char* chinese;
    };
    // Several facts can hold at once, and the cases fix which one is told. A device that is no
    // serial port is reported as such even without rights to it, and missing rights are reported
    // ahead of a lock by another program.
    const Case cases[] = {
        {"no rights, joining the group helps",
         {.userHasAccess = false, .group = joinable, .groupMayReadWrite = true},
         "No access to COM2 (/dev/ttyS1): add your user to the group 'dialout' (sudo usermod -aG dialout "
         "$USER) and log in again.",
         "无权访问COM2 (/dev/ttyS1)：请将您的用户加入组“dialout”（sudo usermod -aG dialout "
         "$USER）后重新登录。"},
        {"no rights, group unknown",
         {.userHasAccess = false, .groupMayReadWrite = true},
         "No access to COM2 (/dev/ttyS1): ask the administrator for read and write rights to it.",
         "无权访问COM2 (/dev/ttyS1)：请向管理员申请对它的读写权限。"},
        {"no rights and a lock too",
         {.userHasAccess = false, .group = joinable, .groupMayReadWrite = true, .inUse = true},
         "No access to COM2 (/dev/ttyS1): add your user to the group 'dialout' (sudo usermod -aG dialout "
         "$USER) and log in again.",
         "无权访问COM2 (/dev/ttyS1)：请将您的用户加入组“dialout”（sudo usermod -aG dialout "
         "$USER）后重新登录。"},
        {"held by another program",
         {.group = QStringLiteral("root"), .inUse = true},
         "COM2 (/dev/ttyS1) is in use by another program: close that program or choose another port.",
         "COM2 (/dev/ttyS1)正被其他程序占用：请关闭该程序或选择其他端口。"},
        {"gone",
         {.exists = false},
         "Cannot open COM2 (/dev/ttyS1): no such device. Check the cable, or choose another port.",
         "无法打开COM2 (/dev/ttyS1)：设备不存在。请检查连接线，或选择其他端口。"},
        {"no terminal",
         {.serialPort = false},
         "COM2 (/dev/ttyS1) is not a serial port: choose another port.",
         "COM2 (/dev/ttyS1)不是串口：请选择其他端口。"},
        {"no terminal, and no rights either",
         {.serialPort = false, .userHasAccess = false, .group = joinable},
         "COM2 (/dev/ttyS1) is not a serial port: choose another port.",
         "COM2 (/dev/ttyS1)不是串口：请选择其他端口。"},
        {"settings refused",
         {.group = joinable, .refusedSettings = QStringLiteral("9600,n,8,1")},
         "Cannot apply \"9600,n,8,1\" to COM2 (/dev/ttyS1): choose another port.",
         "无法将设置“9600,n,8,1”应用于COM2 (/dev/ttyS1)：请选择其他端口。"},
        {"other",
         {.group = joinable},
         "Cannot open COM2 (/dev/ttyS1): Input/output error",
         "无法打开COM2 (/dev/ttyS1)：Input/output error"},
    };
    for (const Case& c : cases) {
        PortOpenFacts facts = c.facts;
        facts.port = QStringLiteral("COM2 (/dev/ttyS1)");
        // Every case gets the system's error text, yet only the last one, where nothing else was
        // found, may show it.
        facts.qtError = QStringLiteral("Input/output error");
        SetLanguageIndex(0);
        // Compared as UTF-8 std::string, which lets a failure print the Chinese text legibly.
        EXPECT_EQ(PortOpenFailureText(facts).toStdString(), c.english) << c.what;
        SetLanguageIndex(1);
        EXPECT_EQ(PortOpenFailureText(facts).toStdString(), c.chinese) << c.what;
    }
    SetLanguageIndex(0);
}

// Joining the device's group is advised only when it would help: the group may read and write the
// device and the user is not in it yet. Root's group is never offered. Otherwise only the
// administrator can give the rights.
TEST(StringTable, JoiningTheGroupIsAdvisedOnlyWhenItHelps) {
    struct Case {
        bool groupMayReadWrite, userInGroup, groupIsRoot, userOwnsDevice;
        bool join;
    };
    // The first eight rows are all combinations of group rights, membership and root group for a
    // user who does not own the device. The ninth repeats the one row that advises joining, but
    // for the owner.
    const Case cases[] = {
        {true, false, false, false, true},   {true, true, false, false, false},
        {false, false, false, false, false}, {false, true, false, false, false},
        {true, false, true, false, false},   {true, true, true, false, false},
        {false, false, true, false, false},  {false, true, true, false, false},
        {true, false, false, true, false},
    };
    for (const Case& c : cases) {
        PortOpenFacts facts;
        facts.port = QStringLiteral("COM1 (/dev/ttyUSB0)");
        // Without this the function would not get to the question of rights, and the other facts
        // would not matter.
        facts.userHasAccess = false;
        // Root's group is told by its name.
        facts.group = c.groupIsRoot ? QStringLiteral("root") : QStringLiteral("uucp");
        facts.groupMayReadWrite = c.groupMayReadWrite;
        facts.userInGroup = c.userInGroup;
        // For a file's owner the system applies the owner's permission bits and not the group's,
        // so joining the group would give the owner nothing.
        facts.userOwnsDevice = c.userOwnsDevice;
        const char* english = c.join ? "No access to COM1 (/dev/ttyUSB0): add your user to the group 'uucp' "
                                       "(sudo usermod -aG uucp $USER) and log in again."
                                     : "No access to COM1 (/dev/ttyUSB0): ask the administrator for read and "
                                       "write rights to it.";
        const char* chinese =
            c.join ? "无权访问COM1 (/dev/ttyUSB0)：请将您的用户加入组“uucp”（sudo usermod -aG uucp "
                     "$USER）后重新登录。"
                   : "无权访问COM1 (/dev/ttyUSB0)：请向管理员申请对它的读写权限。";
        SCOPED_TRACE(testing::Message()
                     << "group rights " << c.groupMayReadWrite << ", user in group " << c.userInGroup
                     << ", root " << c.groupIsRoot << ", owner " << c.userOwnsDevice);
        SetLanguageIndex(0);
        EXPECT_EQ(PortOpenFailureText(facts).toStdString(), english);
        SetLanguageIndex(1);
        EXPECT_EQ(PortOpenFailureText(facts).toStdString(), chinese);
    }
    SetLanguageIndex(0);
}

TEST(LanguageValue, StoredTextsParse) {
    struct Case {
        const char* stored;
        int language;
    };
    // The leading number counts and trailing letters are ignored; &h starts a hexadecimal one.
    // Fractions are rounded with halves going to the even number: 0.5 gives 0, and 1.5 gives 2,
    // which is no language and so English. Larger numbers are not cut down to a byte, or &h101
    // (257) would pass as 1.
    const Case cases[] = {
        {"", 0},    {"0", 0},   {"1", 1},   {"1abc", 1},  {"abc1", 0}, {"&h1", 1}, {"&H1", 1},
        {"&h0", 0}, {"&hg", 0}, {" 1", 1},  {"1.4", 1},   {"0.6", 1},  {"1.5", 0}, {"0.5", 0},
        {"2", 0},   {"-1", 0},  {"256", 0}, {"&h101", 0}, {"01", 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseLanguageValue(QString::fromUtf8(c.stored)), c.language) << '"' << c.stored << '"';
}

// The order of these texts is the order of the grid's columns, with the channel number at index 0.
// PTT ID at index 10 reads the same in both languages.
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
