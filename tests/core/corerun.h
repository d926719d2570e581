#pragma once

// What the core suites share: a stand-in core started on a home through the
// real bridge, and small file helpers for the homes they prepare.

#include "bridge.h"
#include "bridgerecorder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTest>

#include <memory>
#include <utility>

namespace CoreRuns {

using Variables = QList<std::pair<const char *, QByteArray>>;

struct CoreRun
{
    std::unique_ptr<Bridge> bridge;
    std::unique_ptr<BridgeRecorder> recorder;

    BridgeRecorder::Reply call(const QString &command, const QJsonObject &args = {}) { return recorder->call(command, args); }
    BridgeRecorder::Reply mc(const QString &action, const QJsonObject &args = {})
    {
        return recorder->call(QStringLiteral("minecraft"), {{QStringLiteral("action"), action}, {QStringLiteral("args"), args}});
    }
    // The answer as an object; a failure is logged and gives an empty one.
    QJsonObject object(const BridgeRecorder::Reply &reply) const
    {
        if (!reply.error.isEmpty())
            qWarning("%s", qPrintable(reply.error));
        return QJsonObject::fromVariantMap(reply.value.toMap());
    }
    QJsonObject object(const QVariant &value) const { return QJsonObject::fromVariantMap(value.toMap()); }
    // Sends without waiting for the answer; its request id.
    int sendMc(const QString &action, const QJsonObject &args = {})
    {
        return bridge->invoke(QStringLiteral("minecraft"), {{QStringLiteral("action"), action}, {QStringLiteral("args"), args}});
    }
    // Back once the start-up sweeps are over: a request that reads the
    // library is answered only after them.
    void waitSwept() { mc(QStringLiteral("list")); }
    // The payloads of the "progress" events so far.
    QList<QVariantMap> progress() const
    {
        QList<QVariantMap> list;
        for (const auto &pushed : recorder->events) {
            if (pushed.name == QLatin1String("progress"))
                list.append(pushed.payload.toMap());
        }
        return list;
    }
    // Where the answer to that request came among the answers; -1 before it came.
    qsizetype order(int id) const
    {
        for (qsizetype i = 0; i < recorder->replies.size(); ++i) {
            if (recorder->replies.at(i).id == id)
                return i;
        }
        return -1;
    }
};

// A core on the home with the variables set for its start only (the earlier
// values come back afterwards); waits for it to be ready unless told otherwise.
// Run is CoreRun or a suite's own extension of it.
template<typename Run = CoreRun>
Run startCore(const QString &home, const Variables &variables = {}, bool waitReady = true)
{
    const Variables all = Variables{{"VYN_QT_HOME", home.toUtf8()}} + variables;
    Variables saved;
    for (const auto &[name, value] : all) {
        saved.append({name, qgetenv(name)});
        qputenv(name, value);
    }
    Run run;
    run.bridge = std::make_unique<Bridge>(QStringLiteral(VYN_CORE_PATH));
    // Back to front, so a name given twice ends at its first earlier value.
    for (auto it = saved.crbegin(); it != saved.crend(); ++it) {
        if (it->second.isNull())
            qunsetenv(it->first);
        else
            qputenv(it->first, it->second);
    }
    run.recorder = std::make_unique<BridgeRecorder>(run.bridge.get());
    if (waitReady && !QTest::qWaitFor([&] { return run.bridge->isReady(); }, 10000))
        qWarning("the core did not get ready");
    return run;
}

inline void writeFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

inline void writeFile(const QString &path, const QJsonObject &object)
{
    writeFile(path, QJsonDocument(object).toJson());
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QJsonObject readObject(const QString &path)
{
    return QJsonDocument::fromJson(readFile(path)).object();
}

inline QJsonObject object(const QVariant &value)
{
    return QJsonObject::fromVariantMap(value.toMap());
}

// Copies the files under from to the same places under to; false when one
// could not be copied.
inline bool copyTree(const QString &from, const QString &to)
{
    bool copied = true;
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        copied = QFile::copy(path, target) && copied;
    }
    return copied;
}

// Every file under the folder, by its path relative to it, with its bytes.
inline QMap<QString, QByteArray> tree(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path.mid(root.size() + 1), readFile(path));
    }
    return files;
}

// The bytes as a blob of the home's offline catalogue; their sha1.
inline QString writeBlob(const QString &home, const QByteArray &bytes)
{
    const QString sha1 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
    writeFile(home + QStringLiteral("/core/catalog/blobs/") + sha1, bytes);
    return sha1;
}

// What the scripted provider was last sent by a run in that home: the user
// message of its last request, as data.
inline QJsonObject lastModelRequest(const QString &home)
{
    const QList<QByteArray> lines = readFile(home + QStringLiteral("/core/ai/requests.jsonl")).trimmed().split('\n');
    const QJsonArray messages = QJsonDocument::fromJson(lines.last())
                                    .object()
                                    .value(QLatin1String("body"))
                                    .toObject()
                                    .value(QLatin1String("messages"))
                                    .toArray();
    return QJsonDocument::fromJson(messages.last().toObject().value(QLatin1String("content")).toString().toUtf8()).object();
}

} // namespace CoreRuns
