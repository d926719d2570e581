#include "java.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString Java::resolve(const QString &value, QString *error)
{
    error->clear();
    if (value.isEmpty())
        return {};
    const QString shown = QDir::toNativeSeparators(value);
    if (QDir::isAbsolutePath(value)) {
        const QFileInfo file(value);
        if (file.isFile() && file.isExecutable())
            return file.absoluteFilePath();
        *error = QStringLiteral("No Java at %1").arg(shown);
        return {};
    }
    // Only a bare name goes to PATH: a relative path would depend on the core's
    // working folder.
    if (!value.contains(u'/') && !value.contains(u'\\')) {
        const QString found = QStandardPaths::findExecutable(value);
        if (!found.isEmpty())
            return found;
    }
    *error = QStringLiteral("No Java at %1").arg(shown);
    return {};
}
