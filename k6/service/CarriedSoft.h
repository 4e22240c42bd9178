#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "k6/link/Images.h"

namespace k6 {

// The radio software the program carries, by software code and version number. Each version's
// Intel-HEX record lines are read from where they are kept every time that version is loaded;
// nothing of them is held in between.

// Where the lines of a version are kept (a resource path or a file); tests add versions.
void RegisterCarriedSoft(int code, int version, const QString& path);
// Back to the program's own versions; for tests.
void ResetCarriedSoft();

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
