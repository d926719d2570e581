#include "journal.h"
#include "dispatcher.h"
#include "messages.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

namespace {

const int LinesKept = 5000;
// Reading starts this far from the end: 5,000 lines of a journal fit well inside.
const qint64 TailBytes = 4 << 20;

QString journalPath(const CoreState &state)
{
    return state.home() + QStringLiteral("/journal.log");
}

// Whatever wrote a line, a secret in it never reaches the interface.
QString withoutSecrets(QString line)
{
    static const QRegularExpression secret(
        QStringLiteral("((?:access|refresh|api|auth|secret|session)?[_-]?(?:token|key|secret|password)s?\\s*[=:]\\s*)\\S+"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression bearer(QStringLiteral("(Bearer\\s+)\\S+"), QRegularExpression::CaseInsensitiveOption);
    line.replace(secret, QStringLiteral("\\1[hidden]"));
    line.replace(bearer, QStringLiteral("\\1[hidden]"));
    return line;
}

Outcome logs(CoreState &state, const Args &)
{
    QFile file(journalPath(state));
    if (!file.exists())
        return Outcome::ok(QJsonArray());
    if (!file.open(QIODevice::ReadOnly))
        return Outcome::fail(QStringLiteral("Cannot read the journal: ") + file.errorString());
    const qint64 size = file.size();
    if (size > TailBytes)
        file.seek(size - TailBytes);
    QByteArray bytes = file.readAll();
    // A cut line at the start is not shown.
    if (size > TailBytes) {
        const qsizetype feed = bytes.indexOf('\n');
        bytes = feed < 0 ? QByteArray() : bytes.mid(feed + 1);
    }
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    const qsizetype first = qMax<qsizetype>(0, lines.size() - LinesKept);
    QJsonArray rows;
    for (qsizetype i = first; i < lines.size(); ++i) {
        QByteArray line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        rows.append(withoutSecrets(QString::fromUtf8(line)));
    }
    return Outcome::ok(rows);
}

} // namespace

void Journal::append(const CoreState &state, const QString &line)
{
    QDir().mkpath(state.home());
    QFile file(journalPath(state));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QString text = line;
    text.replace(u'\n', u' ').replace(u'\r', u' ');
    file.write((QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u' ' + text + u'\n').toUtf8());
}

void addJournalHandlers(Dispatcher &dispatcher)
{
    dispatcher.add(QStringLiteral("logs"), logs);
}
