/*
 * Checks a table of interface texts in three languages, indexed 0 to kSoftFaceTextLast, against
 * hand-written expectations and against rules that hold between the languages. The current
 * language and the text table are shared state: the language has to be set first, then
 * InitSoftFaceTexts called, and only then are the texts read with SoftFaceText. Build performs
 * these steps in that order and copies the result out, so a test can hold several languages side
 * by side although the table holds one at a time. The fixture puts the earlier language and its
 * table back after each test, which keeps the tests independent of their order.
 */
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <span>

#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// One expected English text. Rows may stand in any order (76 follows 116 below), because each is
// looked up by its index and not by its position.
struct Listed {
    // Used directly as a subscript into a Snapshot, which does not check bounds, so it must lie in
    // 0 to kSoftFaceTextLast. Each index should appear once: one test loads the rows into a map,
    // where a later duplicate would replace the earlier row.
    int index;
    // UTF-8, compared character for character. Blanks at the end therefore count, as in "A Grp "
    // at 718, and so do case and punctuation.
    const char* en;
};

// Every index that the interface reads, with its English text; "" marks an index that is read
// and must stay empty in every language.
const Listed kEnglish[] = {
    {0, "New"},
    {1, "Open"},
    {2, "Save"},
    {3, "Read"},
    {4, "Write"},
    {5, "Port"},
    {6, "Help"},
    {7, "Exit"},
    {8, "Print"},
    {16, "Harrowby ZR-5 Radio Software"},
    {20, "&File"},
    {21, "&New"},
    {22, "&Open"},
    {23, "&Save"},
    {24, "S&ave As"},
    {25, "&Exit"},
    {26, "&Program"},
    {27, "&Read"},
    {28, "&Write"},
    {29, "&Option"},
    {30, "Optional &Feature"},
    {31, "&Settings"},
    {32, "&Communication Port"},
    {33, "&Language Settings"},
    {34, "&Simplified Chinese"},
    {35, "&English"},
    {36, "&Help"},
    {37, "Help &Topic"},
    {38, "&About"},
    {39, "&Model"},
    {40, "&Test Mode"},
    {41, "&Test Frequency"},
    {42, "&Batch Write Test Data"},
    {43, "&Print"},
    {44, "&Additional frq. range"},
    {45, "&DTMF"},
    {46, "&Key Assignment"},
    {47, "&Lock Channel Interface"},
    {48, "&Auto Read/Write Radio"},
    {49, "&Radio Version"},
    {57, "Traditional Chinese"},
    {58, "Lock Face(&D)"},
    {60, "Communication Port"},
    {61, "Set"},
    {62, "Communication Port"},
    {63, "OK"},
    {64, "Cancel"},
    {68, "Language has changed, you need to restart the software."},
    {69, "This software Can't support this radio!Please use special radio software or contact with dealers!"},
    {70, "Notice"},
    {73, "Are you sure want to exit?"},
    {74, "All data will be cleared,continue?"},
    {82, "TempData has changed,Do you want to save it now?"},
    {83, "Wrong file type!"},
    {84, "Save file failed!"},
    {85, "File Name:"},
    {86, "Save file failed!"},
    {87, "This file comes with the software and can't be overwritten!"},
    {94, "Ready"},
    {116, "Interface Locked"},
    {76, "Communicating,wait a minute"},
    {77, "Communication success"},
    {78, "Communication failed"},
    {100, "&Read"},
    {101, "&Write"},
    {102, "Communicate"},
    {125, "Writing..."},
    {126, "Reading..."},
    {156, "Communication"},
    {165, "Read Successful"},
    {166, "Read Failed"},
    {168, "Try To Write..."},
    {169, "Write Successful"},
    {173, "Write Fail"},
    {174, "Try To Read....."},
    {177, "Try Times"},
    {260, "Off"},
    {261, "s"},
    {262, "Off"},
    {263, "Off"},
    {264, "Chinese"},
    {265, "English"},
    {266, "Off"},
    {267, "Tone-"},
    {269, "2.50K"},
    {270, "5.00K"},
    {271, "6.25K"},
    {272, "10.0K"},
    {273, "12.5K"},
    {274, "15.0K"},
    {275, "20.0K"},
    {276, "25.0K"},
    {277, "30.0K"},
    {278, "50.0K"},
    {279, "100.0K"},
    {282, "Simple"},
    {283, "Normal"},
    {284, "Advanced"},
    {285, "1--Off"},
    {286, "2--120 Degree"},
    {287, "3--180 Degree"},
    {288, "4--240 Degree"},
    {289, "5--Freqency"},
    {290, "6--120 + Freq"},
    {291, "7--180 + Freq"},
    {292, "8--240 + Freq"},
    {293, "Off"},
    {294, "s"},
    {295, "Off"},
    {296, "0.5s"},
    {297, "1.0s"},
    {298, "1.5s"},
    {299, "2.0s"},
    {300, "2.5s"},
    {301, "3.0s"},
    {312, "s"},
    {313, "Off"},
    {314, "A"},
    {315, "B"},
    {316, "C"},
    {317, "D"},
    {318, "*"},
    {319, "#"},
    {320, "Off"},
    {321, "Glint"},
    {322, "s"},
    {323, "Tx Inhibit"},
    {324, "Tx/Rx Inhibit"},
    {331, "Local"},
    {332, "Local And Distance"},
    {347, "Tone 1"},
    {348, "Tone 2"},
    {353, "Off"},
    {356, "Harrowby ZR-5"},
    {366, "Continuous"},
    {371, "Model Type"},
    {372, "Frequency"},
    {373, "Custom"},
    {374, "Custom"},
    {375, "Min [MHz]"},
    {376, "Max [MHz]"},
    {377, "OK"},
    {378, "Cancel"},
    {382, "Channel Info"},
    {395, "s"},
    {410, "Model Info"},
    {411, "Function Para1"},
    {412, "Function Para2"},
    {413, "DTMF"},
    {414, "2-TONE"},
    {420, "A Group"},
    {421, "B Group"},
    {422, "VHF Range"},
    {423, "UHF Range"},
    {430, "Level"},
    {431, "SK1(Short)"},
    {432, "SK1(Long)"},
    {433, "SK2(Short)"},
    {434, "SK2(Long)"},
    {437, "Edit Ch"},
    {438, "Busy Ch"},
    {439, "A Group Ch"},
    {440, "B Group Ch"},
    {441, "Auto Select"},
    {450, "Model"},
    {451, "Frequency"},
    {452, "[Input:Chinese,0-9,A-Z,etc]"},
    {453, "[Input:Chinese,0-9,A-Z,etc]"},
    {454, "Time-out Timer[s]"},
    {455, "TOT Pre-alert[s]"},
    {456, "Voice Annunciation"},
    {457, "Power On Tone Sort"},
    {458, "Squelch Level[SQL]"},
    {459, "Key Lock Mode"},
    {460, "Menu Show Time"},
    {461, "A Group Mode"},
    {462, "B Group Mode"},
    {463, "Tail Del Mode"},
    {464, "Auto Power Off[APO]"},
    {465, "VOX Gain Level"},
    {466, "VOX Delay Time[s]"},
    {467, "Priority"},
    {468, "Priority Channel"},
    {469, "Revert Channel"},
    {470, "Scan Mode"},
    {471, "Dropout Delay Time[s]"},
    {472, "Tx Dwell Time[s]"},
    {473, "Save Mode"},
    {474, "Low Battery Tone Sort"},
    {475, "Low Bat Alarm Interval"},
    {476, "SK1(Hold Time)"},
    {477, "SK2(Hold Time)"},
    {478, "Radio Work Mode"},
    {479, "Radio Sql"},
    {480, "Radio Volume"},
    {481, "Radio CH"},
    {482, "Show Mode"},
    {483, "Alarm Type"},
    {484, "Local Alarm Time"},
    {485, "Tx Time Distance Alarm"},
    {486, "Rx Time Distance Alarm"},
    {487, "Alarm Cycle"},
    {488, "Tx Ani"},
    {489, "Channel Select"},
    {490, "A Group Alarm Ch"},
    {491, "ABR"},
    {492, "Wait Back Lig"},
    {493, "Tx Back Lig"},
    {494, "Rx Back Lig"},
    {495, "First Digit Delay Time[ms]"},
    {496, "Digit Last Time[ms]"},
    {497, "Digit Interval Time[ms]"},
    {498, "PTT ID Pause Time"},
    {499, "Auto Reset Timer"},
    {500, "ID Group Code"},
    {501, "Call Alert"},
    {502, "Stun Group Code"},
    {503, "Stun Type"},
    {504, "Auto Reset Timer"},
    {505, "First Digit Delay Time[ms]"},
    {506, "Vox Compare Voltage"},
    {507, "2-Tone,Tail Tone,DTMF Volume"},
    {508, "B Group Alarm Ch"},
    {509, "Two Way Radio Vol Level"},
    {510, ""},
    {511, "A Group Pri Ch"},
    {512, "B Group Pri Ch"},
    {513, ""},
    {514, ""},
    {515, "B Group Sec CH"},
    {516, "A Group Sec CH"},
    {517, ""},
    {518, "Time Back Fir CH"},
    {519, "B Group Fir CH"},
    {520, "A Group Fir CH"},
    {521, "Tx Select"},
    {522, "Step"},
    {523, ""},
    {524, ""},
    {525, "Mic Volume"},
    {526, "Menu Sort"},
    {550, "Input new code"},
    {551, "An Power On"},
    {552, "CH Name Show"},
    {553, "Beep"},
    {554, "Tx End Tone"},
    {555, "Monitor End Tone"},
    {556, "Rx Freq Tail Tone When No CTCSS Or DCS Decode"},
    {557, "Tx Freq Tail Tone When No CTCSS Or DCS Encode"},
    {558, "Ani"},
    {559, "Transmit Inhibit while Receiving"},
    {560, "No Mic Allow Vox"},
    {561, "Scan Start Beep"},
    {562, "Scan Exit Beep"},
    {563, "Scan Light"},
    {564, "Battery Save"},
    {565, "Low Bat Can Tx"},
    {566, "An:Battery Voltage"},
    {567, "Orange Light On Low"},
    {568, "Low Bat Annunciation"},
    {569, "Low Bat Tone"},
    {570, "Notice Bat Voltage When Power On"},
    {571, "Auto Power Off When Too High Battery Voltage"},
    {572, "Auto Power Off When Too Low Battery Voltage"},
    {573, "Enable Radio"},
    {574, "Enable Rx When Radio On"},
    {575, "No Rx Respond: PTT ID No Pause"},
    {576, "Side Tone"},
    {577, "Call Alert Tone"},
    {578, "Side Tone"},
    {579, "DTMF Key Lock"},
    {580, "Ani"},
    {581, "Show Phone Book"},
    {582, "Double Work"},
    {583, "Key Lock"},
    {584, "Up/Down Enable"},
    {585, "Enable Vox When No MicroPhone"},
    {586, "Monitor A/B Channel"},
    {587, "Support All CTCSS/DCS"},
    {588, "Allow Ent TestMode"},
    {620, "Restore Default Setting"},
    {621, "Delete Group Channel"},
    {622, "Default"},
    {623, ">>"},
    {624, ""},
    {650, "Program Code"},
    {651, "New Program Code"},
    {652, "Message1"},
    {653, "Message2"},
    {654, "PTT ID Begin of Tx"},
    {655, "PTT ID End of Tx"},
    {656, "ID Code"},
    {657, "Stun Code"},
    {658, "Power On Msg A"},
    {659, "Power On Msg B"},
    {660, "Power On Code"},
    {661, "Full Reset Code"},
    {680, "Model Info"},
    {681, "Channel Inofrmation"},
    {682, "Optional Features"},
    {683, "VOX"},
    {684, "SCAN"},
    {685, "Battery"},
    {686, "Key Assign"},
    {687, "Radio"},
    {688, "Embedded Msg"},
    {689, "Power On Set"},
    {690, "Alarm Set"},
    {691, "Back Light"},
    {692, "DTMF Enc"},
    {693, "DTMF Dec"},
    {694, "Stun"},
    {695, "Autodial List"},
    {696, "Phone Book"},
    {697, "2-Tone List"},
    {698, "2-Tone Enc"},
    {699, "Fir/Sec Channel"},
    {710, "Manual"},
    {711, "Auto"},
    {712, "Auto+Save"},
    {713, "CH"},
    {714, "Frequency"},
    {715, "CH+Frequency"},
    {716, "Off"},
    {717, "Hour"},
    {718, "A Grp "},
    {719, "B Grp "},
    {720, "TO"},
    {721, "CO"},
    {722, "SE"},
    {723, "VFO"},
    {724, "CH"},
    {725, "Off"},
    {726, "Voltage"},
    {727, "Power On Message"},
    {728, "Continue"},
    {729, "s"},
    {730, "No"},
    {731, "Yes"},
    {732, "Fixed CH"},
    {733, "Select CH"},
    {734, "Off"},
    {735, "On"},
    {736, "Auto"},
    {737, "Color1"},
    {738, "Color2"},
    {739, "Color3"},
    {740, "Off"},
    {741, "None"},
    {811, "1--Off"},
    {812, "2--Auto Dial"},
    {813, "3--CALL"},
    {814, "4--Scan"},
    {815, "5--Vox"},
    {816, "6--Monitor"},
    {817, "7--Adjust Power Level"},
    {818, "8--Emergency Alarm    "},
    {819, "9--DTMF IN    "},
    {820, "10--Switch Radio"},
    {821, "11--Lamp"},
    {822, "12--Volume ++"},
    {823, "13--Volume --"},
    {824, "14--Fir CH"},
    {825, "15--Sec CH"},
    {826, "16--Squelch Off"},
    {827, "17--Squelch Off Momentary"},
    {828, "18--1750Hz"},
    {879, "Set Volume"},
    {880, "Volume"},
    {881, "Level"},
    {882, "Default"},
    {883, "Use This Set"},
    {884, "OK"},
    {885, "Volume Mode 2"},
    {890,
     "The radio software this program carries is a stand-in and is not written to a radio! On a test bench, "
     "set AllowStandInSoft=1 in section [Soft] of the settings file."},
    {891, "Cannot open %1: no such device. Check the cable, or choose another port."},
    {892, "No access to %1: add your user to the group '%2' (sudo usermod -aG %2 $USER) and log in again."},
    {893, "No access to %1: ask the administrator for read and write rights to it."},
    {894, "%1 is in use by another program: close that program or choose another port."},
    {895, "Cannot open %1: %2"},
    {896, "%1 is not a serial port: choose another port."},
    {897, "%1 does not take the settings \"%2\": choose another port."},
    {898, "Cannot open %1, and the system gives no reason: choose another port."},
    {899, "%1 is gone: check the cable."},
};

