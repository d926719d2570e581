#pragma once

// Hand-made .zip archives for the tests, including the forged fields a hostile
// archive would carry.

#include <QByteArray>
#include <QList>

#include <zlib.h>

namespace ZipWriter {

struct Entry
{
    QByteArray name;
    QByteArray data;
    bool deflate = true;
    quint16 flags = 0;
    quint32 mode = 0100644;
    // The size the directory declares; -1 for the true one.
    qint64 declaredSize = -1;
};

inline void put16(QByteArray &out, quint16 v)
{
    out.append(char(v & 0xff)).append(char(v >> 8));
}

inline void put32(QByteArray &out, quint32 v)
{
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

inline QByteArray deflated(const QByteArray &data)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

inline QByteArray archive(const QList<Entry> &entries)
{
    QByteArray out;
    QByteArray directory;
    for (const Entry &entry : entries) {
        const QByteArray body = entry.deflate ? deflated(entry.data) : entry.data;
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(entry.data.constData()), uInt(entry.data.size())));
        const quint32 size = quint32(entry.declaredSize >= 0 ? entry.declaredSize : entry.data.size());
        const quint32 offset = quint32(out.size());
        for (QByteArray *header : {&out, &directory}) {
            const bool central = header == &directory;
            put32(*header, central ? 0x02014b50 : 0x04034b50);
            if (central)
                put16(*header, 0x031e); // made on Unix
            put16(*header, 20);
            put16(*header, entry.flags);
            put16(*header, entry.deflate ? 8 : 0);
            put32(*header, 0);
            put32(*header, crc);
            put32(*header, quint32(body.size()));
            put32(*header, size);
            put16(*header, quint16(entry.name.size()));
            put16(*header, 0);
            if (central) {
                put16(*header, 0);
                put16(*header, 0);
                put16(*header, 0);
                put32(*header, entry.mode << 16);
                put32(*header, offset);
            }
            header->append(entry.name);
        }
        out.append(body);
    }
    const quint32 directoryOffset = quint32(out.size());
    out.append(directory);
    put32(out, 0x06054b50);
    put32(out, 0);
    put16(out, quint16(entries.size()));
    put16(out, quint16(entries.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

} // namespace ZipWriter
