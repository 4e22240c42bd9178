/*
 * Supplies the tone texts: a no-tone text in the interface language, the CTCSS tones, and the DCS
 * codes in normal and inverted form. The lists live in the program state and are built from two
 * constant tables, on first use or by GenCtdcsList. GenCtdcsList also sets the no-tone text from
 * the current language, so it has to run again after the language changes.
 */
#include "k6/channels/ToneLists.h"

#include "k6/state/ProgramState.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

struct ToneListState {
    // Gives a usable no-tone text before GenCtdcsList has run.
    QString noneText = NoneTextFor(kLangEnglish);
    QStringList ctcss, dcsN, dcsI;
};

ToneListState& state() {
    return State().part<ToneListState>();
}

constexpr const char* kCtcssTones[kCtcssCount] = {
    "67.0",  "69.3",  "71.9",  "74.4",  "77.0",  "79.7",  "82.5",  "85.4",  "88.5",  "91.5",
    "94.8",  "97.4",  "100.0", "103.5", "107.2", "110.9", "114.8", "118.8", "123.0", "127.3",
    "131.8", "136.5", "141.3", "146.2", "151.4", "156.7", "159.8", "162.2", "165.5", "167.9",
    "171.3", "173.8", "177.3", "179.9", "183.5", "186.2", "189.9", "192.8", "196.6", "199.5",
    "203.5", "206.5", "210.7", "218.1", "225.7", "229.1", "233.6", "241.8", "250.3", "254.1"};

// The standard DCS codes with 645 among them, in ascending order.
constexpr const char* kDcsCodes[kDcsCount] = {
    "023", "025", "026", "031", "032", "036", "043", "047", "051", "053", "054", "065", "071", "072", "073",
    "074", "114", "115", "116", "122", "125", "131", "132", "134", "143", "145", "152", "155", "156", "162",
    "165", "172", "174", "205", "212", "223", "225", "226", "243", "244", "245", "246", "251", "252", "255",
    "261", "263", "265", "266", "271", "274", "306", "311", "315", "325", "331", "332", "343", "346", "351",
    "356", "364", "365", "371", "411", "412", "413", "423", "431", "432", "445", "446", "452", "454", "455",
    "462", "464", "465", "466", "503", "506", "516", "523", "526", "532", "546", "565", "606", "612", "624",
    "627", "631", "632", "645", "654", "662", "664", "703", "712", "723", "731", "732", "734", "743", "754"};

// Testing one list is enough, because GetCtdcsArray fills the three together.
void ensureArrays() {
    if (state().ctcss.isEmpty()) GetCtdcsArray();
}

}  // namespace

QString NoneTextFor(int language) {
    switch (language) {
        case kLangSimplifiedChinese:
            return QStringLiteral("无");
        case kLangTraditionalChinese:
            return QStringLiteral("無");
        default:
            return QStringLiteral("None");
    }
}

QString& NoneText() {
    return state().noneText;
}

void GetCtdcsArray() {
    // Building in local lists and assigning at the end makes a repeated call replace the lists
    // instead of appending to them.
    QStringList ctcss, dcsN, dcsI;
    for (const char* tone : kCtcssTones) ctcss << QString::fromLatin1(tone);
    for (const char* code : kDcsCodes) {
        // "023" becomes "D023N" here and "D023I" below, the form that QtDqtCharToIic parses.
        dcsN << QStringLiteral("D%1N").arg(QLatin1String(code));
        dcsI << QStringLiteral("D%1I").arg(QLatin1String(code));
    }
    state().ctcss = ctcss;
    state().dcsN = dcsN;
    state().dcsI = dcsI;
}

const QStringList& CtcssArray() {
    ensureArrays();
    return state().ctcss;
}
const QStringList& DcsNArray() {
    ensureArrays();
    return state().dcsN;
}
const QStringList& DcsIArray() {
    ensureArrays();
    return state().dcsI;
}

QStringList GenCtdcsList() {
    // The reference matters: through a copy, the correction below would not reach the shared
    // language setting.
    int& language = CurrentLanguage();
    if (language < kLangSimplifiedChinese || language > kLangEnglish) language = kLangEnglish;
    NoneText() = NoneTextFor(language);
    GetCtdcsArray();
    QStringList list;
    list.reserve(kToneListCount);
    // 1 + 50 + 105 + 105 makes the 261 entries, with the no-tone text at index 0.
    list << NoneText() << CtcssArray() << DcsNArray() << DcsIArray();
    return list;
}

}  // namespace k6
