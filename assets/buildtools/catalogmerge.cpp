// Build tool: merges the message-catalogue fragments of one language (one JSON
// object per file) into the single catalogue the launcher reads. A key defined
// in two fragments is an error, so areas cannot silently overwrite each other.
#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.size() < 1) {
        std::fprintf(stderr, "usage: catalogmerge OUTPUT [FRAGMENT...]\n");
        return 2;
    }
    const QString output = args.takeFirst();
    QJsonObject merged;
    QHash<QString, QString> origin;
    for (const QString &path : std::as_const(args)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: cannot read\n", qPrintable(path));
            return 1;
        }
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (!doc.isObject()) {
            std::fprintf(stderr, "%s: not a JSON object (%s)\n", qPrintable(path), qPrintable(error.errorString()));
            return 1;
        }
        const QJsonObject object = doc.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (merged.contains(it.key())) {
                std::fprintf(stderr, "%s: key %s already defined in %s\n", qPrintable(path), qPrintable(it.key()),
                             qPrintable(origin.value(it.key())));
                return 1;
            }
            merged.insert(it.key(), it.value());
            origin.insert(it.key(), path);
        }
    }
    QSaveFile out(output);
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "%s: cannot write\n", qPrintable(output));
        return 1;
    }
    out.write(QJsonDocument(merged).toJson(QJsonDocument::Indented));
    return out.commit() ? 0 : 1;
}
