#pragma once

#include <QString>

namespace k6 {

// Called by error traps with the module or window and the procedure, joined by "->"
// (for example "modCommun->OpenCom"). It shows nothing and changes no program state; the
// text goes to the debug log under the category "k6.error" (off unless enabled).
void ReportError(const QString& where);

}  // namespace k6
