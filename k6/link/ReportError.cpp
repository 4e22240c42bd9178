/*
 * Logs the given error location at debug level under its own category.
 */
#include "k6/link/ReportError.h"

#include <QLoggingCategory>

namespace k6 {
namespace {
Q_LOGGING_CATEGORY(lcError, "k6.error", QtWarningMsg)
}

void ReportError(const QString& where) {
    qCDebug(lcError).noquote() << where;
}

}  // namespace k6
