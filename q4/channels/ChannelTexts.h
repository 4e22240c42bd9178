#pragma once

#include "q4/core/StringTable.h"

namespace q4 {

// Base ids of the string-table texts the channel editor shows (the text in use is the base id's
// entry for the current language).
namespace txt {
constexpr int kOn = 1100;
constexpr int kOff = 1101;
constexpr int kNone = 1104;
constexpr int kTwoTone = 1052;
constexpr int kFiveTone = 1053;
constexpr int kClear = 1039;
constexpr int kRxFreq = 1200;
constexpr int kTxFreq = 1202;
constexpr int kDecode = 1211;
constexpr int kEncode = 1212;
constexpr int kTxPower = 1213;
constexpr int kLow = 1214;
constexpr int kHigh = 1215;
constexpr int kWN = 1216;
constexpr int kWide = 1217;
constexpr int kNarrow = 1218;
constexpr int kScanAdd = 1219;
constexpr int kDel = 1220;
constexpr int kAdd = 1221;
constexpr int kOption = 1222;
constexpr int kCarrier = 1226;
constexpr int kCh = 1239;
constexpr int kCompand = 1251;
constexpr int kScramble = 1252;
constexpr int kVox = 1253;
constexpr int kBcl = 1254;
constexpr int kMore = 1660;
constexpr int kBot = 1661;
constexpr int kEot = 1662;
constexpr int kBoth = 1663;
constexpr int kChName = 1708;
constexpr int kScrambler = 1725;
}  // namespace txt

}  // namespace q4
