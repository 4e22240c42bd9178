#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "k6/link/Images.h"

namespace k6 {

// The data file (user ".NDat" files, production files, the template): the two data areas of
// FlashImage, coded byte by byte with three permutations drawn for each file and stored in it.
//
//   0x0000  1024 rows of 12 bytes: 11 coded data bytes, then one table byte
//           (rows 0-255 P0, 256-511 P1, 512-767 Q0, 768-1023 Q1)
//   0x3000  256 pairs: P2[a], Q2[a]
//
// Data pair k (bytes 2k, 2k+1) with key a = k mod 256 is coded as
//   E[2k] = P2[a] + P0[D[2k]],  E[2k+1] = Q2[a] + P1[D[2k+1]]   (mod 256).
constexpr int kDatFileBytes = 12800;
constexpr int kDatRowCount = 1024;
constexpr int kDatRowBytes = 12;
constexpr int kDatRowDataBytes = 11;
constexpr int kDatPairBlock = 0x3000;
constexpr int kDatDataBytes = kDatRowCount * kDatRowDataBytes;  // 11,264

// Image areas the file carries: pages 50-59, then page 62.
constexpr int kDatArea1First = 0xC800;
constexpr int kDatArea1Bytes = 0xF000 - 0xC800;  // 10,240
constexpr int kDatArea2First = 0xF800;
constexpr int kDatArea2Bytes = 0xFC00 - 0xF800;  // 1,024
static_assert(kDatArea1Bytes + kDatArea2Bytes == kDatDataBytes);

using DatTable = std::array<uint8_t, 256>;
using DatData = std::array<uint8_t, kDatDataBytes>;

// The three permutations of one file; the inverses follow from them.
struct DatPermutations {
    DatTable p0{}, p1{}, p2{};
};
DatTable InverseOf(const DatTable& p);
DatPermutations IdentityDatPermutations();
// Three fresh uniform permutations from the program's one generator (seeded once per run).
DatPermutations RandomDatPermutations();

// The file's data D gathered from the image, and stored back into it.
DatData GatherDatData(std::span<const uint8_t, kFlashSize> image);
void StoreDatData(std::span<uint8_t, kFlashSize> image, const DatData& data);

// The 12,800 file bytes for the data and permutations.
QByteArray EncodeDatFile(const DatData& data, const DatPermutations& perms);
// The data of a file, or nullopt when the bytes are no data file: not exactly 12,800 bytes,
// or a stored table pair that is not a permutation and its inverse.
std::optional<DatData> DecodeDatFile(const QByteArray& file);
// The permutations stored in a valid file (nullopt as for DecodeDatFile).
std::optional<DatPermutations> DatFilePermutations(const QByteArray& file);

enum class DatFileResult { Ok, WrongFileType, SaveFailed };

// Writes the file for the current FlashImage with new permutations. The file is replaced as a
// whole or not at all: on failure the old file stays as it was and SaveFailed is returned.
DatFileResult WriteDatFile(const QString& path);
// Replaces FlashImage 0xC800-0xEFFF and 0xF800-0xFBFF by the file's data, repaints
// 0xC800-0xFBFF in the memory editor, then runs the after-read step (ShowAdjData). A missing, unreadable or
// malformed file gives WrongFileType and leaves the image untouched; reading never creates a file.
DatFileResult ReadDatFile(const QString& path);

// Shows the failure to the user: text 83 ("Wrong file type!") or 86 ("Save file failed!"),
// critical icon, title text 70. Does nothing for Ok.
void ShowDatFileError(DatFileResult result);

// Told after every good read; the alignment window reloads its controls from the image (ShowAdjData).
class DatFileReadListener {
public:
    virtual ~DatFileReadListener() = default;
    virtual void DatFileRead() = 0;
};

// Installed by the alignment window; nullptr removes it. The listener must outlive its installation.
void SetDatFileReadListener(DatFileReadListener* listener);

}  // namespace k6
