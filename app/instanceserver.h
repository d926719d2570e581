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
    // Present while this start holds the lock and has not yet built its
    // window: later starts wait for it instead of giving up.
    QString startingMarker;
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
// Longest path a local socket may have: sun_path holds 108 bytes, and Qt's
// listen and connect keep room for an abstract name's leading zero besides
// the terminating one.
inline constexpr qsizetype kLocalSocketPathMax = 106;
inline constexpr int kInstanceRelistenMs = 1000;
// How long a later start keeps waiting on a first one that is alive and
// still starting, past its usual answer time; a start hung for good must
// not keep the later ones forever.
inline constexpr int kInstanceStartingPatienceMs = 300000;

// Beside the lock in the home: the temporary channel folder the home uses
// (its path and a line feed), and the process id of a start that holds the
// lock and is still starting.
inline constexpr char kChannelRecordName[] = ".launcher-channel";
inline constexpr char kStartingMarkerName[] = ".launcher-starting";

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
    enum Kind { Runtime, Temporary, Home };
    Kind kind = Home;
    QString path; // the temporary one: empty when the home records none
    QString problem; // empty: usable
};
// The folders for the channel, most wanted first: the user's runtime folder
// (XDG_RUNTIME_DIR), the folder under the temporary folder that the home
// records, the home itself. Each is checked: a directory owned by this user
// that nobody else may enter or write (the home: write), short enough for a
// socket in it; the temporary one must not be a link.
QList<ChannelFolder> channelFolders(const QString &canonicalHome);

// 0: first instance, now listening; 1: handed to the running one, which
// answered "ok"; 2: failure.
int claimSingleInstance(InstanceServer &server, const QString &link);

// The start holding the lock is done starting: later starts give it the
// usual answer time from here on.
void finishStarting(InstanceServer &server);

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
