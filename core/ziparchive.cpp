#include "ziparchive.h"

#include <QBuffer>
#include <QRegularExpression>

#include <zlib.h>

namespace {

const quint32 EndSignature = 0x06054b50;
const quint32 End64Signature = 0x06064b50;
const quint32 End64LocatorSignature = 0x07064b50;
const quint32 CentralSignature = 0x02014b50;
const quint32 LocalSignature = 0x04034b50;
const quint64 Unset32 = 0xffffffffu;
const int EndSize = 22;
const int CentralSize = 46;
const int LocalSize = 30;
const int MaxComment = 0xffff;

quint16 u16(const char *p)
{
    const auto *b = reinterpret_cast<const uchar *>(p);
    return quint16(b[0] | (b[1] << 8));
}

quint32 u32(const char *p)
{
    const auto *b = reinterpret_cast<const uchar *>(p);
    return quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
}

quint64 u64(const char *p)
{
    return quint64(u32(p)) | (quint64(u32(p + 4)) << 32);
}

QString broken()
{
    return QStringLiteral("broken archive");
}

} // namespace

namespace Zip {

QString nameProblem(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("an entry has no name");
    if (name.contains(QChar(0)))
        return QStringLiteral("an entry name holds a NUL character");
    if (name.contains(u'\\'))
        return QStringLiteral("the entry \"%1\" uses backslashes").arg(name);
    if (name.startsWith(u'/'))
        return QStringLiteral("the entry \"%1\" has an absolute name").arg(name);
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (drive.match(name).hasMatch())
        return QStringLiteral("the entry \"%1\" names a drive").arg(name);
    for (const QStringView part : QStringView(name).split(u'/')) {
        if (part == u"..")
            return QStringLiteral("the entry \"%1\" leaves the archive's folder").arg(name);
    }
    return {};
}

struct Archive::Unpacking
{
    Entry entry;
    std::unique_ptr<QIODevice> out;
    z_stream stream{};
    bool inflating = false;
    quint64 readLeft = 0;
    quint64 written = 0;
    quint32 crc = 0;
    QByteArray in;
    QByteArray outBuffer;

    ~Unpacking()
    {
        if (inflating)
            inflateEnd(&stream);
    }
};

Archive::Archive() = default;
Archive::~Archive() = default;

bool Archive::open(const QString &path, const Limits &limits, QString *error)
{
    m_entries.clear();
    m_problem.clear();
    m_total = 0;
    const auto refuse = [this](const QString &reason) {
        if (m_problem.isEmpty())
            m_problem = reason;
    };
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot be read: ") + m_file.errorString();
        return false;
    }
    const qint64 fileSize = m_file.size();
    if (fileSize < EndSize) {
        *error = broken();
        return false;
    }
    // The end record sits in the last 22 bytes plus at most a comment.
    const qint64 tailStart = qMax<qint64>(0, fileSize - EndSize - MaxComment);
    m_file.seek(tailStart);
    const QByteArray tail = m_file.read(fileSize - tailStart);
    qsizetype at = -1;
    for (qsizetype i = tail.size() - EndSize; i >= 0; --i) {
        if (u32(tail.constData() + i) == EndSignature && i + EndSize + u16(tail.constData() + i + 20) == tail.size()) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        *error = broken();
        return false;
    }
    const char *end = tail.constData() + at;
    quint64 count = u16(end + 10);
    quint64 directorySize = u32(end + 12);
    quint64 directoryOffset = u32(end + 16);
    const qint64 endOffset = tailStart + at;
    if (count == 0xffff || directorySize == Unset32 || directoryOffset == Unset32) {
        // Zip64: the locator stands just before the end record.
        if (endOffset < 20) {
            *error = broken();
            return false;
        }
        m_file.seek(endOffset - 20);
        const QByteArray locator = m_file.read(20);
        if (locator.size() != 20 || u32(locator.constData()) != End64LocatorSignature) {
            *error = broken();
            return false;
        }
        const quint64 end64Offset = u64(locator.constData() + 8);
        if (end64Offset > quint64(fileSize) - 56) {
            *error = broken();
            return false;
        }
        m_file.seek(qint64(end64Offset));
        const QByteArray end64 = m_file.read(56);
        if (end64.size() != 56 || u32(end64.constData()) != End64Signature) {
            *error = broken();
            return false;
        }
        count = u64(end64.constData() + 32);
        directorySize = u64(end64.constData() + 40);
        directoryOffset = u64(end64.constData() + 48);
    }
    if (count > quint64(limits.maxEntries)) {
        m_problem = QStringLiteral("it holds more than %1 entries").arg(limits.maxEntries);
        return true;
    }
    if (directoryOffset > quint64(fileSize) || directorySize > quint64(fileSize) - directoryOffset) {
        *error = broken();
        return false;
    }
    m_file.seek(qint64(directoryOffset));
    const QByteArray directory = m_file.read(qint64(directorySize));
    if (quint64(directory.size()) != directorySize) {
        *error = broken();
        return false;
    }

