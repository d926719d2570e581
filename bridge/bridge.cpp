#include "bridge.h"

#include "corehandoff.h"
#include "iconcompose.h"
#include "imagepalette.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QPointer>
#include <QProcessEnvironment>
#include <QTimer>
#include <QUrl>

namespace {

const QString NotRunning = QStringLiteral("Rust core is not running");
const QString TooMany = QStringLiteral("Too many pending operations");
const QString Stopped = QStringLiteral("Rust core stopped");
const QString CoreError = QStringLiteral("core_error");

} // namespace

Bridge::Bridge(QObject *parent)
    : Bridge(defaultCoreProgram(), parent)
{
}

Bridge::Bridge(const QString &program, QObject *parent)
    : QObject(parent)
{
    startCore(program);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &Bridge::onAboutToQuit);
}

Bridge::~Bridge()
{
    // Destroying the process object kills a core that is still running; its
    // signals must not reach a bridge that is half gone.
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
}

QString Bridge::defaultCoreProgram()
{
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath() + QStringLiteral("/backend/vyn-launcher-core.exe");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/backend/vyn-launcher-core");
#endif
}

QString Bridge::assets()
{
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/assets/")).toString();
}

void Bridge::startCore(const QString &program)
{
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &Bridge::readCoreOutput);
    connect(&m_process, &QProcess::errorOccurred, this, &Bridge::onProcessError);
    connect(&m_process, &QProcess::finished, this, &Bridge::onProcessFinished);

    // Nobody reads the core's diagnostics; left in a pipe they would pile up in
    // this process's memory for the whole run.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardErrorFile(QProcess::nullDevice());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VYN_QT_EXECUTABLE"), QCoreApplication::applicationFilePath());
    environment.insert(QStringLiteral("VYN_QT_PID"), QString::number(QCoreApplication::applicationPid()));
    if (qEnvironmentVariableIsSet("VYN_QT_HOME"))
        environment.insert(QStringLiteral("VYN_QT_HOME"), qEnvironmentVariable("VYN_QT_HOME"));
    m_process.setProcessEnvironment(environment);

    m_process.start(program, {}, QIODevice::ReadWrite);
}

int Bridge::invoke(const QString &command)
{
    return invoke(command, QJsonObject());
}

int Bridge::invoke(const QString &command, const QJsonObject &args)
{
    const qint32 id = ++m_lastId;
    if (m_process.state() != QProcess::Running) {
        failLater(id, NotRunning);
        return id;
    }
    if (m_pending.size() >= MaxPending) {
        failLater(id, TooMany);
        return id;
    }
    if (command == QLatin1String("focus_game"))
        allowCoreForeground(m_process.processId());

    m_pending.insert(id);
    QJsonObject request;
    request.insert(QStringLiteral("id"), id);
    request.insert(QStringLiteral("command"), command);
    request.insert(QStringLiteral("args"), args);
    QByteArray line = QJsonDocument(request).toJson(QJsonDocument::Compact);
    line.append('\n');
    // A broken pipe comes back through errorOccurred.
    m_process.write(line);
    return id;
}

void Bridge::failLater(int id, const QString &text)
{
    // Bound to the process object, so a bridge destroyed first drops the call.
    QTimer::singleShot(0, &m_process, [this, id, text] { Q_EMIT response(id, QVariant(), text); });
}

void Bridge::readCoreOutput()
{
    m_buffer.append(m_process.readAllStandardOutput());
    if (m_buffer.size() - m_consumed > MaxBuffered) {
        m_process.kill();
        m_buffer.clear();
        m_consumed = 0;
        m_scanned = 0;
        return;
    }

    // Lines are taken one by one from the shared buffer, so that a receiver
    // running an event loop of its own (a file dialog) still gets later lines,
    // and in their order. Only the bytes after `m_scanned` can hold a new line
    // feed: a long partial line is searched once.
    QPointer<Bridge> alive(this);
    ++m_readDepth;
    for (;;) {
        const qsizetype newline = m_buffer.indexOf('\n', std::max(m_scanned, m_consumed));
        if (newline < 0) {
            m_scanned = m_buffer.size();
            break;
        }
        const QByteArray line = m_buffer.mid(m_consumed, newline - m_consumed);
        m_consumed = newline + 1;
        m_scanned = m_consumed;
        handleLine(line);
        if (!alive)
            return;
    }
    if (--m_readDepth == 0 && m_consumed > 0) {
        m_buffer.remove(0, m_consumed);
        m_scanned -= m_consumed;
        m_consumed = 0;
    }
}

void Bridge::handleLine(const QByteArray &line)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return;
    const QJsonObject object = document.object();

    if (object.contains(QLatin1String("id"))) {
        const int id = object.value(QLatin1String("id")).toInt();
        m_pending.remove(id);
        const QJsonValue errorValue = object.value(QLatin1String("error"));
        const QString errorText = errorValue.isString() ? errorValue.toString() : QString();
        Q_EMIT response(id, object.value(QLatin1String("result")).toVariant(), errorText);
        return;
    }

    if (object.contains(QLatin1String("event"))) {
        const QJsonValue nameValue = object.value(QLatin1String("event"));
        const QString name = nameValue.isString() ? nameValue.toString() : QString();
        if (name == QLatin1String("__ready")) {
            m_ready = true;
            Q_EMIT readyChanged();
        }
        Q_EMIT event(name, object.value(QLatin1String("payload")).toVariant());
    }
}

void Bridge::failPending(const QString &text)
{
    const QSet<qint32> pending = std::exchange(m_pending, {});
    for (const qint32 id : pending)
        Q_EMIT response(id, QVariant(), text);
}

void Bridge::onProcessError(QProcess::ProcessError error)
{
    Q_UNUSED(error)
    const QString text = m_process.errorString();
    failPending(text);
    Q_EMIT event(CoreError, text);
}

void Bridge::onProcessFinished()
{
    m_ready = false;
    Q_EMIT readyChanged();
    failPending(Stopped);
    Q_EMIT event(CoreError, Stopped);
}

void Bridge::onAboutToQuit()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The core takes the end of its input as the request to exit.
    m_process.closeWriteChannel();
    if (m_process.waitForFinished(1500))
        return;
    m_process.terminate();
    if (m_process.waitForFinished(500))
        return;
    m_process.kill();
}

QVariantMap Bridge::composeInstanceIcon(const QString &source, const QJsonObject &settings)
{
    return IconCompose::composeInstanceIcon(source, settings);
}

QVariantList Bridge::imagePalette(const QString &source)
{
    return ImagePalette::fromSource(source);
}