// One text in all three languages. The indexes used in the two tables of this type also appear in
// kEnglish, so a change to an English wording has to be made in both places or one of the two
// wording tests fails.
struct ThreeLanguages {
    int index;
    const char* zhHans;
    const char* zhHant;
    const char* en;
};

// Texts whose wording is fixed in all three languages.
const ThreeLanguages kFixedWording[] = {
    {16, "HarrowbyZR-5对讲机写频软件", "HarrowbyZR-5對講機寫頻軟體", "Harrowby ZR-5 Radio Software"},
    {34, "中文简体(&C)", "中文簡體(&C)", "&Simplified Chinese"},
    {35, "English(&E)", "English(&E)", "&English"},
    {57, "中文繁体(&T)", "中文繁體(&T)", "Traditional Chinese"},
    {68, "Language has changed, you need to restart the software.",
     "Language has changed, you need to restart the software.",
     "Language has changed, you need to restart the software."},
    {69, "本写频软件不支持此对讲机的读写,请选择专用的版本或与代理商联系!",
     "本寫頻軟體不支援此對講機的讀寫,請選擇專用的版本或與代理商聯繫!",
     "This software Can't support this radio!Please use special radio software or contact with dealers!"},
    {70, "提示", "提示", "Notice"},
    {73, "你要退出吗?", "你要退出嗎?", "Are you sure want to exit?"},
    {74, "当前所有信道数据将被清除，是否继续?", "當前所有通道資料將被清除，是否繼續?",
     "All data will be cleared,continue?"},
    {82, "文件内容已经改变,想保存文件吗?", "檔內容已經改變,想保存檔嗎?",
     "TempData has changed,Do you want to save it now?"},
    {83, "错误的文件类型!", "錯誤的檔類型!", "Wrong file type!"},
    {84, "保存文件出错!", "保存檔出錯!", "Save file failed!"},
    {85, "文件名:", "檔案名:", "File Name:"},
    {86, "写文件出错!", "寫文件出錯!", "Save file failed!"},
    {87, "此文件随软件提供,不能被覆盖!", "此檔隨軟體提供,不能被覆蓋!",
     "This file comes with the software and can't be overwritten!"},
    {94, "就绪", "就緒", "Ready"},
    {116, "信道界面已锁定", "通道介面已鎖定", "Interface Locked"},
    {285, "0--无", "0--無", "1--Off"},
    {286, "1--120度", "1--120度", "2--120 Degree"},
    {287, "2--180度", "2--180度", "3--180 Degree"},
    {288, "3--240度", "3--240度", "4--240 Degree"},
    {289, "4--频率", "4--頻率", "5--Freqency"},
    {290, "5--120度+频率", "5--120度+頻率", "6--120 + Freq"},
    {291, "6--180度+频率", "6--180度+頻率", "7--180 + Freq"},
    {292, "7--240度+频率", "7--240度+頻率", "8--240 + Freq"},
    {356, "Harrowby ZR-5", "Harrowby ZR-5", "Harrowby ZR-5"},
    {410, "信道信息", "通道資訊", "Model Info"},
    {430, "级", "級", "Level"},
};

