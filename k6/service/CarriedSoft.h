#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "k6/link/Images.h"

namespace k6 {

// The radio software the program carries, by software code and version number. Each version's
// Intel-HEX record lines are read from where they are kept every time that version is loaded;
// nothing of them is held in between.

// What a carried version is: the radio's own software, or a stand-in of filler code with the
// real layout and ID, which must not reach a real radio. A property of the entry: the bytes of
// a stand-in cannot tell it apart.
enum class CarriedKind { Real, StandIn };

// Where the lines of a version are kept (a resource path or a file); tests add versions.
void RegisterCarriedSoft(int code, int version, const QString& path, CarriedKind kind = CarriedKind::Real);
// Back to the program's own versions; for tests.
void ResetCarriedSoft();

// True when the carried version is a stand-in.
bool IsStandInSoft(int code, int version);

// Whether a write may send stand-in software to the radio: [Soft] AllowStandInSoft holds the
// text "1", blanks around it aside (a test bench with an emulator). Absent or any other text,
// "01", "1.0" or "0.6" included: not allowed.
bool StandInSoftAllowed();

// Makes the program's carried files reachable under ":/soft/"; every reader calls it first.
void InitCarriedSoftResources();

// The pages among `pages` that a stand-in version has records in and that hold, in `image`,
// exactly what loading that version leaves there.
std::vector<int> StandInPagesIn(const FlashBytes& image, const std::vector<int>& pages);

// The record lines of a version, or nullopt when it is not carried or cannot be read.
std::optional<QStringList> CarriedSoftLines(int code, int version);

// Fills the shared line table HexLines with a version's lines; false (table emptied) when the
// version cannot be had.
bool LoadSoftLines(int code, int version);

// FLASH place of the software ID record's data; its first five bytes are the SoftId.
constexpr int kSoftIdAddr = 0x1C20;
constexpr int kSoftIdBytes = 5;
// The record line that carries the software ID starts with this text.
inline const QString kSoftIdLineHead = QStringLiteral(":101C2000");

// The first ten data digits of the first line among lines 0..lastLine that starts with the
// software ID record's head; nullopt when there is none.
std::optional<QString> SoftIdLineText(const QStringList& lines, int lastLine);

// The SoftId of an image: the five bytes at 0x1C20 as ten upper-case hexadecimal digits.
QString ImageSoftIdText(FlashBytes image);

// A version staged over a copy of `base` the way a software load stores it: bytes up to the
// software area's end become the fill byte, then every record is stored, data pages included.
// nullopt, with the reason in *why, when the version cannot be had or a line fails the checks.
std::optional<FlashBytes> StageSoftVersion(int code, int version, const FlashBytes& base, QString* why);

}  // namespace k6
