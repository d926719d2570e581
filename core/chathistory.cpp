#include "chathistory.h"

#include "corestate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

#include <sys/stat.h>

namespace {

const QString SeenFile = QStringLiteral("seen.json");

QHash<QString, std::shared_ptr<ChatHistory>> &kept()
{
    static QHash<QString, std::shared_ptr<ChatHistory>> histories;
    return histories;
}

bool writePrivateFile(const QString &path, const QJsonObject &object, QString *error)
{
    return RecordFile::write(path, QJsonDocument(object).toJson(QJsonDocument::Compact), error, RecordFile::Access::Private);
}

qint64 seqOf(const QJsonObject &message)
{
    return message.value(QLatin1String("seq")).toInteger();
}

bool bySeq(const QJsonObject &a, const QJsonObject &b)
{
    return seqOf(a) < seqOf(b);
}

// The pages present, by number, lowest first.
QList<qint64> pagesIn(const QString &folder)
{
    QList<qint64> pages;
    for (const QString &name : QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files)) {
        bool ok = false;
        const qint64 page = QStringView(name).chopped(5).toLongLong(&ok);
        if (ok && page >= 0)
            pages.append(page);
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

QJsonArray pageMessages(const QString &path)
{
    return JsonFile::read(path).value(QLatin1String("messages")).toArray();
}

} // namespace

ChatHistory::ChatHistory(const QString &headPath)
    : m_headPath(headPath)
    , m_pages(headPath.chopped(5) + QStringLiteral(".pages"))
{
}

std::shared_ptr<ChatHistory> ChatHistory::open(const QString &headPath)
{
    auto found = kept().constFind(headPath);
    if (found != kept().cend())
        return *found;
    std::shared_ptr<ChatHistory> history(new ChatHistory(headPath));
    history->load();
    kept().insert(headPath, history);
    return history;
}

bool ChatHistory::privateFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        return false;
    return ::chmod(QFile::encodeName(path).constData(), S_IRWXU) == 0;
}

qint64 ChatHistory::pageOf(qint64 seq)
{
    return std::max<qint64>(0, (seq - 1) / PageMessages);
}

QString ChatHistory::pagePath(qint64 page) const
{
    return m_pages + u'/' + QString::number(page) + QStringLiteral(".json");
}

void ChatHistory::load()
{
    head = JsonFile::read(m_headPath);
    if (head.contains(QLatin1String("messages"))) {
        m_legacy = true;
        for (const QJsonValue &value : head.take(QLatin1String("messages")).toArray())
            m_messages.push_back(value.toObject());
    } else {
        for (const qint64 page : pagesIn(m_pages)) {
            for (const QJsonValue &value : pageMessages(pagePath(page)))
                m_messages.push_back(value.toObject());
        }
    }
    const qint64 cleared = head.value(QLatin1String("clearedThrough")).toInteger();
    if (cleared > 0) {
        m_messages.erase(std::remove_if(m_messages.begin(), m_messages.end(),
                                        [cleared](const QJsonObject &message) { return seqOf(message) <= cleared; }),
                         m_messages.end());
    }
    if (!std::is_sorted(m_messages.begin(), m_messages.end(), bySeq))
        std::stable_sort(m_messages.begin(), m_messages.end(), bySeq);
    for (const QJsonObject &message : m_messages)
        index(message);
    for (const QJsonValue &id : JsonFile::read(m_pages + u'/' + SeenFile).value(QLatin1String("ids")).toArray()) {
        m_seen.insert(id.toString());
        m_clearedSeen.insert(id.toString());
    }
}

void ChatHistory::index(const QJsonObject &message)
{
    const qint64 seq = seqOf(message);
    m_seqOf.insert(message.value(QLatin1String("id")).toString(), seq);
    const QString sealedId = message.value(QLatin1String("sid")).toString();
    if (!sealedId.isEmpty())
        m_seen.insert(sealedId);
    if (message.value(QLatin1String("own")).toBool() && !message.value(QLatin1String("sealed")).toBool())
        m_unsealed.insert(seq);
    else
        m_unsealed.erase(seq);
}

qsizetype ChatHistory::lowerBound(qint64 seq) const
{
    const auto found = std::lower_bound(m_messages.begin(), m_messages.end(), seq,
                                        [](const QJsonObject &message, qint64 value) { return seqOf(message) < value; });
    return qsizetype(found - m_messages.begin());
}

qsizetype ChatHistory::indexOf(const QString &id) const
{
    const auto found = m_seqOf.constFind(id);
    if (found == m_seqOf.cend())
        return -1;
    const qsizetype at = lowerBound(*found);
    return at < qsizetype(m_messages.size()) && seqOf(m_messages[size_t(at)]) == *found ? at : -1;
}

qint64 ChatHistory::nextSeq() const
{
    qint64 next = head.value(QLatin1String("nextSeq")).toInteger(1);
    if (!m_messages.empty())
        next = std::max(next, seqOf(m_messages.back()) + 1);
    return std::max<qint64>(next, head.value(QLatin1String("clearedThrough")).toInteger() + 1);
}

QJsonObject ChatHistory::append(QJsonObject message, qint64 at)
{
    const qint64 seq = nextSeq();
    message.insert(QStringLiteral("id"), QStringLiteral("m%1").arg(seq));
    message.insert(QStringLiteral("seq"), seq);
    message.insert(QStringLiteral("at"), at);
    m_messages.push_back(message);
    index(message);
    m_dirty.insert(pageOf(seq));
    head.insert(QStringLiteral("nextSeq"), seq + 1);
    return message;
}