// The Chinese wording of one or more entries of every other block.
const ThreeLanguages kChineseSamples[] = {
    {3, "读频", "讀頻", "Read"},
    {5, "端口", "通訊埠", "Port"},
    {20, "文件(&F)", "檔案(&F)", "&File"},
    {25, "退出(&Q)", "退出(&Q)", "&Exit"},
    {47, "锁定信道界面(&L)", "鎖定通道介面(&L)", "&Lock Channel Interface"},
    {58, "锁定界面(&D)", "鎖定介面(&D)", "Lock Face(&D)"},
    {60, "通信端口", "通訊埠", "Communication Port"},
    {63, "确定", "確定", "OK"},
    {76, "正在通信,请稍候", "正在通訊,請稍候", "Communicating,wait a minute"},
    {100, "读频(&R)", "讀頻(&R)", "&Read"},
    {101, "写频(&W)", "寫頻(&W)", "&Write"},
    {165, "读频成功", "讀頻成功", "Read Successful"},
    {177, "尝试次数", "嘗試次數", "Try Times"},
    {261, "秒", "秒", "s"},
    {267, "提示音-", "提示音-", "Tone-"},
    {373, "自定义", "自訂", "Custom"},
    {382, "信道信息", "通道資訊", "Channel Info"},
    {420, "A组", "A組", "A Group"},
    {454, "发射限时[秒]", "發射限時[秒]", "Time-out Timer[s]"},
    {526, "菜单类型", "選單類型", "Menu Sort"},
    {552, "显示信道名称", "顯示通道名稱", "CH Name Show"},
    {620, "恢复默认设置", "恢復預設設定", "Restore Default Setting"},
    {652, "信息1", "訊息1", "Message1"},
    {688, "内置信息", "內建訊息", "Embedded Msg"},
    {717, "小时", "小時", "Hour"},
    {718, "A组", "A組", "A Grp "},
    {741, "无", "無", "None"},
    {818, "8--紧急报警    ", "8--緊急警報    ", "8--Emergency Alarm    "},
    {828, "18--1750Hz", "18--1750Hz", "18--1750Hz"},
    {879, "音量设置", "音量設定", "Set Volume"},
    {885, "音量模式2", "音量模式2", "Volume Mode 2"},
    {890,
     "程序自带的对讲机软件只是替代品,不能写入对讲机!在测试台上可于设置文件的[Soft]中设AllowStandInSoft=1。",
     "程式自帶的對講機軟體只是替代品,不能寫入對講機!在測試台上可於設定檔的[Soft]中設AllowStandInSoft=1。",
     "The radio software this program carries is a stand-in and is not written to a radio! On a test bench, "
     "set AllowStandInSoft=1 in section [Soft] of the settings file."},
    {891, "无法打开%1：设备不存在。请检查连接线，或选择其他端口。",
     "無法開啟%1：裝置不存在。請檢查連接線，或選擇其他通訊埠。",
     "Cannot open %1: no such device. Check the cable, or choose another port."},
    {892, "无权访问%1：请把你的用户加入“%2”组（sudo usermod -aG %2 $USER），然后重新登录。",
     "無權存取%1：請把你的使用者加入「%2」群組（sudo usermod -aG %2 $USER），然後重新登入。",
     "No access to %1: add your user to the group '%2' (sudo usermod -aG %2 $USER) and log in again."},
    {893, "无权访问%1：请向管理员申请它的读写权限。", "無權存取%1：請向管理員申請它的讀寫權限。",
     "No access to %1: ask the administrator for read and write rights to it."},
    {894, "%1正被其他程序占用：请关闭该程序或选择其他端口。",
     "%1正被其他程式佔用：請關閉該程式或選擇其他通訊埠。",
     "%1 is in use by another program: close that program or choose another port."},
    {895, "无法打开%1：%2", "無法開啟%1：%2", "Cannot open %1: %2"},
    {896, "%1不是串口：请选择其他端口。", "%1不是序列埠：請選擇其他通訊埠。",
     "%1 is not a serial port: choose another port."},
    {897, "%1不接受设置“%2”：请选择其他端口。", "%1不接受設定「%2」：請選擇其他通訊埠。",
     "%1 does not take the settings \"%2\": choose another port."},
    {898, "无法打开%1，系统未说明原因：请选择其他端口。", "無法開啟%1，系統未說明原因：請選擇其他通訊埠。",
     "Cannot open %1, and the system gives no reason: choose another port."},
    {899, "%1已断开：请检查连接线。", "%1已斷線：請檢查連接線。", "%1 is gone: check the cable."},
};

