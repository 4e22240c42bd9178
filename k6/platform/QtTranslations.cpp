/*
 * Keeps one Qt translator at a time, found again by its object name among the application's direct
 * children, so no pointer is held between calls.
 */
#include "k6/platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace k6 {
namespace {

const char kTranslatorName[] = "qtTranslations";

}  // namespace

void InstallQtTranslations(const QString& localeName) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    if (auto* old =
            app->findChild<QTranslator*>(QLatin1String(kTranslatorName), Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(old);
        delete old;
    }
    // The old translator is already gone here, so a change to English falls back to the texts
    // built into Qt.
    if (localeName.startsWith(QLatin1String("en"))) return;
    auto* translator = new QTranslator(app);
    translator->setObjectName(QLatin1String(kTranslatorName));
    if (translator->load(QStringLiteral("qtbase_") + localeName,
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

}  // namespace k6