void ChatHistory::replace(qsizetype index, const QJsonObject &message)
{
    m_messages[size_t(index)] = message;
    this->index(message);
    m_dirty.insert(pageOf(seqOf(message)));
}

void ChatHistory::clear()
{
    const qint64 next = nextSeq();
    for (const QJsonObject &message : m_messages) {
        const QString sealedId = message.value(QLatin1String("sid")).toString();
        if (!sealedId.isEmpty())
            m_clearedSeen.insert(sealedId);
    }
    m_messages.clear();
    m_seqOf.clear();
    m_unsealed.clear();
    m_dirty.clear();
    head.insert(QStringLiteral("nextSeq"), next);
    head.insert(QStringLiteral("clearedThrough"), next - 1);
    m_cleared = true;
}

bool ChatHistory::save(QString *error)
{
    const auto fail = [this, error](const QString &text) {
        *error = text;
        kept().remove(m_headPath);
        return false;
    };
    const QString owner = QFileInfo(m_headPath).absolutePath();
    if (!privateFolder(owner) || !privateFolder(m_pages))
        return fail(QStringLiteral("The conversation's folder cannot be made"));

    // A history of the old form moves into pages as a whole: its pages first,
    // so that a kill before the head is written leaves the old head in force.
    if (m_legacy) {
        for (const QJsonObject &message : m_messages)
            m_dirty.insert(pageOf(seqOf(message)));
    }
    // The ids of cleared messages are kept before the head says they are gone.
    if (m_cleared) {
        QJsonArray ids;
        for (const QString &id : std::as_const(m_clearedSeen))
            ids.append(id);
        if (!writePrivateFile(m_pages + u'/' + SeenFile, QJsonObject{{QStringLiteral("ids"), ids}}, error))
            return fail(*error);
    }
    for (const qint64 page : std::as_const(m_dirty)) {
        const qsizetype begin = lowerBound(page * PageMessages + 1);
        const qsizetype end = lowerBound((page + 1) * PageMessages + 1);
        QJsonArray list;
        for (qsizetype i = begin; i < end; ++i)
            list.append(m_messages[size_t(i)]);
        if (list.isEmpty()) {
            QFile::remove(pagePath(page));
            continue;
        }
        if (!writePrivateFile(pagePath(page), QJsonObject{{QStringLiteral("messages"), list}}, error))
            return fail(*error);
    }
    m_dirty.clear();
    if (!writePrivateFile(m_headPath, head, error))
        return fail(*error);

    // Pages no message lives in any more: left by a clear or by an interrupted move.
    if (m_legacy || m_cleared) {
        QSet<qint64> used;
        for (const QJsonObject &message : m_messages)
            used.insert(pageOf(seqOf(message)));
        for (const qint64 page : pagesIn(m_pages)) {
            if (!used.contains(page))
                QFile::remove(pagePath(page));
        }
    }
    m_legacy = false;
    m_cleared = false;
    return true;
}

ChatHistory::Summary ChatHistory::summary(const QString &headPath)
{
    Summary out;
    const auto count = [&out](const QJsonObject &head, auto &&newestFirst) {
        out.order = head.value(QLatin1String("order")).toInteger();
        const qint64 lastRead = head.value(QLatin1String("lastRead")).toInteger();
        newestFirst([&](const QJsonObject &message) {
            const qint64 seq = seqOf(message);
            if (out.newest.isEmpty())
                out.newest = message;
            if (seq <= lastRead)
                return false;
            if (!message.value(QLatin1String("own")).toBool())
                ++out.unread;
            return true;
        });
    };
    if (const auto found = kept().constFind(headPath); found != kept().cend()) {
        const ChatHistory &history = **found;
        count(history.head, [&history](auto &&visit) {
            for (auto it = history.m_messages.crbegin(); it != history.m_messages.crend(); ++it) {
                if (!visit(*it))
                    return;
            }
        });
        return out;
    }
    QJsonObject head = JsonFile::read(headPath);
    const qint64 cleared = head.value(QLatin1String("clearedThrough")).toInteger();
    if (head.contains(QLatin1String("messages"))) {
        std::vector<QJsonObject> list;
        for (const QJsonValue &value : head.take(QLatin1String("messages")).toArray()) {
            if (seqOf(value.toObject()) > cleared)
                list.push_back(value.toObject());
        }
        std::stable_sort(list.begin(), list.end(), bySeq);
        count(head, [&list](auto &&visit) {
            for (auto it = list.crbegin(); it != list.crend(); ++it) {
                if (!visit(*it))
                    return;
            }
        });
        return out;
    }
    const QString folder = headPath.chopped(5) + QStringLiteral(".pages");
    const QList<qint64> pages = pagesIn(folder);
    count(head, [&](auto &&visit) {
        for (auto page = pages.crbegin(); page != pages.crend(); ++page) {
            std::vector<QJsonObject> list;
            for (const QJsonValue &value : pageMessages(folder + u'/' + QString::number(*page) + QStringLiteral(".json"))) {
                if (seqOf(value.toObject()) > cleared)
                    list.push_back(value.toObject());
            }
            std::stable_sort(list.begin(), list.end(), bySeq);
            for (auto it = list.crbegin(); it != list.crend(); ++it) {
                if (!visit(*it))
                    return;
            }
        }
    });
    return out;
}