// The languages that every cross-language test walks through. English stands last, so AllLanguages
// leaves the shared table and the current language in English.
constexpr int kLanguages[] = {kLangSimplifiedChinese, kLangTraditionalChinese, kLangEnglish};

// The texts of one language, all 1001 entries.
using Snapshot = std::array<QString, kSoftFaceTextLast + 1>;

// Rebuilds the shared table in the given language and returns a copy of it. The caller's copy
// stays as it is when a later Build overwrites the table. The side effect remains after the
// return: the current language is then the one given, or English if the value was out of range.
Snapshot Build(int language) {
    // Must come before InitSoftFaceTexts, which takes the language from here; the other way round,
    // the snapshot would hold the texts of the language set before.
    CurrentLanguage() = language;
    InitSoftFaceTexts();
    Snapshot texts;
    // The upper bound is inclusive, since kSoftFaceTextLast is a valid index and the array is one
    // entry longer than that number.
    for (int i = 0; i <= kSoftFaceTextLast; ++i) texts[static_cast<size_t>(i)] = SoftFaceText(i);
    return texts;
}

// Picks the column of a row that belongs to a language. English is the fallback, so a value other
// than the two Chinese constants also yields the English text.
const char* TextIn(const ThreeLanguages& row, int language) {
    return language == kLangSimplifiedChinese    ? row.zhHans
           : language == kLangTraditionalChinese ? row.zhHant
                                                 : row.en;
}

