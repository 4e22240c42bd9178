/*
 * Looks up interface texts by base id in a fixed English and Chinese table, with one process-wide
 * index choosing the language. GridHeaderText turns a column into such an id and goes through
 * ChText, so headers follow the language as well. The band limits are kept here too.
 */
#include "q4/channels/ChannelTexts.h"

#include <map>

namespace q4 {

// TEMPORARY until the shell's string table lands.
int g_tmpLanguageIndex = 0;

QString ChText(int baseId) {
    static const std::map<int, std::pair<const char*, const char*>> texts = {
        {1100, {"On", "开"}},       {1101, {"Off", "关"}},          {1104, {"None", "无"}},
        {1052, {"2-Tone", "两音"}}, {1053, {"5-Tone", "五音"}},     {1200, {"RX Freq", "接收频率"}},
        {1202, {"TX Freq", "发射频率"}}, {1211, {"Decode", "解码"}}, {1212, {"Encode", "编码"}},
        {1213, {"TX Power", "发射功率"}}, {1214, {"Low", "低"}},    {1215, {"High", "高"}},
        {1216, {"W/N", "宽/窄"}},   {1217, {"Wide", "宽带"}},       {1218, {"Narrow", "窄带"}},
        {1219, {"Scan Add", "扫描添加"}}, {1220, {"Del", "删除"}},  {1221, {"Add", "添加"}},
        {1222, {"Option", "可选"}}, {1226, {"Carrier", "载波"}},    {1239, {"CH", "信道"}},
        {1251, {"Compand", "压扩"}}, {1252, {"Scramble", "扰频"}},  {1253, {"VOX", "声控"}},
        {1254, {"BCL", "繁忙锁定"}}, {1660, {"More", "更多"}},      {1661, {"BOT", "BOT"}},
        {1662, {"EOT", "EOT"}},     {1663, {"Both", "Both"}},       {1708, {"CH.Name", "信道名称"}},
        {1725, {"Scrambler", "扰频"}},
    };
    auto it = texts.find(baseId);
    if (it == texts.end()) return {};
    // Index 0 picks the first text of the pair, any other value the second.
    return QString::fromUtf8(g_tmpLanguageIndex ? it->second.second : it->second.first);
}

// Callers get a reference to the one static array, so a write changes the limits for later
// readers.
std::array<int16_t, 4>& BandMin() { static std::array<int16_t, 4> a{400, 400, 136, 136}; return a; }
std::array<int16_t, 4>& BandMax() { static std::array<int16_t, 4> a{490, 490, 174, 174}; return a; }
void SetLanguageIndex(int l) { g_tmpLanguageIndex = l; }

QString GridHeaderText(int column) {
    // Indexed directly, so column must be 0 to 14; the 0 at column 10 selects the fixed PTT ID
    // text.
    static const int ids[] = {1239, 1200, 1202, 1211, 1212, 1213, 1219, 1216, 1708, 1254, 0, 1253, 1222, 1725, 1660};
    return ids[column] ? ChText(ids[column]) : QStringLiteral("PTT ID");
}

}  // namespace q4
