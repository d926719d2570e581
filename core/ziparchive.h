#pragma once

#include <QIODevice>
#include <QList>
#include <QString>

#include <memory>

// Reads .zip archives from other launchers without trusting them, through
// libzip: the central directory is checked whole before anything is unpacked
// (names that would leave the target, links, encryption, sizes out of
// bounds), and each entry is inflated in slices while its bytes and checksum
// are counted against what the directory declared.
struct zip;
struct zip_file;

namespace Zip {

struct Entry
{
    QString name; // as stored, '/' separated; folders end with '/'
    quint64 compressedSize = 0;
    quint64 size = 0;
    quint32 crc = 0;
    quint16 method = 0;
    quint64 index = 0; // in the archive's directory
    bool directory = false;
};

struct Limits
{
    qsizetype maxEntries = 100000;
    quint64 maxEntrySize = quint64(4) << 30;
    quint64 maxTotalSize = quint64(16) << 30;
    // An entry this large may be compressed at most maxRatio to one.
    quint64 ratioFloor = quint64(16) << 20;
    quint64 maxRatio = 200;
};

class Archive
{
public:
    Archive();
    ~Archive();
    Archive(const Archive &) = delete;
    Archive &operator=(const Archive &) = delete;

    // Opens the archive and checks every entry; false with the reason when it
    // is not a readable archive. Refused entries are left out of entries()
    // and the first reason is kept in problem(): such an archive is not unpacked.
    bool open(const QString &path, const Limits &limits, QString *error);
    QString problem() const { return m_problem; }
    const QList<Entry> &entries() const { return m_entries; }
    quint64 totalSize() const { return m_total; }

    // Unpacking one entry into a file, a slice at a time.
    enum class Step { More, Done, Failed };
    // The bytes go to out, which is open for writing.
    bool begin(const Entry &entry, std::unique_ptr<QIODevice> out, QString *error);
    // Writes up to about budget bytes of the entry begun; Failed with the reason.
    Step pump(qint64 budget, QString *error);
    // Drops the entry begun (its partial file stays for the caller's clean-up).
    void abandon();
    // A small entry whole, in memory; empty with a reason past max bytes or when broken.
    QByteArray read(const Entry &entry, qint64 max, QString *error);

private:
    struct Unpacking;
    void close();
    struct zip *m_zip = nullptr;
    QList<Entry> m_entries;
    QString m_problem;
    quint64 m_total = 0;
    std::unique_ptr<Unpacking> m_unpacking;
};

// Why a name may not be unpacked, or empty when it may: absolute names, "..",
// backslashes, drive letters and NUL are refused.
QString nameProblem(const QString &name);

} // namespace Zip
