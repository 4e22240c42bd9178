/*
 * Produces the files a fresh installation needs: two data files with the contents of a new radio,
 * and one start-up picture per language. The data files are made by filling the shared flash
 * image, saving it twice and putting the earlier contents back. The pictures do not touch that
 * image; they are drawn in memory with QPainter, which needs a running QGuiApplication for the
 * text, and then saved as JPEG.
 */
#include "k6/shell/DefaultFiles.h"

#include <QDir>
#include <QFont>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "k6/channels/BandLimits.h"
#include "k6/link/DatFile.h"
#include "k6/shell/ShellState.h"
#include "k6/texts/SoftFaceText.h"
#include "k6/texts/SoftFaceTextTable.h"

namespace k6 {
namespace {

constexpr uint8_t kErased = 0xFF;

// Option bytes of the settings pages: list position 0 or a cleared box.
constexpr std::size_t kOptionFirst = 0xEC00;
// The last addresses are inclusive, so the fills add 1: 0xEFFF + 1 - 0xEC00 gives 1024 bytes.
constexpr std::size_t kOptionLast = 0xEFFF;
// Alarm times and cycle (entry 0: continue / off), stun code and type (off).
constexpr std::size_t kAlarmFirst = 0xE712;
constexpr std::size_t kAlarmLast = 0xE715;
constexpr std::size_t kStunGroupCode = 0xE146;
constexpr std::size_t kStunType = 0xE149;
constexpr std::size_t kHiddenOptionBits = 0xE711;
// VOX compare levels 1..10 with their defaults, and the "all tones" box cleared with its companion.
constexpr std::size_t kVoxCompareFirst = 0xE721;
// Level 1 (170) goes to 0xE721 and level 10 (80) to 0xE72A, directly below the companion byte at
// 0xE72B, so an eleventh value would run into it.
constexpr std::array<uint8_t, 10> kVoxCompareDefaults{170, 160, 150, 140, 130, 120, 110, 100, 90, 80};
constexpr std::size_t kAllTonesCompanion = 0xE72B;
constexpr std::size_t kAllTones = 0xE72C;
constexpr uint8_t kAllTonesOffCompanion = 15;
constexpr uint8_t kAllTonesOff = 0xAA;
// The hidden list whose byte the settings load puts at 10.
constexpr std::size_t kHiddenListByte = 0xEC58;
constexpr uint8_t kHiddenListDefault = 10;
constexpr uint8_t kModelEntry = 0;

constexpr int kTitleText = 16;
const QString kVersionText = QStringLiteral("V1.0");
constexpr QSize kSplashSize{399, 300};  // 5985 x 4500 twips

// Rows are matched by their index field; a language number other than the two Chinese ones takes
// the English text, and "K6" stands in when no row has the index.
QString TitleOf(int language) {
    for (const SoftFaceRow& row : SoftFaceRows()) {
        if (row.index != kTitleText) continue;
        switch (language) {
            case kLangSimplifiedChinese:
                return QString::fromUtf8(row.zhHans);
            case kLangTraditionalChinese:
                return QString::fromUtf8(row.zhHant);
            default:
                return QString::fromUtf8(row.en);
        }
    }
    return QStringLiteral("K6");
}

}  // namespace

// Works from broad fills to single bytes, and the order matters: kHiddenListByte (0xEC58) lies
// inside the zeroed option range, so its 10 would be lost if it were written before that fill.
// Bytes that none of these writes reach keep what the caller passed in.
void FillNewRadioData(std::span<uint8_t, kFlashSize> bytes) {
    const ImageView image(bytes);
    image.fill(kDatArea1First, kDatArea1Bytes, kErased);
    image.fill(kDatArea2First, kDatArea2Bytes, kErased);

    image.fill(kOptionFirst, kOptionLast + 1 - kOptionFirst, 0);
    image.fill(kAlarmFirst, kAlarmLast + 1 - kAlarmFirst, 0);
    image.setU8(kStunGroupCode, 0);
    image.setU8(kStunType, 0);
    image.setU8(kHiddenOptionBits, 0);
    image.write(kVoxCompareFirst, kVoxCompareDefaults);
    image.setU8(kAllTonesCompanion, kAllTonesOffCompanion);
    image.setU8(kAllTones, kAllTonesOff);
    image.setU8(kHiddenListByte, kHiddenListDefault);

    BandLimits limits;
    // The pointers stand in box order, so that box 0 fills vl and box 3 fills uh; reordering them
    // would put a default into the wrong limit.
    std::array<qint32*, kBandLimitCount> fields{&limits.vl, &limits.vh, &limits.ul, &limits.uh};
    // Rounding to the nearest unit matters because a floating-point product can land just below a
    // whole number, and a plain cast would then lose one unit.
    for (int box = 0; box < static_cast<int>(kBandLimitCount); ++box)
        *fields[static_cast<std::size_t>(box)] =
            static_cast<qint32>(std::llround(BandSettingsDefault(box).toDouble() * kUnitsPerMHz));
    WriteBandLimits(image, limits);
    image.setU8(kModelByteAddr, kModelEntry);
}

bool WriteDefaultDataFiles(const QString& folder) {
    FlashBytes& flash = FlashImage();
    // A full copy and not a reference, since the next call overwrites the shared image.
    const FlashBytes kept = flash;
    FillNewRadioData(flash);
    const QDir dir(folder);
    // A failure of the first file skips the second; the image is restored in either case.
    const bool ok = WriteDatFile(dir.filePath(kTemplateFileName)) == DatFileResult::Ok &&
                    WriteDatFile(dir.filePath(kDefRadioSetFileName)) == DatFileResult::Ok;
    flash = kept;
    return ok;
}

QImage MakeSplashPicture(int language) {
    QImage picture(kSplashSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels until it is filled.
    picture.fill(QColor(24, 58, 110));
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(QRect(0, kSplashSize.height() - 60, kSplashSize.width(), 60), QColor(240, 240, 240));

    p.setPen(Qt::white);
    QFont title;
    title.setPixelSize(20);
    title.setBold(true);
    p.setFont(title);
    // The box ends at y = 180, well above the light band that starts at 240 (300 - 60).
    const QRect titleBox(20, 60, kSplashSize.width() - 40, 120);
    p.drawText(titleBox, Qt::AlignCenter | Qt::TextWordWrap, TitleOf(language));

    QFont version;
    version.setPixelSize(18);
    p.setFont(version);
    // White would hardly show on the light band, so the version takes the colour of the ground.
    p.setPen(QColor(24, 58, 110));
    p.drawText(QRect(0, kSplashSize.height() - 60, kSplashSize.width(), 60), Qt::AlignCenter, kVersionText);
    return picture;
}

QString SplashPictureFileName(int language) {
    switch (language) {
        case kLangSimplifiedChinese:
            return QStringLiteral("Pesko_CHS_3.jpg");
        case kLangTraditionalChinese:
            return QStringLiteral("Pesko_CHT_3.jpg");
        default:
            return QStringLiteral("Pesko_ENG_3.jpg");
    }
}

bool WriteSplashPictures(const QString& folder) {
    bool ok = true;
    // The save stands left of the && so that it runs for each language even after a failure; with
    // ok first, one failure would skip the remaining pictures.
    for (int language : {kLangSimplifiedChinese, kLangTraditionalChinese, kLangEnglish})
        ok = MakeSplashPicture(language).save(QDir(folder).filePath(SplashPictureFileName(language)), "JPG",
                                              92) &&
             ok;
    return ok;
}

}  // namespace k6
