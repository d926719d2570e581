#include "themeformatprobe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

Q_IMPORT_QML_PLUGIN(VynLauncherPlugin)

namespace {

constexpr double LimitMs = 50;

std::unique_ptr<QCoreApplication> application;
std::unique_ptr<ThemeFormatProbe> probe;

void prepare()
{
    static int argc = 1;
    static char name[] = "fuzz_themeformat";
    static char *argv[] = {name, nullptr};
    application = std::make_unique<QCoreApplication>(argc, argv);
    probe = std::make_unique<ThemeFormatProbe>();
    // Gone before Qt's own statics, which are younger than these pointers.
    std::atexit([] {
        probe.reset();
        application.reset();
    });
}

// Ends the run on a broken invariant, naming the input.
void check(const QByteArray &input)
{
    const QString outcome = probe->run(input);
    const bool slow = probe->slowestMs() > LimitMs;
    if (outcome == QLatin1String("ok") || outcome == QLatin1String("rejected")) {
        if (!slow)
            return;
    }
    std::fprintf(stderr, "finding: %s (slowest call %.1f ms)\ninput: %s\n", qPrintable(outcome), probe->slowestMs(),
                 input.toPercentEncoding().constData());
    std::abort();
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

// A small fixed generator, so that a finding can be run again by its seed.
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

// Pieces the mutations put in: escapes good and bad, JSON, the format's names and values.
const char *const Tokens[] = {
    "%",
    "%2",
    "%22",
    "%7B",
    "%7D",
    "%3A",
    "%2C",
    "%5B",
    "%5D",
    "%ED%A0%80",
    "%ed%b0%80",
    "%C0%80",
    "%E2%82",
    "%F4%90%80%80",
    "%F0%9F%98%80",
    "%00",
    "%20",
    "+",
    " ",
    "\"",
    "{",
    "}",
    "[",
    "]",
    ":",
    ",",
    "1",
    "1.0",
    "2",
    "-1",
    "100",
    "101",
    "50.5",
    "true",
    "false",
    "null",
    "\"__proto__\"",
    "\"toString\"",
    "\"version\"",
    "\"appearance\"",
    "\"theme\"",
    "\"light\"",
    "\"pixel\"",
    "\"custom\"",
    "\"#ABCDEF\"",
    "\"#abc\"",
    "vyn-launcher://theme?data=",
    "%22motion%22%3Afalse",
    "%22accent%22%3A%22mint%22",
    "%22backgroundIntensity%22%3A0",
};

QByteArray mutate(QByteArray text, Random &random, const QList<QByteArray> &pool)
{
    const int steps = 1 + random.below(4);
    for (int i = 0; i < steps; ++i) {
        const int at = random.below(int(text.size()) + 1);
        switch (random.below(7)) {
        case 0:
            if (!text.isEmpty())
                text[qMin(at, int(text.size()) - 1)] = char(random.below(256));
            break;
        case 1:
            text.insert(at, char(random.below(128)));
            break;
        case 2:
            text.remove(at, 1 + random.below(8));
            break;
        case 3:
        case 4: {
            const char *token = Tokens[random.below(int(std::size(Tokens)))];
            text.insert(at, token);
            break;
        }
        case 5: {
            const QByteArray &other = pool.at(random.below(int(pool.size())));
            const int from = random.below(int(other.size()));
            text.insert(at, other.mid(from, 1 + random.below(40)));
            break;
        }
        default:
            text = text.left(at);
            break;
        }
    }
    return text.left(9000);
}

} // namespace

int main(int argc, char **argv)
{
    QString corpus;
    long mutations = 0;
    quint64 seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray option = argv[i];
        if (option == "--corpus")
            corpus = QString::fromLocal8Bit(argv[i + 1]);
        else if (option == "--mutations")
            mutations = std::strtol(argv[i + 1], nullptr, 10);
        else if (option == "--seed")
            seed = std::strtoull(argv[i + 1], nullptr, 10);
    }
    prepare();

    QList<QByteArray> pool{probe->defaultCode().toUtf8()};
    const QDir folder(corpus);
    for (const QString &name : folder.entryList(QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            pool.append(file.readAll().trimmed());
    }
    long accepted = 0;
    for (const QByteArray &input : pool) {
        check(input);
        accepted += probe->run(input) == QLatin1String("ok");
    }
    Random random{seed ? seed : 1};
    for (long i = 0; i < mutations; ++i) {
        const QByteArray input = mutate(pool.at(random.below(int(pool.size()))), random, pool);
        const QString outcome = probe->run(input);
        if (outcome == QLatin1String("ok"))
            ++accepted;
        else if (outcome != QLatin1String("rejected") || probe->slowestMs() > LimitMs)
            check(input);
    }
    std::printf("%ld seeds, %ld mutations, %ld accepted, slowest call %.2f ms\n", long(pool.size()), mutations, accepted,
                probe->slowestMs());
    return 0;
}

#endif
