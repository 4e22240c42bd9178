#pragma once

#include <QStringList>

namespace k6tools {

// The stand-in radio software that the program carries as code 102, version 10, in place of
// the controller's real firmware: Intel-HEX record lines (type 00, end record last) built
// deterministically from a fixed recipe, so every build and every test sees the same lines.
QStringList MakeStandInSoftLines();

}  // namespace k6tools