// Guards the shared language setting and text table. Tests may call Build as often as they like
// and need not clean up themselves.
class SoftFaceTexts : public ::testing::Test {
protected:
    void SetUp() override { saved_ = CurrentLanguage(); }
    // Restoring the language alone would not be enough: the table would still hold the texts of
    // the last Build, so it is rebuilt to match.
    void TearDown() override {
        CurrentLanguage() = saved_;
        InitSoftFaceTexts();
    }

    // Returns one snapshot for each entry of kLanguages, keyed by the language constant. The
    // builds run one after another on the same table, which is why each result has to be copied
    // before the next one starts.
    static std::map<int, Snapshot> AllLanguages() {
        std::map<int, Snapshot> all;
        for (int language : kLanguages) all[language] = Build(language);
        return all;
    }

private:
    // The initial value is only a placeholder, as SetUp overwrites it before the test body runs.
    int saved_ = kLangEnglish;
};

// Looks from the list to the table only. An index that has text but no row in kEnglish goes
// unnoticed here and is caught by ListedIndexesHaveTextAndAllOthersAreEmpty.
TEST_F(SoftFaceTexts, EnglishTextsAreTheListedOnes) {
    const Snapshot en = Build(kLangEnglish);
    for (const Listed& row : kEnglish) {
        EXPECT_EQ(en[static_cast<size_t>(row.index)], QString::fromUtf8(row.en)) << row.index;
    }
}

