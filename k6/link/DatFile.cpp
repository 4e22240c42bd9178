/*
 * Packs the two data areas of FlashImage into a coded file and unpacks them again. Writing gathers
 * the areas, draws fresh permutations, encodes and saves. Reading checks the size, has ReadTables
 * verify the stored tables and decodes, and only then stores into the image, repaints the grid and
 * tells the listener. The file carries its permutations with their inverses, so decoding needs
 * nothing from the run that wrote it. The random generator and the installed listener are the
 * state kept here between calls.
 */
#include "k6/link/DatFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <numeric>
#include <random>

#include "k6/link/LinkHost.h"
#include "k6/link/LinkTexts.h"
#include "k6/platform/Dialogs.h"
#include "k6/state/ProgramState.h"
#include "k6/texts/SoftFaceText.h"

namespace k6 {
namespace {

// Rows 0-255 hold P0, 256-511 P1, 512-767 Q0, 768-1023 Q1, one table byte each.
constexpr int kRowsPerTable = 256;

std::mt19937& Generator() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}

struct AfterRead {
    DatFileReadListener* listener = nullptr;
};

DatFileReadListener*& AfterReadListener() {
    return State().part<AfterRead>().listener;
}

DatTable RandomPermutation() {
    DatTable p{};
    std::iota(p.begin(), p.end(), uint8_t{0});
    std::shuffle(p.begin(), p.end(), Generator());
    return p;
}

// QByteArray yields char, which may be signed; without the cast a byte of 0xFF could turn into the
// index -1.
uint8_t at(const QByteArray& b, int i) {
    return static_cast<uint8_t>(b[i]);
}

// The table byte of row r and the table entry it holds.
uint8_t& TableCell(std::array<DatTable, 4>& tables, int row) {
    // Row 300, for example, is entry 44 of table 1, which is P1.
    return tables[static_cast<std::size_t>(row / kRowsPerTable)]
                 [static_cast<std::size_t>(row % kRowsPerTable)];
}

// One direction is enough: if q[p[v]] gives back v for all 256 values, no two entries of p are
// equal, so p is a permutation and q its full inverse.
bool AreInverse(const DatTable& p, const DatTable& q) {
    for (int v = 0; v < 256; ++v)
        if (q[p[v]] != v) return false;
    return true;
}

struct StoredTables {
    DatTable p0, p1, q0, q1, p2, q2;
};

std::optional<StoredTables> ReadTables(const QByteArray& file) {
    // The exact size comes first because the reads below index up to the last byte without further
    // checks.
    if (file.size() != kDatFileBytes) return std::nullopt;
    std::array<DatTable, 4> rowTables{};  // P0, P1, Q0, Q1 in row order
    for (int r = 0; r < kDatRowCount; ++r)
        TableCell(rowTables, r) = at(file, kDatRowBytes * r + kDatRowDataBytes);
    StoredTables t{rowTables[0], rowTables[1], rowTables[2], rowTables[3], {}, {}};
    for (int a = 0; a < 256; ++a) {
        t.p2[a] = at(file, kDatPairBlock + 2 * a);
        t.q2[a] = at(file, kDatPairBlock + 2 * a + 1);
    }
    if (!AreInverse(t.p0, t.q0) || !AreInverse(t.p1, t.q1) || !AreInverse(t.p2, t.q2)) return std::nullopt;
    return t;
}

}  // namespace

// Needs a permutation: with a repeated value in p the later index would win, and the entries of
// missing values would stay 0.
DatTable InverseOf(const DatTable& p) {
    DatTable q{};
    for (int v = 0; v < 256; ++v) q[p[v]] = static_cast<uint8_t>(v);
    return q;
}

DatPermutations IdentityDatPermutations() {
    DatPermutations perms;
    std::iota(perms.p0.begin(), perms.p0.end(), uint8_t{0});
    perms.p1 = perms.p2 = perms.p0;
    return perms;
}

DatPermutations RandomDatPermutations() {
    return {RandomPermutation(), RandomPermutation(), RandomPermutation()};
}

// 0xF000-0xF7FF is left out, so d[10239] comes from 0xEFFF and d[10240] from 0xF800. StoreDatData
// must split at the same index.
DatData GatherDatData(std::span<const uint8_t, kFlashSize> image) {
    DatData d{};
    std::copy_n(image.begin() + kDatArea1First, kDatArea1Bytes, d.begin());
    std::copy_n(image.begin() + kDatArea2First, kDatArea2Bytes, d.begin() + kDatArea1Bytes);
    return d;
}

void StoreDatData(std::span<uint8_t, kFlashSize> image, const DatData& data) {
    std::copy_n(data.begin(), kDatArea1Bytes, image.begin() + kDatArea1First);
    std::copy_n(data.begin() + kDatArea1Bytes, kDatArea2Bytes, image.begin() + kDatArea2First);
}

