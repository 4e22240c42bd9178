#pragma once

#include <QString>

#include "q4/core/StringTable.h"

namespace q4 {

// A text of the option pages: a fixed part (an English/Chinese pair; no Chinese means the same
// in both languages) followed by the string-table text of id, when id is set.
struct UiText {
    int id = 0;
    const char* en = nullptr;
    const char* zh = nullptr;
};

inline QString Resolve(const UiText& t) {
    QString s;
    if (t.en) s = QString::fromUtf8(LanguageIndex() == 1 && t.zh ? t.zh : t.en);
    if (t.id) s += Text(t.id);
    return s;
}

// The pages' texts that the string table does not hold.
inline constexpr UiText kTextMsk{0, "MSK"};
inline constexpr UiText kTextDtmf{0, "DTMF"};
inline constexpr UiText kTextLocalRoger{0, "Local Roger-Tone", "本机结束提示音"};
inline constexpr UiText kTextVibration{0, "Vibration", "振动"};
inline constexpr UiText kTextUpend{0, "Upend", "倒放"};
inline constexpr UiText kTextPttIdType{1664, "PTT ID "};
inline constexpr UiText kTextIdCode{1051, "ID "};

}  // namespace q4