// Compares each row of both three-language tables in each language. For index 3 that means 读频, 讀頻
// and "Read", each looked up in its own snapshot.
TEST_F(SoftFaceTexts, TextsOfEveryLanguage) {
    auto all = AllLanguages();
    // The two tables have different lengths and thus different array types; viewing both as spans
    // lets one loop handle them. The spans own nothing, which is fine because the tables live as
    // long as the program.
    for (std::span<const ThreeLanguages> table :
         {std::span<const ThreeLanguages>(kFixedWording), std::span<const ThreeLanguages>(kChineseSamples)}) {
        for (const ThreeLanguages& row : table) {
            for (int language : kLanguages) {
                EXPECT_EQ(all[language][static_cast<size_t>(row.index)],
                          QString::fromUtf8(TextIn(row, language)))
                    << "index " << row.index << " language " << language;
            }
        }
    }
}

// Holds the set of filled indexes equal to the set in kEnglish, in every language. A new text
// therefore needs a row in kEnglish, and a text added in one language but forgotten in another
// fails for the language that lacks it.
TEST_F(SoftFaceTexts, ListedIndexesHaveTextAndAllOthersAreEmpty) {
    std::map<int, QString> listed;
    for (const Listed& row : kEnglish) listed[row.index] = QString::fromUtf8(row.en);
    for (const auto& [language, texts] : AllLanguages()) {
        for (int i = 0; i <= kSoftFaceTextLast; ++i) {
            const QString& text = texts[static_cast<size_t>(i)];
            const auto it = listed.find(i);
            // False in two cases: the index has no row, or its row holds "". Index 3 ("Read") must
            // have text, 510 (listed as "") must not, and 9 (no row) must not.
            const bool mustHaveText = it != listed.end() && !it->second.isEmpty();
            // Comparing the two truth values checks both directions at once: a missing text fails,
            // and so does an unexpected one.
            EXPECT_EQ(!text.isEmpty(), mustHaveText) << "index " << i << " language " << language;
        }
        // These have no row in kEnglish, so the loop above already covers them today. Naming them
        // here keeps them empty even if someone adds a row for one of them.
        for (int i : {136, 886, 900, 1000}) EXPECT_TRUE(texts[static_cast<size_t>(i)].isEmpty());
        // The same indexes that kEnglish lists with "". Giving one of them a wording in the list
        // would satisfy the loop above but still fail here.
        for (int i : {510, 513, 514, 517, 523, 524, 624})
            EXPECT_TRUE(texts[static_cast<size_t>(i)].isEmpty());
    }
    // One step beyond each end of the table: SoftFaceText has to answer with an empty text instead
    // of reading outside it. The table is in English at this point, left so by AllLanguages.
    EXPECT_TRUE(SoftFaceText(-1).isEmpty());
    EXPECT_TRUE(SoftFaceText(kSoftFaceTextLast + 1).isEmpty());
}

