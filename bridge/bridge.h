#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QProcess>
#include <QSet>
#include <QString>
#include <QVariant>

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

public:
    // At most this many requests wait for an answer at once.
    static constexpr int MaxPending = 64;
    // Output the core has written without ending its line; beyond this it is stopped.
    static constexpr qsizetype MaxBuffered = 32 * 1024 * 1024;

    // Starts the core shipped beside the launcher.
    explicit Bridge(QObject *parent = nullptr);
    // Starts the given core program instead; the launcher itself always uses the shipped one.
    explicit Bridge(const QString &program, QObject *parent = nullptr);
    ~Bridge() override;

    // backend/vyn-launcher-core beside the running executable.
    static QString defaultCoreProgram();

    bool isReady() const { return m_ready; }
    // File address of the assets folder beside the executable, ending with a slash.
    static QString assets();

    // Returns the request id at once; the answer, or the failure, arrives as response().
    Q_INVOKABLE int invoke(const QString &command, const QJsonObject &args);
    Q_INVOKABLE int invoke(const QString &command);

    Q_INVOKABLE QVariantMap composeInstanceIcon(const QString &source, const QJsonObject &settings);
    Q_INVOKABLE QVariantList imagePalette(const QString &source);

Q_SIGNALS:
    void response(int id, const QVariant &value, const QString &error);
    void event(const QString &name, const QVariant &payload);
    void readyChanged();
    void rendererChanged();

private Q_SLOTS:
    void onAboutToQuit();

private:
    void startCore(const QString &program);
    void readCoreOutput();
    void onProcessError(QProcess::ProcessError error);
    void onProcessFinished();
    void handleLine(const QByteArray &line);
    void failLater(int id, const QString &text);
    void failPending(const QString &text);

    QProcess m_process;
    QByteArray m_buffer;
    qsizetype m_consumed = 0; // bytes of m_buffer already handed on as lines
    qsizetype m_scanned = 0;  // m_buffer holds no line feed between m_consumed and this
    int m_readDepth = 0;
    qint32 m_lastId = 0;
    QSet<qint32> m_pending;
    bool m_ready = false;
};
