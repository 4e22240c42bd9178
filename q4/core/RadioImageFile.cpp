/*
 * Turns a radio image into the bytes of a .dat file and back, and does the disk work around that.
 * Saving builds the plain form, compresses it and hands it to QSaveFile; loading limits the size,
 * decompresses, then checks length and signature. The functions work only on the image passed to
 * them, so the shared RadioImage changes only if a caller passes it in or copies a result there.
 */
#include "q4/core/RadioImageFile.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>

#include "q4/core/Eliminator.h"

namespace q4 {

QByteArray BuildRadioImageFile(const ImageBytes& image) {
    QByteArray plain;
    plain.reserve(kDataFilePlainSize);
    plain.append(kDataFileSignature, kDataFileSignatureSize);
    // Ten filler bytes bring the image to offset 16.
    plain.append(kDataFileHeaderSize - kDataFileSignatureSize, char(0xFF));
    for (uint8_t b : image) plain.append(char(b));
    return plain;
}

std::optional<ImageBytes> ParseRadioImageFile(const QByteArray& plain) {
    if (plain.size() != kDataFilePlainSize) return std::nullopt;
    if (!plain.startsWith(QByteArrayView(kDataFileSignature, kDataFileSignatureSize))) return std::nullopt;
    ImageBytes image;
    // The size test above leaves exactly 16,400 - 16 = 16,384 bytes, which fills image without
    // running past its end.
    std::transform(plain.cbegin() + kDataFileHeaderSize, plain.cend(), image.begin(),
                   [](char c) { return static_cast<uint8_t>(c); });
    return image;
}

std::optional<QByteArray> EncodeDataFile(const ImageBytes& image, QString* error) {
    return EliminatorEncode(BuildRadioImageFile(image), error);
}

std::optional<ImageBytes> DecodeDataFile(const QByteArray& fileBytes) {
    const std::optional<QByteArray> plain = EliminatorDecode(fileBytes, kDataFilePlainSize);
    if (!plain) return std::nullopt;
    return ParseRadioImageFile(*plain);
}

bool WriteDataFile(const QString& path, const ImageBytes& image, QString* error) {
    const std::optional<QByteArray> stream = EncodeDataFile(image, error);
    if (!stream) return false;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file until commit; returning earlier discards it.
    if (!file.open(QIODevice::WriteOnly) || file.write(*stream) != stream->size() || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

DataFileRead ReadDataFile(const QString& path, ImageBytes& image) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return DataFileRead::Unreadable;
    const qint64 size = file.size();
    if (size == 0) return DataFileRead::Unreadable;
    // Anything longer cannot decode to a 16,400-byte file; do not read it whole.
    if (size > EliminatorStreamLimit(kDataFilePlainSize)) return DataFileRead::BadFormat;
    const QByteArray bytes = file.readAll();
    // readAll reports no error itself, so a length that differs from the size taken earlier marks
    // a failed read.
    if (bytes.size() != size) return DataFileRead::Unreadable;
    const std::optional<ImageBytes> decoded = DecodeDataFile(bytes);
    if (!decoded) return DataFileRead::BadFormat;
    image = *decoded;
    return DataFileRead::Ok;
}

}  // namespace q4
