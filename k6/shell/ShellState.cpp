/*
 * Reads the start-up settings from the settings file and runs the first-run steps. The FirRun
 * marker drives these over two starts: with the key absent the first start writes 1 and ends, the
 * next one finds 1, writes 0 and a language taken from the locale, and later starts change
 * nothing. HandleFirstRun therefore comes before ReadCurrentLanguage, which in turn comes before
 * ReadUiFontName, because the font depends on the current language.
 */
#include "k6/shell/ShellState.h"

#include "k6/platform/QtTranslations.h"

#include <QCoreApplication>
#include <QDir>

#include "k6/link/Profile.h"
#include "k6/platform/IniFile.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

const QString kSetting = QStringLiteral("Setting");
const QString kConfig = QStringLiteral("Config");
const QString kFirRun = QStringLiteral("FirRun");
const QString kLanguage = QStringLiteral("Language");

// Longest value taken of each key, plus one: the profile read keeps size - 1 characters.
constexpr int kFirRunSize = 2 + 1;
constexpr int kLanguageSize = 8 + 1;
constexpr int kFontSize = 29 + 1;
constexpr int kComSize = 8 + 1;
constexpr int kChannelLockSize = 14 + 1;

constexpr int kFirstRunCreate = 2;  // absent: create the file and end
constexpr int kFirstRunSettle = 1;  // settle the language from the locale
constexpr int kFirstRunDone = 0;

constexpr int kPortMin = 1;
constexpr int kPortMax = 16;

QString setting(const QString& section, const QString& key, const QString& def, int size) {
    return ReadProfileString(section, key, def, size, SettingsFilePath());
}
qint32 number(const QString& section, const QString& key, const QString& def, int size) {
    return ReadProfileNumber(section, key, def, size, SettingsFilePath());
}

}  // namespace

// Chinese with a territory other than these two, such as Hong Kong or Singapore, gets English.
int LanguageForLocale(const QLocale& locale) {
    if (locale.language() != QLocale::Chinese) return kLangEnglish;
    switch (locale.territory()) {
        case QLocale::Taiwan:
            return kLangTraditionalChinese;
        case QLocale::China:
            return kLangSimplifiedChinese;
        default:
            return kLangEnglish;
    }
}

int ReadFirstRunMarker() {
    // Presence is tested separately because the numeric read below would turn an absent key into
    // its default 1, and the first start could not be told from the second.
    if (!IniReadValue(SettingsFilePath(), kSetting, kFirRun)) return kFirstRunCreate;
    return number(kSetting, kFirRun, QString::number(kFirstRunSettle), kFirRunSize);
}

void GetSysLang(const QLocale& systemLocale) {
    // The marker is read again from the file, so this also works when called on its own; a stray
    // value such as 5 settles the language just as 1 does.
    if (number(kSetting, kFirRun, QString::number(kFirstRunSettle), kFirRunSize) == kFirstRunDone) return;
    WriteProfileString(kSetting, kFirRun, QString::number(kFirstRunDone), SettingsFilePath());
    WriteProfileString(kSetting, kLanguage, QString::number(LanguageForLocale(systemLocale)),
                       SettingsFilePath());
}

bool HandleFirstRun(const QLocale& systemLocale) {
    if (ReadFirstRunMarker() == kFirstRunCreate) {
        WriteProfileString(kSetting, kFirRun, QString::number(kFirstRunSettle), SettingsFilePath());
        return false;
    }
    GetSysLang(systemLocale);
    return true;
}

void ReadCurrentLanguage() {
    // The two fallbacks differ: an absent key gives traditional Chinese (2), while a number
    // outside the range, such as 7, gives English (3).
    const qint32 language =
        number(kSetting, kLanguage, QString::number(kLangTraditionalChinese), kLanguageSize);
    CurrentLanguage() =
        (language < kLangSimplifiedChinese || language > kLangEnglish) ? kLangEnglish : language;
    InstallQtTranslations(CurrentLanguage() == kLangSimplifiedChinese    ? QStringLiteral("zh_CN")
                          : CurrentLanguage() == kLangTraditionalChinese ? QStringLiteral("zh_TW")
                                                                         : QStringLiteral("en"));
}

void ReadUiFontName() {
    const QString eng =
        setting(kSetting, QStringLiteral("EngFont"), QStringLiteral("Times New Roman"), kFontSize);
    const QString chs = setting(kSetting, QStringLiteral("ChsFont"), QStringLiteral("宋体"), kFontSize);
    // Traditional Chinese uses EngFont as well.
    Shell().UiFontName = CurrentLanguage() == kLangSimplifiedChinese ? chs : eng;
}

int ReadConfigPort() {
    const qint32 port = number(kConfig, QStringLiteral("COM"), QStringLiteral("1"), kComSize);
    return (port < kPortMin || port > kPortMax) ? kPortMin : port;
}

bool ReadChannelLock() {
    // Up to 14 characters are read, more than the 8 of "ShowLock", so a longer value such as
    // "ShowLocked" is not cut down into a match.
    return setting(kSetting, QStringLiteral("ChannelLock"), kShowNo, kChannelLockSize) == kShowLock;
}

}  // namespace k6