// Checks relations between the languages without repeating the wording. The literals 1, 2 and 3
// stand for simplified Chinese, traditional Chinese and English and must match the constants: for
// an unknown key, operator[] on the map would insert a snapshot of empty texts and the comparisons
// would run on those.
TEST_F(SoftFaceTexts, SameAndDifferentWordingAcrossLanguages) {
    auto all = AllLanguages();
    auto text = [&](int language, int index) { return all[language][static_cast<size_t>(index)]; };
    // Texts that read the same in all languages: a fixed message, an abbreviation and a symbol.
    // The loops below add the runs "2.50K" to "100.0K" and "A" to "#".
    QList<int> identical = {68, 413, 623};
    for (int i = 269; i <= 279; ++i) identical << i;
    for (int i = 314; i <= 319; ++i) identical << i;
    for (int i : identical) {
        // Comparing both Chinese versions with English is enough, since two texts equal to a third
        // are equal to each other.
        EXPECT_EQ(text(1, i), text(3, i)) << i;
        EXPECT_EQ(text(2, i), text(3, i)) << i;
    }
    // Inequality does not carry over in that way, so all three pairs are compared: the first and
    // third could match although both differ from the second.
    EXPECT_NE(text(1, 16), text(2, 16));
    EXPECT_NE(text(2, 16), text(3, 16));
    EXPECT_NE(text(1, 16), text(3, 16));
    // Save failed and write failed read alike in English only.
    EXPECT_EQ(text(3, 84), text(3, 86));
    // In simplified Chinese 84 is 保存文件出错! and 86 is 写文件出错!. The two indexes must therefore stay
    // separate, even though English alone would suggest that they can be merged.
    EXPECT_NE(text(1, 84), text(1, 86));
    EXPECT_NE(text(2, 84), text(2, 86));
}

// Checks first that exactly the intended captions carry one '&' marker, then that each Chinese
// caption ends with the right key. The order matters to the reader of a failure: a missing marker
// in English also makes the expected key in the second part wrong.
TEST_F(SoftFaceTexts, AccessKeys) {
    auto all = AllLanguages();
    // Chinese captions end with the key in parentheses: the English key letter, except these.
    const std::map<int, QChar> ownChineseKey = {{25, u'Q'}, {32, u'P'}, {34, u'C'}, {41, u'F'},
                                                {48, u'F'}, {49, u'V'}, {57, u'T'}};
    // The complete set of captions with an access key: 20 to 49 from the loop below, plus these
    // four. A new caption with '&' must be added here, or the count below expects zero markers in
    // it.
    QSet<int> keyed = {57, 58, 100, 101};
    for (int i = 20; i <= 49; ++i) keyed << i;
    for (int language : kLanguages) {
        for (int i = 0; i <= kSoftFaceTextLast; ++i) {
            const QString& text = all[language][static_cast<size_t>(i)];
            // Index 57 is the one keyed caption without a marker in English ("Traditional
            // Chinese"), while both Chinese versions end with (&T).
            const bool englishUnmarked = language == kLangEnglish && i == 57;
            // An exact count also rejects a second marker, and a stray '&' in ordinary text such
            // as a message.
            EXPECT_EQ(text.count(u'&'), keyed.contains(i) && !englishUnmarked ? 1 : 0)
                << "index " << i << " language " << language;
        }
    }
    for (int i : keyed) {
        const QString& en = all[kLangEnglish][static_cast<size_t>(i)];
        const qsizetype marker = en.indexOf(u'&');
        // The key is the letter after the marker, in upper case: "S&ave As" at 24 gives 'A' and
        // the ending "(&A)". For 25 the exception applies, so "&Exit" is paired with 退出(&Q). Index
        // 57 needs its entry in the exceptions, because its English text has no marker to derive a
        // key from.
        const QChar key = ownChineseKey.contains(i) ? ownChineseKey.at(i) : en.at(marker + 1).toUpper();
        const QString ending = QStringLiteral("(&") + key + u')';
        EXPECT_TRUE(all[kLangSimplifiedChinese][static_cast<size_t>(i)].endsWith(ending)) << i;
        EXPECT_TRUE(all[kLangTraditionalChinese][static_cast<size_t>(i)].endsWith(ending)) << i;
    }
}

