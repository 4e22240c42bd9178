#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include "q4/core/RadioImage.h"

// The .dat file. Its plain form is 16,400 bytes:
//   0..5    "NWQFEO"
//   6..15   0xFF (written, not examined)
//   16..    the image in address order (offset 16 + address)
// On disk the file holds only the Eliminator stream of that plain form.

namespace q4 {

inline constexpr char kDataFileSignature[] = "NWQFEO";
constexpr int kDataFileSignatureSize = 6;
constexpr int kDataFileHeaderSize = 16;
constexpr int kDataFilePlainSize = kDataFileHeaderSize + kImageSize;

QByteArray BuildRadioImageFile(const ImageBytes& image);
// nullopt unless plain is exactly 16,400 bytes and starts with the signature.
std::optional<ImageBytes> ParseRadioImageFile(const QByteArray& plain);

// The bytes a .dat file holds for image; nullopt (reason in *error) if it cannot be compressed.
std::optional<QByteArray> EncodeDataFile(const ImageBytes& image, QString* error = nullptr);
// The image in a .dat file's bytes; nullopt for anything that is not such a file.
std::optional<ImageBytes> DecodeDataFile(const QByteArray& fileBytes);

// Replaces the file at path atomically: on failure the old file stays as it was.
bool WriteDataFile(const QString& path, const ImageBytes& image, QString* error);

enum class DataFileRead { Ok, Unreadable, BadFormat };
// Unreadable: the file cannot be opened or read, or is empty. BadFormat: not a .dat file.
// image is written only on Ok.
DataFileRead ReadDataFile(const QString& path, ImageBytes& image);

}  // namespace q4
