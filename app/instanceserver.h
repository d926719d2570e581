#pragma once

#include <QByteArray>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <list>
#include <memory>

class QQmlApplicationEngine;

// One front end per home directory: the first start holds the lock and
// listens; later starts hand their request to it and end.
struct InstanceServer
{
    QLocalServer server;
    std::unique_ptr<QLockFile> lock;
    std::function<void()> onShow;
    std::function<void(const QString &)> onTheme;

    // The channel's path, the connections held at the moment (oldest first),
    // and the retry of listening after the server lost its listener.
    QString socketName;
    std::list<QPointer<QLocalSocket>> connections;
    QTimer relisten;
    bool relistenFailed = false;
};

inline constexpr qsizetype kThemeLinkMaxLength = 8192;
inline constexpr qsizetype kInstanceRequestLimit = 8200;
inline constexpr int kInstanceConnectionDeadlineMs = 2000;
inline constexpr int kInstanceConnectMs = 2000;
inline constexpr int kInstanceAnswerMs = 10000;
// Far below the descriptor limit: a flood of connections must not leave the
// server without descriptors to accept with. Over it the oldest connection
// goes, never the new one.
inline constexpr int kInstanceConnectionCap = 64;
// Longest path a local socket may have (sun_path, its terminating zero left out).
inline constexpr qsizetype kLocalSocketPathMax = 107;
inline constexpr int kInstanceRelistenMs = 1000;

// VYN_QT_HOME when not empty, else the default folder in the user's data
// folder, else empty. Nothing is created or normalised.
QString launcherHome();

bool isThemeLink(const QString &text);

// Names derived from an existing home directory. The socket name comes from
// the case-folded canonical path (so spellings of one folder meet on one
// socket); the lock lives in the real canonical folder, since on a
// case-sensitive file system the folded path may name another folder or none.
// socketPath is where the socket lives when the first channel folder is usable.
struct InstancePaths
{
    QString canonicalHome;
    QString socketName;
    QString lockPath;
    QString socketPath;
};
InstancePaths instancePaths(const QString &existingHome);

// A folder the channel's socket may live in, or why it may not.
struct ChannelFolder
{
    QString path;
    QString problem; // empty: usable
};
// The folders for the channel, most wanted first: the user's runtime folder
// (XDG_RUNTIME_DIR), a folder of the user's own under the temporary folder
// (made when `create`), the home itself. Each is checked: a directory owned
// by this user that nobody else may enter or write (the home: write).
QList<ChannelFolder> channelFolders(const QString &canonicalHome, bool create);

// 0: first instance, now listening; 1: handed to the running one, which
// answered "ok"; 2: failure.
int claimSingleInstance(InstanceServer &server, const QString &link);

// What a connection's buffer holds so far.
struct InstanceRequest
{
    enum Kind {
        Incomplete, // no final line feed yet: wait for more
        Overflow, // the read limit is reached: abort
        Show, // "show\n"
        Theme, // a valid theme request; link holds the link
        Rejected, // anything else: abort without an answer
    };
    Kind kind = Incomplete;
    QString link;
};
InstanceRequest parseInstanceRequest(const QByteArray &buffer);

// Hands a theme link from a later start to the interface, when it can take one.
void handThemeLinkToInterface(QQmlApplicationEngine *engine, const QString &link);
