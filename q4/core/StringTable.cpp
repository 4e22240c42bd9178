/*
 * Looks up the interface texts in two languages, words the message for a port that would not open,
 * and reads a stored language setting. One shared value, gLanguageIndex, selects the language and
 * is read at each lookup, so strings fetched before a change keep their old language. Text passes
 * through TextIn to ResourceString, which reduces a Chinese id to its base id and searches kTexts
 * by bisection. Port messages sit in a second table that is indexed directly by enum value. Both
 * tables depend on their row order, which is checked at compile time.
 */
#include "q4/core/StringTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <type_traits>

#include "q4/platform/SerialPort.h"

namespace q4 {
namespace {

// One row carries both languages, so an id has a text in each or in neither. ResourceString
// decodes the strings as UTF-8, so the compiler must store these literals in that encoding.
struct TextEntry {
    int id;  // base id of the English text; the Chinese twin has id + 1000
    const char* english;
    const char* chinese;
};

// Sorted by id. Texts stand exactly as shown, access-key ampersands and spacing included.
constexpr TextEntry kTexts[] = {
    {1000, "&File", "文件(&F)"},
    {1001, "&New", "新建(&N)"},
    {1002, "&Open", "打开(&O)"},
    {1003, "&Save", "保存(&S)"},
    {1004, "Save &As", "另存为(&A)"},
    {1006, "E&xit", "退出(&X)"},
    {1007, "&Model", "机型(&M)"},
    {1008, "&Model Information", "机型信息(&M)"},
    {1009, "&Edit", "编辑(&E)"},
    {1010, "&Optional Features", "可选功能(&O)"},
    {1011, "&Key Assignment", "键设定(&K)"},
    {1014, "Embedded &Message", "嵌入信息(&M)"},
    {1015, "&Program", "项目(&P)"},
    {1016, "&Read from Radio", "从对讲机读取数据(&R)"},
    {1017, "&Write to Radio", "向对讲机写入数据(&W)"},
    {1021, "&Setup", "设置(&S)"},
    {1022, "&Communication Port", "通信端口(&C)"},
    {1023, "&Language Setup", "语言设置(&L)"},
    {1024, "&Help", "帮助(&H)"},
    {1026, "&About...", "关于...(&A)"},
    {1027, "New", "新建"},
    {1028, "Open", "打开"},
    {1029, "Save", "保存"},
    {1031, "&Read", "读取(&R)"},
    {1032, "&Write", "写入(&W)"},
    {1033, "&RADIO", "收音机编辑(&R)"},
    {1034, "About Q4", "关于Q4"},
    {1035, "&English", "英语(&E)"},
    {1036, "&Chinese", "中文(&C)"},
    {1037, "Copy", "复制"},
    {1038, "Paste", "粘贴"},
    {1039, "Clear", "清除"},
    {1042, "QT/DQT Deviation", "QT/DQT频偏设置"},
    {1045, "&Apply", "应用(&A)"},
    {1046, "&Close", "关闭(&C)"},
    {1047, "Side Tone", "侧音"},
    {1048, "Num", "编号"},
    {1049, "CallList", "呼叫列表"},
    {1050, "Fast Call List", "快速呼叫列表"},
    {1051, "Code", "码"},
    {1052, "2-Tone", "两音"},
    {1053, "5-Tone", "五音"},
    {1054, "&Advanced", "高级(&A)"},
    {1055, "Advanced", "高级"},
    {1057, "&Transfer", "传输(&T)"},
    {1058, "&Use Alternate GUI", "使用交互界面(&U)"},
    {1059, "&Single-Click Edit", "单击进行编辑(&S)"},
    {1060, "&Manual", "手动设置(&M)"},
    {1061, "&View", "视图(&V)"},
    {1062, "&Buttons", "按键(&B)"},
    {1063, "&Status Window", "状态窗口(&S)"},
    {1064, "&Visible Columns...", "可见列选择..(&V)"},
    {1065, "&Delete", "删除(&D)"},
    {1066, "Select &All", "全选(&A)"},
    {1067, "&Inverse", "反选(&I)"},
    {1100, "On", "开"},
    {1101, "Off", "关"},
    {1102, "&OK", "确定(&O)"},
    {1103, "&Cancel", "取消(&C)"},
    {1104, "None", "无"},
    {1105, "Auto", "自动"},
    {1107, "All data will be cleared.", "所有数据将被清空。"},
    {1110, "File has been modified, save it now?", "当前文件已被修改，是否现在保存？"},
    {1111, "File hasn't been saved, save it now?", "文件尚未保存，是否现在保存？"},
    {1112, "Incorrect File Type.", "文件类型不正确。"},
    {1200, "RX Freq", "接收频率"},
    {1202, "TX Freq", "发射频率"},
    {1205, "Channel", "信道"},
    {1206, "Frequency", "频率"},
    {1208, "RX", "接收"},
    {1210, "TX", "发射"},
    {1211, "Decode", "解码"},
    {1212, "Encode", "编码"},
    {1213, "TX Power", "发射功率"},
    {1214, "Low", "低"},
    {1215, "High", "高"},
    {1216, "W/N", "宽/窄"},
    {1217, "Wide", "宽带"},
    {1218, "Narrow", "窄带"},
    {1219, "Scan Add", "扫描添加"},
    {1220, "Del", "删除"},
    {1221, "Add", "添加"},
    {1222, "Option", "可选"},
    {1226, "Carrier", "载波"},
    {1229, "Frequency is out of range.", "频率超出范围。"},
    {1233, "Option Signal", "可选信令"},
    {1239, "CH", "信道"},
    {1247, "Name", "名称"},
    {1251, "Compand", "压扩"},
    {1252, "Scramble", "扰频"},
    {1253, "VOX", "声控"},
    {1254, "BCL", "繁忙锁定"},
    {1258, "Power", "功率"},
    {1308, "Model Type", "机型类型"},
    {1316, "Embedded Message", "嵌入信息"},
    {1323, "RADIO PROGRAMMING SOFTWARE", "对讲机编程软件"},
    {1324, "FOR", "用于"},
    {1325, "VERSION", "版本"},
    {1326, "RELEASE", "发布"},
    {1334, "About", "关于"},
    {1400, "Optional Features", "可选功能"},
    {1404, "Time Out Timer", "超时定时器"},
    {1408, "Squelch Level", "静噪电平"},
    {1414, "Beep Tone", "提示音"},
    {1415, "Battery Save", "省电模式"},
    {1419, "ANI", "身份识别码"},
    {1430, "Scan Modes", "扫描模式"},
    {1431, "VOX Gain Lever", "声控增益电平"},
    {1432, "VOX Delay Time", "声控延时"},
    {1433, "VOX Inhibit on Receive", "接收时声控禁止"},
    {1434, "Roger Tone", "通话结束提示音"},
    {1435, "Lamp", "背景灯"},
    {1436, "MsgMode", "信息显示模式"},
    {1437, "Inhibit Receiver When Radio Working", "收音机工作时禁用接收器"},
    {1439, "PowerOn Msg", "开机信息"},
    {1440, "Channel Dis", "信道显示模式"},
    {1443, "Power On", "开机"},
    {1447, "Time", "时间"},
    {1451, "sec", "秒"},
    {1453, "Radio", "收音机"},
    {1454, "DC", "电压"},
    {1455, "MSG", "信息"},
    {1456, "Seek", "搜索"},
    {1464, "Standard", "标准"},
    {1472, "Cancel code squelch when press PTT", "按下PTT时取消编码静噪"},
    {1473, "Chord", "语音提示"},
    {1500, "DTMF", "DTMF(双音多频)"},
    {1503, "First Digit Time [ms]", "首位数码时间[毫秒]"},
    {1516, "DTMF Signalling", "DTMF信令"},
    {1517, "Code Squelch", "代码静噪"},
    {1518, "Selective Call", "选择呼叫"},
    {1519, "Intermediate Code", "中间代码"},
    {1520, "Group Code", "组呼码"},
    {1528, "Auto Reset Timer [s]", "自动复位定时器[秒]"},
    {1532, "Digit Time(ms)", "数码宽度(毫秒)"},
    {1533, "Inter Digit Time(ms)", "数码间隔(毫秒)"},
    {1600, "Cannot Open Communication Port.", "无法打开通信端口。"},
    {1602, "Do you wish to continue?", "是否继续？"},
    {1603, "Write data to radio.", "向对讲机写入数据。"},
    {1604, "Completion percentage", "完成进度"},
    {1607, "Check Connection. Retry or Cancel?", "检测连接。重试或取消？"},
    {1608, "Reading completed!", "成功读完！"},
    {1609, "Writing completed!", "成功写完！"},
    {1633, "Read data from radio", "从对讲机读取数据"},
    {1634, "Write data to radio", "向对讲机写入数据"},
    {1638, "Model type is wrong.", "机型类型错误。"},
    {1647, "Manual", "手动设置"},
    {1652, "Now Reading !", "正在读取！"},
    {1653, "Now Writting !", "正在写入！"},
    {1660, "More", "更多"},
    {1661, "BOT", "发射开始"},
    {1662, "EOT", "发射结束"},
    {1663, "Both", "两者"},
    {1664, "Type", "类型"},
    {1665, "Common Set", "通用设置"},
    {1666, "Digit Delay[ms]", "编码延迟[毫秒]"},
    {1667, "&Reset", "还原(&R)"},
    {1669, "&Save", "保存(&S)"},
    {1676, "AutoResponse", "自动回复"},
    {1677, "Respond Wait time", "回复等待时间"},
    {1679, "MainSet", "整机设置"},
    {1680, "Function Setting", "功能设置"},
    {1681, "PTT ID Setting", "PTT ID设置"},
    {1682, "Band", "频段"},
    {1683, "MAX", "上限"},
    {1684, "MIN", "下限"},
    {1686, "FrequencyRange has been changed!Go on?", "频段范围已改变，继续写入？"},
    {1687, "Low", "低点"},
    {1688, "Mid", "中点"},
    {1689, "High", "高点"},
    {1690, "&Tuning", "调试(&D)"},
    {1691, "Tuning", "调试"},
    {1692, "Deviation", "频偏"},
    {1694, "(Tx Unable)", "(不可发射)"},
    {1695, "Tone", "提示音"},
    {1696, "GAP Time[ms]", "间隔时间[毫秒]"},
    {1698, "Group Call", "组呼"},
    {1699, "sec", "秒"},
    {1700, "Fix Digit", "固定ID数"},
    {1701, "Relay Transfer", "中继通信"},
    {1702, "FreqSet", "频段设置"},
    {1703, "Advanded", "高级"},
    {1704, "LOGIN", "登录"},
    {1705, "Password:", "密码："},
    {1707, "Data has been changed,Save?", "数据已改变，是否保存？"},
    {1708, "CH.Name", "信道名"},
    {1709, "Type", "类型"},
    {1710, "An insert will Cause the last Channel to be lost.Continue?",
     "插入将导致最后一个信道丢失，继续？"},
    {1711, "CH-Up", "信道上移"},
    {1712, "CH-Down", "信道下移"},
    {1713, "Insert", "插入信道"},
    {1714, "Delete", "删除信道"},
    {1715, "Clear", "清除信道"},
    {1716, "Visible Columns", "可见列选择 "},
    {1717, "ERROR:Timeout while waiting for data blocks.", "错误:等待数据超时。"},
    {1718, "Port Closed.", "端口关闭。"},
    {1719, "Opening Port...", "打开端口"},
    {1720, "Transfering data blocks...", "传输数据中"},
    {1721, "Wrong Password,Please try again!", "无效的密码，请重试!"},
    {1722, "Transfering...", "传输数据..."},
    {1723, "Error!", "出错！"},
    {1724, "Complete.", "连机完成。"},
    {1725, "Scrambler", "扰频组别"},
    {1726, "TOT Penalty", "TOT再键"},
    {1727, "Normal", "正常"},
    {1728, "Dead Beat Disable", "遥弊状态"},
    {1729, "Transceiver Inhibit", "遥弊"},
    {1730, "Transmit Inhit", "遥晕"},
    {1731, "SIMPLE", "简单"},
    {1732, "2Tone/5Tone", "2音/5音"},
    {1733, "Transceive inhibit Code", "遥弊码"},
    {1734, "Transmit inhibit Code", "遥晕码"},
    {1735, "Wait-Up Code", "遥晕唤醒码"},
    {1736, "Alarm delay", "报警延时"},
};

// ResourceString searches by bisection and would miss rows that stand out of order, so a misplaced
// row stops the build here. Equal ids pass this test, and the search then finds the first of them;
// keep each id unique.
static_assert(std::is_sorted(std::begin(kTexts), std::end(kTexts),
                             [](const TextEntry& a, const TextEntry& b) { return a.id < b.id; }));

// The program's own texts, which the numbered table above does not hold: why a port would not
// open. %1 is the port with its device.
enum class PortText {
    // The values count up from 0 and serve as row numbers in kPortTexts, so a new reason goes at
    // the same position in both lists.
    NoDevice,
    NotSerialPort,
    NoAccessJoinGroup,
    NoAccessAskAdministrator,
    InUse,
    SettingsRefused,
    SystemError
};
// The id repeats the row's own position. Only InIdOrder reads it; TextOf picks the row by index
// and does not compare it.
struct PortTextEntry {
    PortText id;
    const char* english;
    const char* chinese;
};
// QString::arg goes by marker number and not by place, so a translation may order the markers
// freely, and a marker may occur twice, as %2 does in the advice to join a group.
constexpr PortTextEntry kPortTexts[] = {
    {PortText::NoDevice, "Cannot open %1: no such device. Check the cable, or choose another port.",
     "无法打开%1：设备不存在。请检查连接线，或选择其他端口。"},
    {PortText::NotSerialPort, "%1 is not a serial port: choose another port.",
     "%1不是串口：请选择其他端口。"},
    // %2 is the device's group.
    {PortText::NoAccessJoinGroup,
     "No access to %1: add your user to the group '%2' (sudo usermod -aG %2 $USER) and log in again.",
     "无权访问%1：请将您的用户加入组“%2”（sudo usermod -aG %2 $USER）后重新登录。"},
    {PortText::NoAccessAskAdministrator,
     "No access to %1: ask the administrator for read and write rights to it.",
     "无权访问%1：请向管理员申请对它的读写权限。"},
    {PortText::InUse, "%1 is in use by another program: close that program or choose another port.",
     "%1正被其他程序占用：请关闭该程序或选择其他端口。"},
    // %2 is the settings text.
    {PortText::SettingsRefused, "Cannot apply \"%2\" to %1: choose another port.",
     "无法将设置“%2”应用于%1：请选择其他端口。"},
    // %2 is the system's own text.
    {PortText::SystemError, "Cannot open %1: %2", "无法打开%1：%2"},
};

// Row i must carry the enum value i. If the InUse row, value 4, were moved up to position 3, the
// comparison 4 != 3 would make the result false.
constexpr bool InIdOrder(const auto& table) {
    for (std::size_t i = 0; i < std::size(table); ++i)
        if (static_cast<std::size_t>(table[i].id) != i) return false;
    return true;
}
// Only rows that are present get compared. An enumerator added at the end needs its row as well,
// because TextOf would otherwise index past the table.
static_assert(InIdOrder(kPortTexts));

// Returns the pattern with its markers still in it; PortOpenFailureText fills them. The id is used
// as an index without a range test, which relies on the order asserted above.
QString TextOf(PortText id) {
    const PortTextEntry& e = kPortTexts[static_cast<std::size_t>(id)];
    return QString::fromUtf8(LanguageIndex() == 1 ? e.chinese : e.english);
}

// Holds 0 or 1, since SetLanguageIndex is the only writer and replaces other values with 0. It
// starts as English until a language is set.
uint8_t gLanguageIndex = 0;

bool IsHexDigit(QChar c) {
    return c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f');
}

}  // namespace

uint8_t LanguageIndex() {
    return gLanguageIndex;
}

void SetLanguageIndex(int language) {
    // The range is tested on the int before narrowing. A bare cast would turn 257 into 1 and
    // select Chinese.
    gLanguageIndex = (language >= 0 && language < kLanguageCount) ? static_cast<uint8_t>(language) : 0;
}

std::optional<QString> ResourceString(int id) {
    // The thousands digit tells the language: 1200 gives 1200 / 1000 - 1 = 0, English, and 2200
    // gives 1, Chinese. An id below 1000 goes negative and 3000 gives 2, so both are turned away
    // on the next line.
    const int language = id / kLanguageIdStep - 1;
    if (language < 0 || language >= kLanguageCount) return std::nullopt;
    // Both twins lead to the same row: 2200 - 1 * 1000 = 1200.
    const int baseId = id - language * kLanguageIdStep;
    const auto* it = std::lower_bound(std::begin(kTexts), std::end(kTexts), baseId,
                                      [](const TextEntry& e, int key) { return e.id < key; });
    // lower_bound stops at the first row that is not below baseId, so for the unused id 1005 it
    // lands on 1006 and the ids must be compared. Past 1736 it returns the end, which has to be
    // ruled out before it is dereferenced.
    if (it == std::end(kTexts) || it->id != baseId) return std::nullopt;
    return QString::fromUtf8(language == 0 ? it->english : it->chinese);
}

QString TextIn(int baseId, int language) {
    // The language needs no test of its own here: for base id 1200, language 2 asks for 3200 and
    // language -1 for 200, and ResourceString refuses both, which gives the empty text.
    return ResourceString(baseId + kLanguageIdStep * language).value_or(QString());
}

QString Text(int baseId) {
    return TextIn(baseId, LanguageIndex());
}

// The first fact that explains the failure decides the message. The order follows
// InspectPortOpenFailure, which returns as soon as the device is missing, is no serial port or is
// closed to the user, and so has not worked out the later facts in those cases. Moving a later
// test up would rely on facts that were not gathered.
QString PortOpenFailureText(const PortOpenFacts& facts) {
    if (!facts.exists) return TextOf(PortText::NoDevice).arg(facts.port);
    if (!facts.serialPort) return TextOf(PortText::NotSerialPort).arg(facts.port);
    if (!facts.userHasAccess) {
        // Joining the group helps only where its rights would serve, the user is not in it already
        // and the owner's rights are not the user's; joining root is never the advice.
        const bool joiningHelps = facts.groupMayReadWrite && !facts.userInGroup && !facts.userOwnsDevice &&
                                  !facts.group.isEmpty() && facts.group != QLatin1String("root");
        if (!joiningHelps) return TextOf(PortText::NoAccessAskAdministrator).arg(facts.port);
        // Passing both values in one call fills the markers in a single pass. With chained calls,
        // a percent sign and digit inside the port's name could be taken for a marker.
        return TextOf(PortText::NoAccessJoinGroup).arg(facts.port, facts.group);
    }
    if (facts.inUse) return TextOf(PortText::InUse).arg(facts.port);
    if (!facts.refusedSettings.isEmpty())
        return TextOf(PortText::SettingsRefused).arg(facts.port, facts.refusedSettings);
    // Reached when no fact above explains the failure, so the system's message is all there is to
    // show.
    return TextOf(PortText::SystemError).arg(facts.port, facts.qtError);
}

// Cuts off the leading part that looks like a number and converts only that, because Qt's
// conversions reject a text with anything after the number. "1 abc" is thus read as 1.
uint8_t ParseLanguageValue(const QString& stored) {
    const QString text = stored.trimmed();
    double value = 0;
    if (text.startsWith(QLatin1String("&h"), Qt::CaseInsensitive)) {
        // Scanning starts behind the two-character prefix, so "&H1" leaves just "1" to convert.
        qsizetype end = 2;
        while (end < text.size() && IsHexDigit(text.at(end))) ++end;
        bool ok = false;
        value = static_cast<double>(text.mid(2, end - 2).toLongLong(&ok, 16));
        // A bare "&h" leaves no digits, and a number too long for 64 bits does not convert; both
        // count as 0.
        if (!ok) value = 0;
    } else {
        // The longest leading decimal number: sign, digits, one point, digits.
        qsizetype end = 0;
        if (end < text.size() && (text.at(end) == u'+' || text.at(end) == u'-')) ++end;
        while (end < text.size() && text.at(end).isDigit()) ++end;
        // One point at most is taken, so "1.2.3" is read as 1.2. An exponent is not part of the
        // number either: "1e5" is read as 1.
        if (end < text.size() && text.at(end) == u'.') {
            ++end;
            while (end < text.size() && text.at(end).isDigit()) ++end;
        }
        bool ok = false;
        value = text.left(end).toDouble(&ok);
        if (!ok) value = 0;
    }
    const double rounded = std::nearbyint(value);  // half to even: "1.5" gives 2, "0.5" gives 0
    // Comparing the rounded double itself avoids a narrowing cast, so 257 and -1 both give 0.
    // "0.75" rounds to 1 and selects Chinese, while "1.5" rounds to 2 and falls back to English.
    return (rounded == 1.0) ? 1 : 0;
}

// The position in the id list is the grid column: 1239 heads column 0, the fixed "PTT ID" column
// 10 and 1660 column 14. Reordering the list moves headers away from their columns. The texts are
// built for the language set at the time of the call, so a language change needs a new call.
QStringList ChannelGridHeaderTexts() {
    // 0 stands for "PTT ID", the same in both languages.
    constexpr int kHeaderIds[] = {1239, 1200, 1202, 1211, 1212, 1213, 1219, 1216,
                                  1708, 1254, 0,    1253, 1222, 1725, 1660};
    QStringList texts;
    // 0 can serve as the marker because table ids start at 1000; Text(0) would give an empty
    // header.
    for (int id : kHeaderIds) texts << (id == 0 ? QStringLiteral("PTT ID") : Text(id));
    return texts;
}

}  // namespace q4
