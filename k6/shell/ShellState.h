#pragma once

#include <QLocale>
#include <QString>

#include "k6/state/SharedState.h"

namespace k6 {

// ---- Start-up settings ([Setting] and [Config] of the settings file).

// Language number of a system locale: Chinese (Taiwan) 2, Chinese (China) 1, any other 3.
int LanguageForLocale(const QLocale& locale);

// [Setting] FirRun as the start-up window's first step reads it: 2 when the key is absent,
// the stored number otherwise; a present value that is no number counts as 1 (a start that
// settles the language), so a damaged key never ends the program.
int ReadFirstRunMarker();

// The first-run steps. Returns false when the program is to end now (the marker was absent
// or 2; it is written 1). Otherwise settles the language (GetSysLang) and returns true.
bool HandleFirstRun(const QLocale& systemLocale);
// GetSysLang: when [Setting] FirRun is not 0, writes FirRun 0 and Language from the locale.
void GetSysLang(const QLocale& systemLocale);

// [Setting] Language into CurrentLanguage(): any value but 1, 2 or 3 becomes 3 (the file keeps it).
void ReadCurrentLanguage();

// UiFontName from [Setting] ChsFont (language 1) or EngFont.
void ReadUiFontName();

// [Config] COM as a port number; a value outside 1..16 becomes 1.
int ReadConfigPort();

// [Setting] ChannelLock: true only for exactly "ShowLock".
bool ReadChannelLock();

}  // namespace k6
