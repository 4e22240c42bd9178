#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace q4 {

struct PortOpenFacts;

// The program's interface language: 0 English, 1 Chinese. Only these two have texts.
constexpr int kLanguageCount = 2;
constexpr int kLanguageIdStep = 1000;  // the Chinese twin of text id n is n + 1000

uint8_t LanguageIndex();
// Values other than 0 and 1 have no texts and select English.
void SetLanguageIndex(int language);

// The entry with exactly this id (1000-1736 English, 2000-2736 Chinese); nullopt when the
// table holds none.
std::optional<QString> ResourceString(int id);

// Text of a base id (1000-1736) in the current language: entry id + 1000 x LanguageIndex.
// An id without an entry gives the empty text.
QString Text(int baseId);
QString TextIn(int baseId, int language);

// Why a transfer's port would not open, in the current language, naming the port with its device.
// The system's own words for a failure it alone can tell stay as the system gives them.
QString PortOpenFailureText(const PortOpenFacts& facts);

// Parses a stored language value: the number the text begins with (decimal, or hexadecimal
// after "&h"), rounded; 0 for an empty text, one that begins with no number, and any value
// other than 0 or 1.
uint8_t ParseLanguageValue(const QString& stored);

// Header texts of the channel grid's columns 0-14 in the current language.
QStringList ChannelGridHeaderTexts();

}  // namespace q4