// Covers texts whose form matters beyond the wording: lists whose entries begin with their number,
// and pieces that are put together with a number.
TEST_F(SoftFaceTexts, NumberedListsAndNumberFragments) {
    auto all = AllLanguages();
    auto text = [&](int language, int index) { return all[language][static_cast<size_t>(index)]; };
    for (int k = 0; k < 8; ++k) {
        // The same entry is numbered from 0 in Chinese and from 1 in English. With k = 3, index
        // 288 starts with "3--" in both Chinese versions and with "4--" in English. The dashes
        // belong to the comparison, so a longer number cannot pass for a shorter one.
        EXPECT_TRUE(text(1, 285 + k).startsWith(QString::number(k) + "--")) << k;
        EXPECT_TRUE(text(2, 285 + k).startsWith(QString::number(k) + "--")) << k;
        EXPECT_TRUE(text(3, 285 + k).startsWith(QString::number(k + 1) + "--")) << k;
    }
    for (int language : kLanguages) {
        for (int k = 0; k < 18; ++k) {
            // This list counts from 1 in all languages: k = 0 is index 811 with "1--", and k = 17
            // is index 828 with "18--".
            EXPECT_TRUE(text(language, 811 + k).startsWith(QString::number(k + 1) + "--")) << 811 + k;
        }
        // Units and prefixes joined with a number carry no digit of their own and no blank at the join.
        for (int i : {261, 267, 294, 312, 321, 322, 395, 430, 717, 729}) {
            const QString& t = text(language, i);
            EXPECT_FALSE(t.contains(QRegularExpression("[0-9]"))) << i;
            // Trimming has to change nothing, which rules out blanks at either end; "Tone-" at 267
            // passes because its dash is not a blank.
            EXPECT_EQ(t, t.trimmed()) << i;
        }
        // The English group prefixes and two side-key entries keep their trailing blanks; the
        // Chinese group prefixes have none.
        const bool english = language == kLangEnglish;
        // Comparing with the flag demands the blank in English and forbids it in both Chinese
        // versions: "A Grp " against A组.
        EXPECT_EQ(text(language, 718).endsWith(u' '), english);
        EXPECT_EQ(text(language, 719).endsWith(u' '), english);
        // Together with the check for one blank above, this fixes the English prefix at exactly
        // one.
        EXPECT_FALSE(text(language, 718).endsWith(u"  "));
        // Four blanks are the minimum that passes, in each language; more would pass too.
        EXPECT_TRUE(text(language, 818).endsWith(u"    "));
        EXPECT_TRUE(text(language, 819).endsWith(u"    "));
    }
}

// Finds a text that was put in the wrong Chinese column, or converted only in part, at any index.
// It complements the sample tables, which compare the Chinese wording of selected entries only.
TEST_F(SoftFaceTexts, EachChineseVersionUsesItsOwnScript) {
    // Characters whose simplified and traditional forms differ, in pairs.
    const QString simplified =
        QStringLiteral("设读写频关开动码键锁声电机级发报远选项组时间单简扫灯体数据测试启复认");
    // Paired with the string above by position, so both must have the same length and order when
    // characters are added. Each character has to fit in one QChar, since the loop steps through
    // single code units.
    const QString traditional =
        QStringLiteral("設讀寫頻關開動碼鍵鎖聲電機級發報遠選項組時間單簡掃燈體數據測試啟復認");
    auto all = AllLanguages();
    for (int i = 0; i <= kSoftFaceTextLast; ++i) {
        const QString& hans = all[kLangSimplifiedChinese][static_cast<size_t>(i)];
        const QString& hant = all[kLangTraditionalChinese][static_cast<size_t>(i)];
        for (qsizetype k = 0; k < simplified.size(); ++k) {
            // A character that is written the same in both scripts is allowed in both versions;
            // without this skip, such a pair would make correct texts fail.
            if (simplified[k] == traditional[k]) continue;
            // For the first pair, 设 must not occur in a traditional text and 設 must not occur in a
            // simplified one.
            EXPECT_FALSE(hans.contains(traditional[k])) << "index " << i;
            EXPECT_FALSE(hant.contains(simplified[k])) << "index " << i;
        }
    }
}

// The values lie just below and above the valid range 1 to 3, and further out on both sides. Each
// must produce the full English table, not merely a few English texts.
TEST_F(SoftFaceTexts, LanguageOutsideTheRangeBecomesEnglish) {
    const Snapshot english = Build(kLangEnglish);
    for (int language : {0, 4, -1, 100}) {
        // Leaves Chinese texts in the table first. If an invalid language made InitSoftFaceTexts
        // do nothing, the next snapshot would still be Chinese and the comparison would fail,
        // whereas leftover English texts would hide it.
        Build(kLangSimplifiedChinese);
        EXPECT_EQ(Build(language), english) << language;
        // Build has just stored the invalid value in the current language, so reading English here
        // shows that InitSoftFaceTexts corrects the setting itself and does not merely choose
        // English texts.
        EXPECT_EQ(CurrentLanguage(), kLangEnglish) << language;
    }
    // The counterpart: a valid language must come through the build unchanged, so the correction
    // does not touch it.
    for (int language : kLanguages) {
        Build(language);
        EXPECT_EQ(CurrentLanguage(), language);
    }
}

// Building twice in a row must not add to or alter what is already there. From the second language
// on, the first build also starts from a table filled with other texts.
TEST_F(SoftFaceTexts, BuildingAgainGivesTheSameTable) {
    for (int language : kLanguages) {
        // Has to be a copy taken before the second build; a reference into the shared table would
        // only be compared with itself.
        const Snapshot first = Build(language);
        EXPECT_EQ(Build(language), first) << language;
    }
}

}  // namespace
}  // namespace k6
