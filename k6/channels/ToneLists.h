#pragma once

#include <QString>
#include <QStringList>

namespace k6 {

constexpr int kCtcssCount = 50;
constexpr int kDcsCount = 105;
constexpr int kToneListCount = 1 + kCtcssCount + 2 * kDcsCount;  // 261

// The no-tone text of a language: "无" (1), "無" (2), "None" (3 and any other value).
QString NoneTextFor(int language);

// The current no-tone text; GenCtdcsList sets it.
QString& NoneText();

// The 50 CTCSS texts ("67.0".."254.1"), the 105 DCS codes normal ("D023N".."D754N") and
// inverted ("D023I".."D754I"). GetCtdcsArray fills them (the accessors do on first use).
void GetCtdcsArray();
const QStringList& CtcssArray();
const QStringList& DcsNArray();
const QStringList& DcsIArray();

// Mends CurrentLanguage() to 3 when it is outside 1..3, sets NoneText and returns the tone
// box's 261 entries: NoneText, the CTCSS texts, the normal and then the inverted DCS texts.
QStringList GenCtdcsList();

}  // namespace k6
