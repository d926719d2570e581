#pragma once

#include "jsonline.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>

#include <future>

class QSocketNotifier;

// An object or list answer kept away from script, for a request that asked
// for it: the caller hands it to C++ (a model) that reads what it needs,
// instead of a script object being made for every element of a large answer.
struct KeptAnswer
{
    QVariant value; // the QVariantMap or QVariantList as read

    // The answer as a value; C++ readers still take it as the map or list it holds.
    static QVariant of(QVariant value);
};
Q_DECLARE_METATYPE(KeptAnswer)

// The core process and its line protocol, and the native services the interface calls.
//
// One JSON object per line each way. Requests carry "id", "command" and "args";
// the core answers with "id" and "result" or "error", or pushes "event" and
// "payload" on its own. The bridge never restarts the core: once it has ended,
// every call fails at once.
class Bridge : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool ready READ isReady NOTIFY readyChanged)
    Q_PROPERTY(QString assets READ assets CONSTANT)
    Q_PROPERTY(QVariantList iconCatalog READ iconCatalog CONSTANT)
    Q_PROPERTY(bool softwareRenderer READ softwareRenderer NOTIFY rendererChanged)

public:
    // At most this many requests wait for an answer at once.
    static constexpr int MaxPending = 64;
    // The longest line the core may write, its line feed included; a longer one stops it.
    static constexpr qsizetype MaxBuffered = 32 * 1024 * 1024;
    // The longest request line the core reads, its line feed not counted; a
    // longer request is never written and fails at once.
    static constexpr qsizetype MaxRequest = 64 * 1024 * 1024;

    // Starts the core shipped beside the launcher.
    explicit Bridge(QObject *parent = nullptr);
    // Starts the given core program instead; the launcher itself always uses the shipped one.
    explicit Bridge(const QString &program, QObject *parent = nullptr);
    ~Bridge() override;

    // backend/vyn-launcher-core beside the running executable.
    static QString defaultCoreProgram();

    bool isReady() const { return m_ready; }
    // Requests sent and not answered yet.
    int pendingRequests() const { return int(m_pending.size()); }
    // The file URL of the assets folder beside the executable, ending with a slash.
    QString assets() const;
    QVariantList iconCatalog() const;
    bool softwareRenderer() const;

    Q_INVOKABLE QVariantMap systemInfo() const;
    Q_INVOKABLE QString assetPath(const QString &relative) const;

    // Returns the request id at once; the answer, or the failure, arrives as response().
    // With keepAnswer, an object or list answer arrives as a KeptAnswer; the
    // line the core reads is the same either way.
    Q_INVOKABLE int invoke(const QString &command, const QJsonObject &args, bool keepAnswer);
    Q_INVOKABLE int invoke(const QString &command, const QJsonObject &args);
    Q_INVOKABLE int invoke(const QString &command);

    // Asks for files and sends them to the core; 0 when the user picked none.
    Q_INVOKABLE int importFiles(const QString &id, const QString &kind, const QString &title);
    // Writes to path as given: the interface passes only a path the user chose
    // in a picker, never one built from core replies or other outside data.
    Q_INVOKABLE void screenshot(const QString &path);
    Q_INVOKABLE QString pickContentFile(const QString &title);
    Q_INVOKABLE QString pickDirectory(const QString &title);
    Q_INVOKABLE QString pickImage(const QString &title);
    Q_INVOKABLE QVariantMap composeInstanceIcon(const QString &source, const QJsonObject &settings);
    Q_INVOKABLE QVariantList imagePalette(const QString &source);
    Q_INVOKABLE QString pickColor(const QString &initial);
    Q_INVOKABLE QString pickJava(const QString &title);
    // Only asks the user for a path, which the caller hands to the core; the
    // same rule as for screenshot holds: never a path made from outside data.
    Q_INVOKABLE QString saveChat(const QString &title);
    Q_INVOKABLE void copyText(const QString &text);

Q_SIGNALS:
    void response(int id, const QVariant &value, const QString &error);
    void event(const QString &name, const QVariant &payload);
    // A request line has been issued: its id, command and "action" argument.
    void requested(int id, const QString &command, const QString &action);
    void readyChanged();
    void rendererChanged();

protected:
    void connectNotify(const QMetaMethod &signal) override;

private Q_SLOTS:
    void onAboutToQuit();

private:
    void startCore(const QString &program);
    void flushWrites();
    void writeOutgoing();
    bool flushOutgoing(int timeoutMs);
    void closeInput();
    void closeOutput();
    void writeFailed();
    void readCoreOutput();
    qsizetype readOnce();
    void takeLines();
    void onProcessError(QProcess::ProcessError error);
    void onProcessFinished();
    void coreFailed(const QString &text);
    void handleLine(QByteArrayView line);
    // A long line is read on a worker thread; the lines after it wait until
    // it is handled, so that the order holds.
    void parseAside(QByteArray line);
    void parsedAside();
    void deliver(const JsonLine::CoreLine &read);
    void failLater(int id, const QString &text);
    void removePending(qint32 id);
    void failPending(const QString &text);

    // The process is QProcess's; its input and output are pipes of our own,
    // written and read without a buffer in between.
    QProcess m_process;
    int m_toCore = -1;
    int m_fromCore = -1;
    QSocketNotifier *m_writeNotifier = nullptr;
    QSocketNotifier *m_readNotifier = nullptr;
    QByteArray m_outgoing; // request lines not written yet, or not whole
    qsizetype m_outgoingSent = 0; // bytes of m_outgoing the pipe has taken
    bool m_flushDue = false; // m_outgoing waits for the end of the event loop's pass
    QString m_lastCommand;
    QByteArray m_commandPart; // ,"command":<m_lastCommand>,"id":
    QByteArray m_buffer;
    qsizetype m_consumed = 0; // bytes of m_buffer already handed on as lines
    qsizetype m_scanned = 0; // m_buffer holds no line feed between m_consumed and this
    int m_readDepth = 0;
    // The long line being read aside, and what it was read into.
    struct Aside
    {
        QByteArray line;
        bool read = false;
        JsonLine::CoreLine values;
    };
    std::future<Aside> m_aside;
    qint32 m_lastId = 0;
    // The ids waiting for an answer, in the order sent; never more than MaxPending.
    using Pending = QVarLengthArray<qint32, MaxPending>;
    Pending m_pending;
    // The pending ids whose answers go out as KeptAnswer.
    Pending m_kept;
    bool m_ready = false;
    bool m_pipeSignalCaught = false; // SIGPIPE can end nothing: writes need no mask
    bool m_requestedWatched = false; // requested() has had a listener: it is looked up per request
    mutable QVariantList m_catalogCache;
};
