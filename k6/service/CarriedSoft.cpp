#include "k6/service/CarriedSoft.h"

#include <QMap>

#include <algorithm>
#include <memory>

#include "k6/link/Profile.h"
#include "k6/platform/IniFile.h"
#include "k6/service/IntelHex.h"
#include "k6/service/MemEditorData.h"
#include "k6/state/ProgramState.h"

// The resource lives in a static library: naming its initialiser keeps it linked in.
static void InitCarriedSoftResource() {
    // Q_INIT_RESOURCE declares an external function and so must be expanded outside any namespace;
    // InitCarriedSoftResources forwards to this one from inside k6.
    Q_INIT_RESOURCE(soft);
}

namespace k6 {
namespace {

struct Key {
    int code, version;
    bool operator<(const Key& o) const { return code != o.code ? code < o.code : version < o.version; }
};

struct Entry {
    QString path;
    CarriedKind kind;
};

// The one version the program carries is the stand-in that tools/k6softgen writes.
QMap<Key, Entry> ProgramsOwn() {
    return {{{102, 10}, {QStringLiteral(":/soft/K6_102_10.hex"), CarriedKind::StandIn}}};
}

struct CarriedRegistry {
    QMap<Key, Entry> registry = ProgramsOwn();
};

QMap<Key, Entry>& Registry() {
    return State().part<CarriedRegistry>().registry;
}

}  // namespace

void RegisterCarriedSoft(int code, int version, const QString& path, CarriedKind kind) {
    // QMap::insert replaces the entry of an equal key, so registering a version again changes both
    // its path and its kind.
    Registry().insert({code, version}, {path, kind});
}

bool IsStandInSoft(int code, int version) {
    // An unregistered version gives false too, so false alone does not show that real software is
    // carried.
    const auto it = Registry().constFind({code, version});
    return it != Registry().constEnd() && it->kind == CarriedKind::StandIn;
}

bool StandInSoftAllowed() {
    // The whole text, not a number read from it: only a deliberate 1 lets filler code reach a
    // radio, never a value that rounds or is cut to 1.
    return IniReadValue(SettingsFilePath(), QStringLiteral("Soft"), QStringLiteral("AllowStandInSoft")) ==
           QStringLiteral("1");
}

void ResetCarriedSoft() {
    Registry() = ProgramsOwn();
}

void InitCarriedSoftResources() {
    InitCarriedSoftResource();
}

std::optional<QStringList> CarriedSoftLines(int code, int version) {
    InitCarriedSoftResources();
    const auto it = Registry().constFind({code, version});
    if (it == Registry().constEnd()) return std::nullopt;
    return ReadHexLines(it->path, kHexLinesMax);
}

bool LoadSoftLines(int code, int version) {
    std::optional<QStringList> lines = CarriedSoftLines(code, version);
    // The old lines go even when the read fails, so a failed load cannot leave another version's
    // lines in the table.
    HexLines() = lines.value_or(QStringList());
    if (HexLines().size() > kHexLinesMax) HexLines().resize(kHexLinesMax);
    return lines.has_value();
}

std::vector<int> StandInPagesIn(const FlashBytes& image, const std::vector<int>& pages) {
    std::vector<int> found;
    const auto loaded = std::make_unique<FlashBytes>();
    const auto low = std::make_unique<FlashBytes>();
    const auto high = std::make_unique<FlashBytes>();
    for (auto it = Registry().cbegin(); it != Registry().cend(); ++it) {
        if (it->kind != CarriedKind::StandIn) continue;
        const std::optional<QStringList> lines = CarriedSoftLines(it.key().code, it.key().version);
        if (!lines) continue;
        loaded->fill(0);
        low->fill(0x00);
        high->fill(0xFF);
        // Staged over two bases without the fill: where they agree, a record lies.
        if (!StageHexLines(*lines, ImageView(*loaded), EditorLimits().SoftEndAddr).ok() ||
            !StageHexLines(*lines, ImageView(*low), -1).ok() ||
            !StageHexLines(*lines, ImageView(*high), -1).ok())
            continue;
        for (int p : pages) {
            const std::size_t first = static_cast<std::size_t>(p) * kPageSize;
            // The sign test must stand beside the size test: for p = -1 the unsigned product
            // wraps, first + kPageSize comes out as 0, and the size test alone would let the page
            // through.
            if (p < 0 || first + kPageSize > image.size()) continue;
            // A recorded byte 0x5A reads 0x5A in both low and high, while an address without a
            // record stays 0x00 in one and 0xFF in the other. One agreeing byte is enough to count
            // the page.
            bool recorded = false;
            for (std::size_t a = first; a < first + kPageSize && !recorded; ++a)
                recorded = (*low)[a] == (*high)[a];
            if (recorded &&
                std::equal(image.begin() + first, image.begin() + first + kPageSize,
                           loaded->begin() + first) &&
                std::find(found.begin(), found.end(), p) == found.end())
                found.push_back(p);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<QString> SoftIdLineText(const QStringList& lines, int lastLine) {
    // lastLine is inclusive and is widened before 1 is added, so the largest int does not
    // overflow. The head takes nine characters, so the data digits start at index 9, and ten of
    // them make five bytes.
    const qsizetype end = std::min<qsizetype>(lines.size(), qsizetype{lastLine} + 1);
    for (qsizetype i = 0; i < end; ++i)
        if (lines[i].startsWith(kSoftIdLineHead)) return lines[i].mid(9, 10);
    return std::nullopt;
}

QString ImageSoftIdText(FlashBytes image) {
    const ImageView view(image);
    QString text;
    // Padding each byte to two digits, 0x0A as "0A", keeps the text at ten characters.
    for (int i = 0; i < kSoftIdBytes; ++i)
        text += QStringLiteral("%1").arg(view.u8(kSoftIdAddr + i), 2, 16, QLatin1Char('0')).toUpper();
    return text;
}

std::optional<FlashBytes> StageSoftVersion(int code, int version, const FlashBytes& base, QString* why) {
    const std::optional<QStringList> lines = CarriedSoftLines(code, version);
    if (!lines) {
        if (why)
            *why = QStringLiteral("software %1 version %2 is not carried or cannot be read")
                       .arg(code)
                       .arg(version);
        return std::nullopt;
    }
    FlashBytes staged = base;
    const HexCheck check = StageHexLines(*lines, ImageView(staged), EditorLimits().SoftEndAddr);
    if (!check.ok()) {
        if (why) *why = HexFaultText(check);
        return std::nullopt;
    }
    return staged;
}

}  // namespace k6
