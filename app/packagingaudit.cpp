#include "packagingaudit.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

bool runPackagingAudit(const QString &moduleRoot, const QString &webpPath)
{
    qsizetype protectedSources = 0;
    QDirIterator it(moduleRoot, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file = it.nextFileInfo();
        const QString name = file.fileName();
        if (!name.endsWith(QLatin1String(".qml")) && !name.endsWith(QLatin1String(".js")))
            continue;
        if (file.size() != 0) {
            qCritical().noquote() << "Readable launcher source in package:" << file.filePath();
            return false;
        }
        ++protectedSources;
    }
    if (protectedSources == 0) {
        qCritical("Compiled launcher resource inventory missing");
        return false;
    }
    qInfo().noquote() << "QT_PROTECTED_SOURCES" << protectedSources;

    QImageReader reader(webpPath);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        qCritical().noquote() << "WebP asset decoding failed:" << reader.errorString();
        return false;
    }
    return true;
}