QByteArray EncodeDatFile(const DatData& data, const DatPermutations& perms) {
    const DatTable q0 = InverseOf(perms.p0);
    const DatTable q1 = InverseOf(perms.p1);
    const DatTable q2 = InverseOf(perms.p2);

    DatData coded{};
    for (int k = 0; k < kDatDataBytes / 2; ++k) {
        const int a = k % 256;
        // The casts wrap the sums at 256. With identity permutations and k = 1, the data bytes
        // 0x10 and 0xFF become 0x11 and 0x00.
        coded[2 * k] = static_cast<uint8_t>(perms.p2[a] + perms.p0[data[2 * k]]);
        coded[2 * k + 1] = static_cast<uint8_t>(q2[a] + perms.p1[data[2 * k + 1]]);
    }

    std::array<DatTable, 4> rowTables{perms.p0, perms.p1, q0, q1};
    QByteArray file(kDatFileBytes, '\0');
    for (int r = 0; r < kDatRowCount; ++r) {
        for (int i = 0; i < kDatRowDataBytes; ++i)
            file[kDatRowBytes * r + i] = static_cast<char>(coded[kDatRowDataBytes * r + i]);
        file[kDatRowBytes * r + kDatRowDataBytes] = static_cast<char>(TableCell(rowTables, r));
    }
    for (int a = 0; a < 256; ++a) {
        file[kDatPairBlock + 2 * a] = static_cast<char>(perms.p2[a]);
        file[kDatPairBlock + 2 * a + 1] = static_cast<char>(q2[a]);
    }
    return file;
}

std::optional<DatPermutations> DatFilePermutations(const QByteArray& file) {
    const std::optional<StoredTables> t = ReadTables(file);
    if (!t) return std::nullopt;
    return DatPermutations{t->p0, t->p1, t->p2};
}

std::optional<DatData> DecodeDatFile(const QByteArray& file) {
    const std::optional<StoredTables> t = ReadTables(file);
    if (!t) return std::nullopt;
    DatData d{};
    for (int k = 0; k < kDatDataBytes / 2; ++k) {
        const int a = k % 256;
        const int even = 2 * k, odd = 2 * k + 1;
        // Steps over the table byte that ends each row: for k = 5, data byte 10 is file byte 10,
        // but data byte 11 opens row 1 at file byte 12.
        const uint8_t e0 = at(file, kDatRowBytes * (even / kDatRowDataBytes) + even % kDatRowDataBytes);
        const uint8_t e1 = at(file, kDatRowBytes * (odd / kDatRowDataBytes) + odd % kDatRowDataBytes);
        // The cast wraps the difference back into 0-255: 0x00 minus 1 gives index 0xFF, not -1.
        d[even] = t->q0[static_cast<uint8_t>(e0 - t->p2[a])];
        d[odd] = t->q1[static_cast<uint8_t>(e1 - t->q2[a])];
    }
    return d;
}

DatFileResult WriteDatFile(const QString& path) {
    const QByteArray bytes = EncodeDatFile(GatherDatData(FlashImage()), RandomDatPermutations());
    // QSaveFile writes to a temporary file and only commit puts it in place of the target, so the
    // early returns leave the old file alone.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return DatFileResult::SaveFailed;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return DatFileResult::SaveFailed;
    }
    return file.commit() ? DatFileResult::Ok : DatFileResult::SaveFailed;
}

DatFileResult ReadDatFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != kDatFileBytes) return DatFileResult::WrongFileType;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return DatFileResult::WrongFileType;
    // One byte more than a data file holds, so a file that grew since the size check is refused.
    const std::optional<DatData> data = DecodeDatFile(file.read(kDatFileBytes + 1));
    if (!data) return DatFileResult::WrongFileType;
    // The image is stored before the grid and the listener are called, because both show what it
    // holds.
    StoreDatData(FlashImage(), *data);
    // The grid shows the whole span the file covers, the bytes between its two areas too.
    ShowFlashEdits(kDatArea1First, kDatArea2First + kDatArea2Bytes - 1);
    if (AfterReadListener()) AfterReadListener()->DatFileRead();
    return DatFileResult::Ok;
}

void ShowDatFileError(DatFileResult result) {
    int text = 0;
    switch (result) {
        case DatFileResult::Ok:
            return;
        case DatFileResult::WrongFileType:
            text = kTextWrongFileType;
            break;
        case DatFileResult::SaveFailed:
            text = kTextSaveFileFailed;
            break;
    }
    MsgBox(SoftFaceText(text), MsgButtons::Ok, MsgIcon::Critical, SoftFaceText(kTextNotice));
}

void SetDatFileReadListener(DatFileReadListener* listener) {
    AfterReadListener() = listener;
}

}  // namespace k6
