#pragma once

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <memory>
#include <set>
#include <vector>

// One conversation as this PC keeps it: a head record in "<peer>.json" (the
// keys the owner confirmed, the read mark, the order among conversations, the
// next position) and the messages in pages by position, "<peer>.pages/<n>.json"
// holding the positions n * PageMessages + 1 to (n + 1) * PageMessages. A
// change writes the pages it touched and the head, never the whole
// conversation. Histories written before keep their messages in the head: they
// are read as they are and moved into pages by their first change. Files are
// the user's alone (0600 in 0700 folders), like the keys beside them.
class ChatHistory
{
public:
    static constexpr qint64 PageMessages = 500;

    // The conversation of a head path, read once per run and kept.
    static std::shared_ptr<ChatHistory> open(const QString &headPath);

    // What the list of conversations shows, read from the newest pages only.
    struct Summary
    {
        qint64 order = 0;
        int unread = 0;
        QJsonObject newest;
    };
    static Summary summary(const QString &headPath);

    // Makes the folder (with missing parents) and closes it to everybody else.
    static bool privateFolder(const QString &path);

    QJsonObject head; // never holds the messages

    const std::vector<QJsonObject> &messages() const { return m_messages; }
    // The first message at or after the position; size() when none.
    qsizetype lowerBound(qint64 seq) const;
    // Where the message with this id is; -1 when it is not kept.
    qsizetype indexOf(const QString &id) const;
    // Whether a message with this sealed id reached this PC before (also one cleared since).
    bool seen(const QString &sealedId) const { return m_seen.contains(sealedId); }
    qint64 nextSeq() const;
    // Own messages not sealed to any device yet, by position.
    const std::set<qint64> &unsealed() const { return m_unsealed; }

    // A new message at the end with the next position and its own id; a
    // "sid" in it is remembered as seen.
    QJsonObject append(QJsonObject message, qint64 at);
    void replace(qsizetype index, const QJsonObject &message);
    // Drops every message; their sealed ids stay seen.
    void clear();

    // Writes what changed. On failure the kept copy is dropped, so that the
    // next open reads what the disk holds.
    bool save(QString *error);

private:
    explicit ChatHistory(const QString &headPath);
    void load();
    void index(const QJsonObject &message);
    QString pagePath(qint64 page) const;
    static qint64 pageOf(qint64 seq);

    QString m_headPath;
    QString m_pages;
    std::vector<QJsonObject> m_messages;
    QHash<QString, qint64> m_seqOf;
    QSet<QString> m_seen;
    QSet<QString> m_clearedSeen;
    std::set<qint64> m_unsealed;
    QSet<qint64> m_dirty;
    bool m_legacy = false;
    bool m_cleared = false;
};
