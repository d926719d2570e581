// A scripted core for the bridge's tests. It reads requests line by line and
// does what each command says, so a test can make the bridge see exactly the
// bytes, timings and endings it wants to check.
//
// Environment: VYN_FAKE_CORE_READY=0 keeps "__ready" back; VYN_FAKE_CORE_ON_EOF
// is "exit" (default: end when the input closes), "linger" (keep running until
// terminated) or "stubborn" (also ignore the termination request).
// VYN_FAKE_CORE_READS=1 answers every request with the number of request
// lines the read(2) that brought it in held, and does nothing else.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

void writeAll(const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(STDOUT_FILENO, data, size_t(left));
        if (written <= 0)
            std::_Exit(3);
        data += written;
        left -= written;
    }
}

void writeObject(const QJsonObject &object)
{
    writeAll(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
}

void reply(const QJsonValue &id, const QJsonValue &result)
{
    writeObject({{QStringLiteral("id"), id}, {QStringLiteral("result"), result}});
}

void pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace

int main()
{
    std::signal(SIGPIPE, SIG_IGN);
    const QByteArray onEof = qgetenv("VYN_FAKE_CORE_ON_EOF");
    if (onEof == "stubborn")
        std::signal(SIGTERM, SIG_IGN);

    if (qgetenv("VYN_FAKE_CORE_READY") != "0")
        writeObject({{QStringLiteral("event"), QStringLiteral("__ready")}});

    if (qgetenv("VYN_FAKE_CORE_READS") == "1") {
        QByteArray held;
        char chunk[65536];
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, chunk, sizeof chunk);
            if (count <= 0)
                return 0;
            held.append(chunk, count);
            const qsizetype end = held.lastIndexOf('\n') + 1;
            const QList<QByteArray> lines = held.first(end).split('\n');
            held.remove(0, end);
            // The answers to one read leave in one write.
            QByteArray replies;
            for (const QByteArray &line : lines) {
                if (line.isEmpty())
                    continue;
                const QJsonValue id = QJsonDocument::fromJson(line).object().value(QLatin1String("id"));
                replies += QJsonDocument(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("result"), lines.size() - 1}})
                               .toJson(QJsonDocument::Compact)
                    + '\n';
            }
            writeAll(replies);
        }
    }

    std::string text;
    while (std::getline(std::cin, text)) {
        const QJsonObject request = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
        const QJsonValue id = request.value(QLatin1String("id"));
        const QString command = request.value(QLatin1String("command")).toString();
        const QJsonObject args = request.value(QLatin1String("args")).toObject();

        if (command == QLatin1String("hold"))
            continue;
        if (command == QLatin1String("later")) {
            pause(args.value(QLatin1String("ms")).toInt());
            reply(id, QStringLiteral("late"));
        } else if (command == QLatin1String("raw")) {
            const QJsonArray parts = args.value(QLatin1String("parts")).toArray();
            for (qsizetype i = 0; i < parts.size(); ++i) {
                if (i > 0)
                    pause(args.value(QLatin1String("pauseMs")).toInt());
                writeAll(parts.at(i).toString().toUtf8());
            }
            reply(id, QStringLiteral("raw"));
        } else if (command == QLatin1String("flood")) {
            // One reply line of exactly "size" bytes, its line feed included.
            const QByteArray head = "{\"id\":" + QByteArray::number(id.toInt()) + ",\"result\":\"";
            const QByteArray tail = "\"}\n";
            const qsizetype size = qsizetype(args.value(QLatin1String("size")).toDouble());
            writeAll(head + QByteArray(size - head.size() - tail.size(), 'x') + tail);
        } else if (command == QLatin1String("huge")) {
            // Texts the interface shows, each "size" characters of numbered
            // lines: a progress event, a core failure and the answer's error.
            const qsizetype size = qsizetype(args.value(QLatin1String("size")).toDouble());
            QString text;
            text.reserve(size + 16);
            for (int line = 1; text.size() < size; ++line)
                text += QStringLiteral("line %1 of a long text\n").arg(line, 6, 10, QLatin1Char('0'));
            text.truncate(size);
            writeObject({{QStringLiteral("event"), QStringLiteral("progress")},
                         {QStringLiteral("payload"),
                          QJsonObject{{QStringLiteral("stage"), text},
                                      {QStringLiteral("detail"), text},
                                      {QStringLiteral("error"), text},
                                      {QStringLiteral("total"), 3},
                                      {QStringLiteral("file"), text.left(1000)}}}});
            writeObject({{QStringLiteral("event"), QStringLiteral("core_error")}, {QStringLiteral("payload"), text}});
            writeObject({{QStringLiteral("id"), id}, {QStringLiteral("error"), text}});
        } else if (command == QLatin1String("push")) {
            QJsonObject event{{QStringLiteral("event"), args.value(QLatin1String("event"))}};
            if (args.contains(QLatin1String("payload")))
                event.insert(QStringLiteral("payload"), args.value(QLatin1String("payload")));
            writeObject(event);
            reply(id, true);
        } else if (command == QLatin1String("line")) {
            reply(id, QString::fromStdString(text));
        } else if (command == QLatin1String("env")) {
            QJsonObject values;
            for (const QJsonValue &name : args.value(QLatin1String("names")).toArray()) {
                const QByteArray key = name.toString().toUtf8();
                values.insert(name.toString(),
                              qEnvironmentVariableIsSet(key.constData()) ? QJsonValue(qEnvironmentVariable(key.constData()))
                                                                         : QJsonValue());
            }
            reply(id, values);
        } else if (command == QLatin1String("exit")) {
            return args.value(QLatin1String("code")).toInt();
        } else if (command == QLatin1String("deaf")) {
            // Stops reading but lives on, so the next request meets a closed
            // pipe; closed before the answer, so that the pipe is shut by the
            // time the caller reads it.
            ::close(STDIN_FILENO);
            reply(id, true);
            for (;;)
                ::pause();
        } else if (command == QLatin1String("crash")) {
            std::raise(SIGKILL);
        } else {
            reply(id, args);
        }
    }

    if (onEof == "linger" || onEof == "stubborn") {
        for (;;)
            ::pause();
    }
    return 0;
}
