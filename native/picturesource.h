#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QString>

// Opens the picture sources the native items accept: a "data:image/...;base64,"
// address or a local "file:" URL. Nothing else is read: no plain paths, no
// resources, no network, and no file URL that names a host or a share.
// The reader is ready for size queries; callers apply their own size rules
// before they decode.
class PictureSource
{
public:
    explicit PictureSource(const QString &source);
    PictureSource(const PictureSource &) = delete;
    PictureSource &operator=(const PictureSource &) = delete;

    // True when there is something to read (a decoded buffer or a file name).
    bool isOpen() const { return m_open; }
    QImageReader &reader() { return m_reader; }

    // The local file a source names, or empty when it names none we would read.
    static QString localFile(const QString &source);

private:
    QByteArray m_bytes;
    QBuffer m_buffer;
    QImageReader m_reader;
    bool m_open = false;
};
