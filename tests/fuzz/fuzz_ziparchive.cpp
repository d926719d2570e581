// Fuzzing of the archive reader that imports take from outside. Each input is
// an archive file; whatever it holds, the reader must not crash, and what it
// accepts must hold: every listed entry has a name that stays inside the
// target and sizes within the limits, and every entry it unpacks whole has
// exactly the declared size and checksum.

#include "ziparchive.h"
#include "zipwriter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> scratch;

// Small limits, so that the bounds are met by small inputs.
Zip::Limits limits()
{
    Zip::Limits limits;
    limits.maxEntries = 64;
    limits.maxEntrySize = 1 << 20;
    limits.maxTotalSize = 4 << 20;
    limits.ratioFloor = 64 << 10;
    limits.maxRatio = 50;
    return limits;
}

[[noreturn]] void finding(const char *what, const QByteArray &input)
{
    std::fprintf(stderr, "finding: %s\ninput: %s\n", what, input.toBase64().constData());
    std::abort();
}

// "accepted" when it listed entries without a refusal, else "refused".
const char *check(const QByteArray &input)
{
    const QString path = scratch->filePath(QStringLiteral("input.zip"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(input) != input.size())
            finding("cannot write the input", input);
    }
    const Zip::Limits bounds = limits();
    Zip::Archive archive;
    QString error;
    if (!archive.open(path, bounds, &error))
        return "refused";
    if (archive.entries().size() > bounds.maxEntries)
        finding("more entries than the limit", input);
    quint64 total = 0;
    for (const Zip::Entry &entry : archive.entries()) {
        if (!Zip::nameProblem(entry.name).isEmpty())
            finding("a refused name was listed", input);
        if (entry.size > bounds.maxEntrySize)
            finding("an entry over the size limit was listed", input);
        total += entry.size;
    }
    if (archive.problem().isEmpty() && total > bounds.maxTotalSize)
        finding("more than the total limit was listed", input);
    for (const Zip::Entry &entry : archive.entries()) {
        // Whole, and in small slices through a device.
        QString reason;
        const QByteArray bytes = archive.read(entry, qint64(bounds.maxEntrySize), &reason);
        const bool readOk = reason.isEmpty();
        QByteArray sliced;
        auto out = std::make_unique<QBuffer>(&sliced);
        out->open(QIODevice::WriteOnly);
        bool done = false;
        reason.clear();
        if (archive.begin(entry, std::move(out), &reason)) {
            for (;;) {
                const Zip::Archive::Step step = archive.pump(4096, &reason);
                if (step == Zip::Archive::Step::More)
                    continue;
                done = step == Zip::Archive::Step::Done;
                if (!done)
                    archive.abandon();
                break;
            }
        }
        const auto holds = [&](const QByteArray &whole) {
            const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(whole.constData()), uInt(whole.size())));
            return quint64(whole.size()) == entry.size && crc == entry.crc;
        };
        if ((readOk && !holds(bytes)) || (done && !holds(sliced)))
            finding("an entry was unpacked with other bytes than declared", input);
    }
    return archive.problem().isEmpty() ? "accepted" : "refused";
}

void prepare()
{
    static int argc = 1;
    static char name[] = "fuzz_ziparchive";
    static char *argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    scratch = std::make_unique<QTemporaryDir>();
    std::atexit([] { scratch.reset(); });
}

} // namespace

#ifdef VYN_LIBFUZZER

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    check(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}

#else

namespace {

struct Random
{
    quint64 state;
    quint64 next()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % quint64(n)); }
};

// Archives of the shapes imports meet, and of the hostile ones they refuse.
QList<QByteArray> seeds()
{
    using ZipWriter::Entry;
    const QByteArray text = "key=value\nother=thing\n";
    return {
        ZipWriter::archive({{"instance.cfg", text}, {"minecraft/mods/a.jar", QByteArray(3000, 'a')}}),
        ZipWriter::archive(
            {{"Top/", {}, false}, {"Top/mmc-pack.json", "{\"components\":[]}", false}, {"Top/minecraft/options.txt", text}}),
        ZipWriter::archive({{"zeros.bin", QByteArray(200000, '\0')}}),
        ZipWriter::archive({{"../escape.txt", "x"}, {"C:/drive.txt", "y", false}}),
        ZipWriter::archive({{"link", "/etc/passwd", false, 0, 0120777}, {"fifo", {}, false, 0, 0010644}}),
        ZipWriter::archive({{"sealed.jar", "secret", false, 1}}),
        ZipWriter::archive({{"forged.jar", QByteArray(5000, 'f'), true, 0, 0100644, 100}}),
        ZipWriter::archive({}),
    };
}

QByteArray mutate(QByteArray bytes, Random &random, const QList<QByteArray> &pool)
{
    const int steps = 1 + random.below(4);
    for (int i = 0; i < steps; ++i) {
        const int at = random.below(int(bytes.size()) + 1);
        switch (random.below(8)) {
        case 0:
        case 1:
            if (!bytes.isEmpty())
                bytes[qMin(at, int(bytes.size()) - 1)] = char(random.below(256));
            break;
        case 2: {
            // A header field: small, large or all ones.
            static const quint32 values[] = {0, 1, 0xff, 0xffff, 0x7fffffff, 0xffffffff, 0x0120777 << 16, 8, 99};
            const quint32 value = values[random.below(int(std::size(values)))];
            for (int b = 0; b < 4 && at + b < bytes.size(); ++b)
                bytes[at + b] = char((value >> (8 * b)) & 0xff);
            break;
        }
        case 3:
            bytes.insert(at, QByteArray(1 + random.below(8), char(random.below(256))));
            break;
        case 4:
            bytes.remove(at, 1 + random.below(16));
            break;
        case 5: {
            const QByteArray &other = pool.at(random.below(int(pool.size())));
            const int from = random.below(int(other.size()));
            bytes.insert(at, other.mid(from, 1 + random.below(64)));
            break;
        }
        case 6:
            bytes = bytes.left(at);
            break;
        default:
            // A signature where none was.
            bytes.insert(at, QByteArrayView("PK\x01\x02PK\x03\x04PK\x05\x06PK\x06\x06PK\x06\x07").sliced(4 * random.below(5), 4));
            break;
        }
    }
    return bytes.left(1 << 20);
}

} // namespace

int main(int argc, char **argv)
{
    long mutations = 0;
    quint64 seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray option = argv[i];
        if (option == "--mutations")
            mutations = std::strtol(argv[i + 1], nullptr, 10);
        else if (option == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    prepare();
    const QList<QByteArray> pool = seeds();
    long accepted = 0;
    for (const QByteArray &input : pool)
        accepted += QByteArrayView(check(input)) == "accepted";
    if (accepted < 3) {
        std::fprintf(stderr, "the plain seeds were not accepted\n");
        return 1;
    }
    Random random{seed ? seed : 1};
    for (long i = 0; i < mutations; ++i)
        accepted += QByteArrayView(check(mutate(pool.at(random.below(int(pool.size()))), random, pool))) == "accepted";
    std::printf("%ld seeds, %ld mutations, %ld accepted\n", long(pool.size()), mutations, accepted);
    return 0;
}

#endif
