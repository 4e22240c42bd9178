#include "k6/service/FlashSoft.h"

#include <algorithm>
#include <memory>

#include "k6/link/Images.h"
#include "k6/link/LinkHost.h"
#include "k6/link/LinkTexts.h"
#include "k6/link/Profile.h"
#include "k6/link/SoftVersionTable.h"
#include "k6/service/CarriedSoft.h"
#include "k6/service/IntelHex.h"
#include "k6/service/MemEditorData.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

constexpr int kBootAreaBytes = 0x1800;  // pages 0-5

const QString kModelSelectKey = QStringLiteral("ModelSelect");

void RepaintSoftArea(int limit) {
    LinkHost& host = TheLinkHost();
    if (!host.softShowGrid()) return;
    host.ShowFlashBytes(0, limit);
    host.MarkGridCells(host.gridColorMode(kGridFlash), kGridFlash, 0, limit + 1);
}

}  // namespace

QStringList SoftModelListTexts() {
    QStringList texts;
    for (int i = 0; i < kModelListCount; ++i)
        texts << (i < kSoftCodeFirst ? QStringLiteral("%1--未分配").arg(i)
                                     : SoftVersionTable(i, kSoftModelRow));
    return texts;
}

int StoredModelSelect() {
    return ReadProfileNumber(kSoftSection, kModelSelectKey, QStringLiteral("0"), kProfileBuffer,
                             SettingsFilePath());
}

void StoreModelSelect(int code) {
    // The range is tested first, so the version table is asked only about codes that have a place
    // in the model list.
    if (code < kSoftCodeFirst || code >= kModelListCount || SoftVersionTable(code, kSoftModelRow).isEmpty())
        return;
    WriteProfileString(kSoftSection, kModelSelectKey, QString::number(code), SettingsFilePath());
}

QStringList SoftVersionNames(int code) {
    QStringList names;
    for (int row = kSoftFirstVersionRow; row < kSoftRowCount; ++row) {
        const QString name = SoftVersionTable(code, row);
        // The first empty row ends the list; a name after a gap would not be shown.
        if (name.isEmpty()) break;
        names << name;
    }
    return names;
}

SoftLoadResult LoadSoftCodeArea(int code, int version) {
    SoftLoadResult r;
    if (!LoadSoftLines(code, version)) {
        r.why = QStringLiteral("软件 %1 版本 %2 无法读取").arg(code).arg(version);
        return r;
    }
    // The ID is taken before the lines are checked, so special can be set even when the load then
    // fails. HexLines already holds the new version at that point.
    r.special = SoftIdLineText(HexLines(), kSpecialSearchLastLine);
    const auto staged = std::make_unique<FlashBytes>(FlashImage());
    const long limit = EditorLimits().SoftEndAddr;
    const HexCheck check = StageHexLines(HexLines(), ImageView(*staged), limit);
    if (!check.ok()) {
        r.why = HexFaultText(check);
        return r;
    }
    const auto area = ImageView(*staged).range(0, static_cast<std::size_t>(limit) + 1);
    if (!area) {
        r.why = HexFaultText(check);
        return r;
    }
    // Only addresses 0 to limit are copied. Records above the limit were staged and checked too,
    // but stay behind in the copy.
    FlashView().write(0, *area);
    RepaintSoftArea(static_cast<int>(limit));
    r.ok = true;
    return r;
}

std::optional<QString> SoftSpecialText(int code, int version) {
    const std::optional<QStringList> lines = CarriedSoftLines(code, version);
    return lines ? SoftIdLineText(*lines, kSpecialSearchLastLine) : std::nullopt;
}

std::optional<QString> BootAreaCheck(int code, const QStringList& versionNames, QString* why) {
    if (versionNames.size() <= 1) return QStringLiteral("版本唯一,无法校验");
    std::vector<std::vector<uint8_t>> boot;
    // Every version is staged over this same unchanged base, so a difference between two boot
    // areas comes from their records and not from what FlashImage holds.
    const auto scratch = std::make_unique<FlashBytes>();
    for (const QString& name : versionNames) {
        const std::optional<FlashBytes> staged = StageSoftVersion(code, name.toInt(), *scratch, why);
        if (!staged) return std::nullopt;
        boot.emplace_back(staged->begin(), staged->begin() + kBootAreaBytes);
    }
    // Comparing neighbours is enough: for versions 10, 20 and 30, if 10 equals 20 and 20 equals
    // 30, all three agree. The early return above ensures at least one pair.
    for (qsizetype k = 0; k + 1 < versionNames.size(); ++k) {
        const auto& a = boot[static_cast<std::size_t>(k)];
        const auto& b = boot[static_cast<std::size_t>(k + 1)];
        const auto diff = std::mismatch(a.begin(), a.end(), b.begin());
        // The offset is also the FLASH address, since each copy starts at 0; it is shown in
        // decimal, so 0x0100 appears as 256.
        if (diff.first != a.end())
            return QStringLiteral("校验失败 位置:%1  版本%2 %3")
                .arg(diff.first - a.begin())
                .arg(versionNames[k], versionNames[k + 1]);
    }
    return QStringLiteral("校验成功");
}

bool LoadNewestSoftForWrite(int code, QString* why, QString* message) {
    const int row = NewestSoftRow(code);
    bool isNumber = false;
    const int version = SoftVersionTable(code, row).toInt(&isNumber);
    // toInt gives 0 for text that is not a number, so without isNumber such a row would be taken
    // as version 0.
    if (row < kSoftFirstVersionRow || !isNumber) {
        if (why) *why = QStringLiteral("software %1 has no version to write").arg(code);
        return false;
    }
    // Filler code in a real radio leaves it unusable: only a bench that says so takes it.
    if (IsStandInSoft(code, version) && !StandInSoftAllowed()) {
        if (why)
            *why = QStringLiteral("software %1 version %2 is a stand-in, not allowed").arg(code).arg(version);
        if (message) *message = SoftFaceText(kTextStandInSoftRefused);
        return false;
    }
    const std::optional<FlashBytes> staged = StageSoftVersion(code, version, FlashImage(), why);
    if (!staged) return false;
    const QString expected = SoftIdTable(code, row);
    // The ID is read from the staged image rather than from the record line, so it tests the bytes
    // that would be sent.
    if (ImageSoftIdText(*staged) != expected) {
        if (why)
            *why = QStringLiteral("software %1 version %2 carries the ID %3, its table says %4")
                       .arg(code)
                       .arg(version)
                       .arg(ImageSoftIdText(*staged), expected);
        return false;
    }
    // Nothing can fail from here on, which is why the image and then the setting change only now;
    // an earlier return leaves both as they were.
    FlashImage() = *staged;
    // The next opening of the software window shows what the radio is about to carry.
    StoreModelSelect(code);
    return true;
}

SoftLoader& CarriedSoftLoader() {
    struct Carried final : SoftLoader {
        bool loadNewestSoftForWrite(int code, QString* why, QString* message) override {
            return LoadNewestSoftForWrite(code, why, message);
        }
        QString refuseSoftPages(const std::vector<int>& pages) override {
            if (StandInSoftAllowed() || StandInPagesIn(FlashImage(), pages).empty()) return {};
            return SoftFaceText(kTextStandInSoftRefused);
        }
    };
    // One loader serves all callers; it has no fields and works on the shared image and settings
    // at each call.
    static Carried loader;
    return loader;
}

}  // namespace k6