    qsizetype pos = 0;
    for (quint64 i = 0; i < count; ++i) {
        if (pos + CentralSize > directory.size() || u32(directory.constData() + pos) != CentralSignature) {
            *error = broken();
            return false;
        }
        const char *h = directory.constData() + pos;
        const quint16 madeBy = u16(h + 4);
        const quint16 flags = u16(h + 8);
        Entry entry;
        entry.method = u16(h + 10);
        entry.crc = u32(h + 16);
        entry.compressedSize = u32(h + 20);
        entry.size = u32(h + 24);
        const quint16 nameLength = u16(h + 28);
        const quint16 extraLength = u16(h + 30);
        const quint16 commentLength = u16(h + 32);
        const quint32 external = u32(h + 38);
        entry.localOffset = u32(h + 42);
        const qsizetype next = pos + CentralSize + nameLength + extraLength + commentLength;
        if (next > directory.size()) {
            *error = broken();
            return false;
        }
        const QByteArray rawName(h + CentralSize, nameLength);
        // Names are UTF-8 when flagged; other names are taken as UTF-8 too, as most tools write them.
        entry.name = QString::fromUtf8(rawName);
        if (rawName.contains('\0')) {
            refuse(QStringLiteral("an entry name holds a NUL character"));
            pos = next;
            continue;
        }
        // Zip64 sizes, in the order of the fields that were left unset.
        const char *extra = h + CentralSize + nameLength;
        for (int e = 0; e + 4 <= extraLength;) {
            const quint16 tag = u16(extra + e);
            const quint16 length = u16(extra + e + 2);
            if (e + 4 + length > extraLength)
                break;
            if (tag == 0x0001) {
                int f = e + 4;
                const int stop = e + 4 + length;
                const auto take = [&](quint64 *field) {
                    if (*field != Unset32)
                        return true;
                    if (f + 8 > stop)
                        return false;
                    *field = u64(extra + f);
                    f += 8;
                    return true;
                };
                if (!take(&entry.size) || !take(&entry.compressedSize) || !take(&entry.localOffset)) {
                    *error = broken();
                    return false;
                }
            }
            e += 4 + length;
        }
        pos = next;

        QString refusal = nameProblem(entry.name);
        const quint32 mode = external >> 16;
        if (refusal.isEmpty() && (madeBy >> 8) == 3 && (mode & 0170000) == 0120000)
            refusal = QStringLiteral("the entry \"%1\" is a symbolic link").arg(entry.name);
        if (refusal.isEmpty() && ((flags & 0x0001) || entry.method == 99))
            refusal = QStringLiteral("the entry \"%1\" is encrypted").arg(entry.name);
        entry.directory = entry.name.endsWith(u'/');
        if (refusal.isEmpty() && (!entry.directory && entry.method != 0 && entry.method != 8))
            refusal = QStringLiteral("the entry \"%1\" uses a compression this launcher does not read").arg(entry.name);
        if (refusal.isEmpty() && ((madeBy >> 8) == 3 && !entry.directory && (mode & 0170000) != 0 && (mode & 0170000) != 0100000))
            refusal = QStringLiteral("the entry \"%1\" is not a plain file").arg(entry.name);
        if (refusal.isEmpty() && (entry.size > limits.maxEntrySize))
            refusal = QStringLiteral("the entry \"%1\" is larger than 4 GiB").arg(entry.name);
        if (refusal.isEmpty() && (entry.size > limits.ratioFloor && entry.size / qMax<quint64>(1, entry.compressedSize) > limits.maxRatio))
            refusal = QStringLiteral("the entry \"%1\" is compressed more than %2 to 1").arg(entry.name).arg(limits.maxRatio);
        if (entry.localOffset > quint64(fileSize) || entry.compressedSize > quint64(fileSize) - entry.localOffset) {
            *error = broken();
            return false;
        }
        m_total += entry.size;
        if (refusal.isEmpty() && m_total > limits.maxTotalSize)
            refusal = QStringLiteral("it unpacks to more than 16 GiB");
        // A refused entry is left out; the archive as a whole is refused for unpacking.
        if (!refusal.isEmpty()) {
            refuse(refusal);
            continue;
        }
        m_entries.append(entry);
    }
    return true;
}

