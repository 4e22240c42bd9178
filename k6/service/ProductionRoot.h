#pragma once

#include <QString>

namespace k6 {

// The folder under which the factory tools keep production and test files: [Config]
// ProductionRoot of the settings file; when absent or empty "D:\生产文件" on Windows and
// the user's documents folder + "/生产文件" elsewhere.
QString ProductionRoot();

// <root>/测试模式, where the memory editor looks for HEX files.
QString TestModeFolder();

// Makes the folder (and its parents) when missing; false when it cannot be made.
bool MakeFolder(const QString& path);

}  // namespace k6
