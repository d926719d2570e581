#include "ziparchive.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include <zip.h>
#include <zlib.h>

namespace {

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
    zip_file_t *file = nullptr;
    quint64 written = 0;
    quint32 crc = 0;
    QByteArray buffer;

    ~Unpacking()
    {
        if (file)
            zip_fclose(file);
    }
};

Archive::Archive() = default;

Archive::~Archive()
{
    close();
}

void Archive::close()
{
    m_unpacking.reset();
    if (m_zip)
        zip_discard(m_zip);
    m_zip = nullptr;
}

bool Archive::open(const QString &path, const Limits &limits, QString *error)
{
    close();
    m_entries.clear();
    m_problem.clear();
    m_total = 0;
    const auto refuse = [this](const QString &reason) {
        if (m_problem.isEmpty())
            m_problem = reason;
    };
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot be read: ") + probe.errorString();
        return false;
    }
    probe.close();
    // What the directory declares is what every entry is held to below, and
    // while it is unpacked; a refused entry does not make the archive unreadable.
    int status = 0;
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &status);
    if (!m_zip) {
        *error = broken();
        return false;
    }
    const zip_int64_t count = zip_get_num_entries(m_zip, 0);
    if (count < 0) {
        *error = broken();
        return false;
    }
    if (quint64(count) > quint64(limits.maxEntries)) {
        m_problem = QStringLiteral("it holds more than %1 entries").arg(limits.maxEntries);
        return true;
    }
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        constexpr zip_uint64_t wanted = ZIP_STAT_NAME | ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD
            | ZIP_STAT_ENCRYPTION_METHOD;
        if (zip_stat_index(m_zip, zip_uint64_t(i), ZIP_FL_ENC_RAW, &stat) != 0 || (stat.valid & wanted) != wanted) {
            *error = broken();
            return false;
        }
        Entry entry;
        entry.index = quint64(i);
        entry.method = quint16(stat.comp_method);
        entry.crc = stat.crc;
        entry.compressedSize = stat.comp_size;
        entry.size = stat.size;
        // Names are UTF-8 when flagged; other names are taken as UTF-8 too, as most tools write them.
        entry.name = QString::fromUtf8(stat.name);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(m_zip, zip_uint64_t(i), 0, &system, &attributes) != 0) {
            *error = broken();
            return false;
        }
        const bool onUnix = system == ZIP_OPSYS_UNIX;
        const quint32 mode = attributes >> 16;

        QString refusal = nameProblem(entry.name);
        if (refusal.isEmpty() && onUnix && (mode & 0170000) == 0120000)
            refusal = QStringLiteral("the entry \"%1\" is a symbolic link").arg(entry.name);
        if (refusal.isEmpty() && stat.encryption_method != ZIP_EM_NONE)
            refusal = QStringLiteral("the entry \"%1\" is encrypted").arg(entry.name);
        entry.directory = entry.name.endsWith(u'/');
        if (refusal.isEmpty() && (!entry.directory && entry.method != ZIP_CM_STORE && entry.method != ZIP_CM_DEFLATE))
            refusal = QStringLiteral("the entry \"%1\" uses a compression this launcher does not read").arg(entry.name);
        if (refusal.isEmpty() && (onUnix && !entry.directory && (mode & 0170000) != 0 && (mode & 0170000) != 0100000))
            refusal = QStringLiteral("the entry \"%1\" is not a plain file").arg(entry.name);
        if (refusal.isEmpty() && (entry.size > limits.maxEntrySize))
            refusal = QStringLiteral("the entry \"%1\" is larger than 4 GiB").arg(entry.name);
        if (refusal.isEmpty()
            && (entry.size > limits.ratioFloor && entry.size / qMax<quint64>(1, entry.compressedSize) > limits.maxRatio))
            refusal = QStringLiteral("the entry \"%1\" is compressed more than %2 to 1").arg(entry.name).arg(limits.maxRatio);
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
    u.file = m_zip ? zip_fopen_index(m_zip, entry.index, 0) : nullptr;
    if (!u.file) {
        m_unpacking.reset();
        *error = broken();
        return false;
    }
    u.crc = quint32(crc32(0, nullptr, 0));
    u.out = std::move(out);
    return true;
}

Archive::Step Archive::pump(qint64 budget, QString *error)
{
    Unpacking &u = *m_unpacking;
    const qint64 slice = 256 * 1024;
    if (u.buffer.isEmpty())
        u.buffer.resize(slice);
    qint64 done = 0;
    bool finished = false;
    while (done < budget && !finished) {
        // One byte past the declared size is asked for, so an entry that holds more shows.
        const quint64 left = u.entry.size - u.written;
        const zip_int64_t count = zip_fread(u.file, u.buffer.data(), zip_uint64_t(qMin<quint64>(left + 1, quint64(slice))));
        if (count < 0) {
            *error = broken();
            return Step::Failed;
        }
        if (count == 0) {
            finished = true;
            break;
        }
        u.written += quint64(count);
        if (u.written > u.entry.size) {
            *error = broken();
            return Step::Failed;
        }
        u.crc = quint32(crc32(u.crc, reinterpret_cast<const Bytef *>(u.buffer.constData()), uInt(count)));
        if (u.out->write(u.buffer.constData(), count) != count) {
            *error = QStringLiteral("cannot write: ") + u.out->errorString();
            return Step::Failed;
        }
        done += count;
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