bool Archive::begin(const Entry &entry, std::unique_ptr<QIODevice> out, QString *error)
{
    m_unpacking = std::make_unique<Unpacking>();
    Unpacking &u = *m_unpacking;
    u.entry = entry;
    if (!m_file.seek(qint64(entry.localOffset))) {
        *error = broken();
        return false;
    }
    const QByteArray local = m_file.read(LocalSize);
    if (local.size() != LocalSize || u32(local.constData()) != LocalSignature) {
        *error = broken();
        return false;
    }
    const qint64 dataStart = qint64(entry.localOffset) + LocalSize + u16(local.constData() + 26) + u16(local.constData() + 28);
    if (dataStart > m_file.size() || entry.compressedSize > quint64(m_file.size() - dataStart) || !m_file.seek(dataStart)) {
        *error = broken();
        return false;
    }
    u.readLeft = entry.compressedSize;
    u.crc = crc32(0, nullptr, 0);
    u.out = std::move(out);
    if (entry.method == 8) {
        if (inflateInit2(&u.stream, -MAX_WBITS) != Z_OK) {
            *error = broken();
            return false;
        }
        u.inflating = true;
    }
    return true;
}

Archive::Step Archive::pump(qint64 budget, QString *error)
{
    Unpacking &u = *m_unpacking;
    const qint64 slice = 256 * 1024;
    qint64 done = 0;
    bool finished = false;
    const auto emitBytes = [&](const char *data, qint64 length) {
        u.written += quint64(length);
        if (u.written > u.entry.size) {
            *error = broken();
            return false;
        }
        u.crc = crc32(u.crc, reinterpret_cast<const Bytef *>(data), uInt(length));
        if (u.out->write(data, length) != length) {
            *error = QStringLiteral("cannot write: ") + u.out->errorString();
            return false;
        }
        done += length;
        return true;
    };
    while (done < budget && !finished) {
        if (u.in.isEmpty() && u.readLeft > 0) {
            u.in = m_file.read(qint64(qMin<quint64>(u.readLeft, quint64(slice))));
            if (u.in.isEmpty()) {
                *error = broken();
                return Step::Failed;
            }
            u.readLeft -= quint64(u.in.size());
        }
        if (!u.inflating) {
            if (!u.in.isEmpty() && !emitBytes(u.in.constData(), u.in.size()))
                return Step::Failed;
            u.in.clear();
            finished = u.readLeft == 0;
            continue;
        }
        if (u.outBuffer.isEmpty())
            u.outBuffer.resize(slice);
        u.stream.next_in = reinterpret_cast<Bytef *>(u.in.data());
        u.stream.avail_in = uInt(u.in.size());
        u.stream.next_out = reinterpret_cast<Bytef *>(u.outBuffer.data());
        u.stream.avail_out = uInt(u.outBuffer.size());
        const int status = inflate(&u.stream, Z_NO_FLUSH);
        const qint64 produced = u.outBuffer.size() - qint64(u.stream.avail_out);
        u.in.remove(0, u.in.size() - qsizetype(u.stream.avail_in));
        if (status != Z_OK && status != Z_STREAM_END && !(status == Z_BUF_ERROR && produced > 0)) {
            *error = broken();
            return Step::Failed;
        }
        if (produced > 0 && !emitBytes(u.outBuffer.constData(), produced))
            return Step::Failed;
        if (status == Z_STREAM_END) {
            finished = true;
        } else if (produced == 0 && u.in.isEmpty() && u.readLeft == 0) {
            // The compressed bytes ended before the stream did.
            *error = broken();
            return Step::Failed;
        }
    }
    if (!finished)
        return Step::More;
    if (u.written != u.entry.size || u.crc != u.entry.crc) {
        *error = broken();
        return Step::Failed;
    }
    u.out->close();
    m_unpacking.reset();
    return Step::Done;
}

void Archive::abandon()
{
    m_unpacking.reset();
}

QByteArray Archive::read(const Entry &entry, qint64 max, QString *error)
{
    if (entry.size > quint64(max)) {
        *error = QStringLiteral("the entry \"%1\" is too large").arg(entry.name);
        return {};
    }
    // The buffer writes into bytes, which outlive it.
    QByteArray bytes;
    auto buffer = std::make_unique<QBuffer>(&bytes);
    buffer->open(QIODevice::WriteOnly);
    if (!begin(entry, std::move(buffer), error))
        return {};
    for (;;) {
        switch (pump(max + 1, error)) {
        case Step::Done:
            return bytes;
        case Step::Failed:
            abandon();
            return {};
        case Step::More:
            break;
        }
    }
}

} // namespace Zip
