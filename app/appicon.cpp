#include "appicon.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

namespace {

struct Frame
{
    quint32 size = 0;
    quint32 offset = 0;
};

// The directory of an icon file: a 6-byte header, then 16 bytes a frame.
QList<Frame> frames(const QByteArray &data)
{
    if (data.size() < 6)
        return {};
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const quint16 reserved = qFromLittleEndian<quint16>(bytes);
    const quint16 type = qFromLittleEndian<quint16>(bytes + 2);
    const quint16 count = qFromLittleEndian<quint16>(bytes + 4);
    if (reserved != 0 || type != 1 || count == 0 || data.size() < 6 + 16 * qsizetype(count))
        return {};
    QList<Frame> result;
    for (int i = 0; i < count; ++i) {
        const uchar *entry = bytes + 6 + 16 * i;
        const Frame frame{qFromLittleEndian<quint32>(entry + 8), qFromLittleEndian<quint32>(entry + 12)};
        if (frame.size == 0 || frame.offset > quint64(data.size()) || frame.size > quint64(data.size()) - frame.offset)
            return {};
        result.append(frame);
    }
    return result;
}

// Without detection by content, which would load every plugin to ask it.
QImage readPng(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QIcon iconFromIco(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QIcon(path);
    const QByteArray data = file.readAll();
    const QList<Frame> directory = frames(data);
    if (directory.isEmpty())
        return QIcon(path);

    static const QByteArray pngSignature("\x89PNG\r\n\x1a\n", 8);
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    reader.setAutoDetectImageFormat(false);
    QIcon icon;
    for (int i = 0; i < directory.size(); ++i) {
        const QByteArray frame = data.mid(directory[i].offset, directory[i].size);
        QImage image;
        if (frame.startsWith(pngSignature))
            image = readPng(frame);
        else if (reader.jumpToImage(i))
            image = reader.read();
        if (image.isNull())
            return QIcon(path);
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
