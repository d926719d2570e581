#include "picturesource.h"

#include <QUrl>

QString PictureSource::localFile(const QString &source)
{
    const QUrl url(source, QUrl::TolerantMode);
    if (!url.isValid() || url.scheme() != QLatin1String("file"))
        return {};
    // A host or a path starting with two slashes reaches another machine's share.
    if (!url.host().isEmpty())
        return {};
    const QString path = url.toLocalFile();
    if (path.isEmpty() || path.startsWith(QLatin1String("//")) || path.startsWith(QLatin1String("\\\\")))
        return {};
    return path;
}

PictureSource::PictureSource(const QString &source)
{
    if (source.startsWith(QLatin1String("data:image/"))) {
        const qsizetype comma = source.indexOf(QLatin1Char(','));
        if (comma >= 1 && QStringView(source).left(comma).endsWith(QLatin1String(";base64"))) {
            m_bytes = QByteArray::fromBase64(QStringView(source).mid(comma + 1).toLatin1());
            m_buffer.setBuffer(&m_bytes);
            m_buffer.open(QIODevice::ReadOnly);
            m_reader.setDevice(&m_buffer);
            m_open = true;
        }
        return;
    }
    const QString file = localFile(source);
    if (!file.isEmpty()) {
        m_reader.setFileName(file);
        m_open = true;
    }
}
