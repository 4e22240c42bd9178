#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace k6 {

// The HEX-to-source converter: turns an Intel-HEX file of the radio's software into the text
// of the routines by which the program carries a version (section [SoftConvert] of an INI-form
// text file), and reads the file's software identity on the way.

// The identity boxes: version (BCD at 0x1C20), day (0x1C22), code (0x1C24), all in decimal, and
// the first ten data digits of the software ID record's line.
struct SoftIdentity {
    QString code, version, day, special;
};

struct SoftConvertResult {
    std::optional<SoftIdentity> identity;  // read whenever the file's records passed
    QString error;                         // why nothing was written; empty on success
    bool ok() const { return error.isEmpty(); }
};

// Converts the file at hexPath into outPath. The output is written only when the file is
// readable, every record passes the HEX checks up to its end record, the software ID record
// stands within lines 0-5000 and the code has a model name; otherwise it is not touched.
SoftConvertResult ConvertSoftFile(const QString& hexPath, const QString& outPath);

// The HEX files the converter offers, fixed when the program is built: absolute paths as
// given; a relative name beside the program when it is there, else among the program's
// resources (":/soft/<name>") when it is there, else beside the program.
QStringList SoftConvertFiles();
QStringList ResolveSoftConvertFiles(const QStringList& configured, const QString& programFolder);

// The first output path: [Soft] ConvertSavePath, or the default of the platform.
QString SoftConvertSavePath();

}  // namespace k6
