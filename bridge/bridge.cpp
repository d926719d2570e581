#include "bridge.h"

#include "bridgeservices.h"
#include "corehandoff.h"
#include "iconcompose.h"
#include "imagepalette.h"
#include "jsonline.h"
#include "readnotifier.h"
#include "showntext.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaMethod>
#include <QPointer>
#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// What one read takes at most, and what the pipes are widened to where the
// system lets us, so that a long line crosses in few reads.
constexpr qsizetype ReadChunk = 1024 * 1024;
// A line this long (a large library's list, its plans) is read off the interface thread.
constexpr qsizetype ReadAside = 64 * 1024;
// A buffer grown this far by one long line is given back once it is empty.
constexpr qsizetype KeptCapacity = 4 * ReadChunk;

const QString NotRunning = QStringLiteral("Rust core is not running");
const QString TooMany = QStringLiteral("Too many pending operations");
const QString TooLong = QStringLiteral("The request is longer than the core accepts");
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
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, &Bridge::onAboutToQuit);
}

Bridge::~Bridge()
{
    // Destroying the process object kills a core that is still running; its
    // signals must not reach a bridge that is half gone.
    m_process.disconnect(this);
    // A line still read aside holds nothing of the bridge's: it is let finish.
    if (m_aside.valid())
        m_aside.wait();
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(1000);
    }
    closeInput();
    closeOutput();
}

QString Bridge::defaultCoreProgram()
{
#ifdef Q_OS_WIN
    return QCoreApplication::applicationDirPath() + QStringLiteral("/backend/vyn-launcher-core.exe");
#else
    return QCoreApplication::applicationDirPath() + QStringLiteral("/backend/vyn-launcher-core");
#endif
}

namespace {

// A core that went away shows up as a failed write, not as a signal ending
// this process. Where SIGPIPE has its default action, it is caught by a
// handler that does nothing: a handler, unlike an ignored signal, is back to
// the default in every program this process starts. A disposition of
// someone else's is left alone, and the signal is held back around each
// write instead.
void doNothingOnPipeSignal(int) { }

// Whether a write needs nothing more than itself.
bool catchPipeSignal()
{
    struct sigaction current = {};
    if (::sigaction(SIGPIPE, nullptr, &current) != 0)
        return false;
    if (current.sa_flags & SA_SIGINFO)
        return false;
    if (current.sa_handler == SIG_IGN || current.sa_handler == doNothingOnPipeSignal)
        return true;
    if (current.sa_handler != SIG_DFL)
        return false;
    struct sigaction caught = {};
    caught.sa_handler = doNothingOnPipeSignal;
    sigemptyset(&caught.sa_mask);
    caught.sa_flags = SA_RESTART;
    return ::sigaction(SIGPIPE, &caught, nullptr) == 0;
}

ssize_t writeNoSignal(int fd, const char *data, size_t size, bool signalCaught)
{
    if (signalCaught)
        return ::write(fd, data, size);
    sigset_t pipeSignal, previous;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t written = ::write(fd, data, size);
    const int error = errno;
    if (written < 0 && error == EPIPE && !sigismember(&previous, SIGPIPE)) {
        // Taken off again before the mask is put back.
        const timespec now = {0, 0};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) { }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

} // namespace

void Bridge::startCore(const QString &program)
{
    connect(&m_process, &QProcess::errorOccurred, this, &Bridge::onProcessError);
    connect(&m_process, &QProcess::finished, this, &Bridge::onProcessFinished);

    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    if (::pipe2(input, O_CLOEXEC) != 0 || ::pipe2(output, O_CLOEXEC) != 0) {
        for (const int fd : {input[0], input[1], output[0], output[1]}) {
            if (fd >= 0)
                ::close(fd);
        }
        // Starting a program that does not exist reports the failure as a start would.
        m_process.start(QString(), {});
        return;
    }
#ifdef F_SETPIPE_SZ
    ::fcntl(input[1], F_SETPIPE_SZ, int(ReadChunk));
    ::fcntl(output[0], F_SETPIPE_SZ, int(ReadChunk));
#endif
    ::fcntl(input[1], F_SETFL, ::fcntl(input[1], F_GETFL) | O_NONBLOCK);
    ::fcntl(output[0], F_SETFL, ::fcntl(output[0], F_GETFL) | O_NONBLOCK);
    m_toCore = input[1];
    m_fromCore = output[0];

    // Nobody reads the core's diagnostics; left in a pipe they would pile up in
    // this process's memory for the whole run.
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.setStandardErrorFile(QProcess::nullDevice());
    // In the child, after QProcess has set up its channels: our pipes become
    // the core's input and output (the copies lose close-on-exec, the rest keep it).
    m_process.setChildProcessModifier([in = input[0], out = output[1]] {
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
    });
    // The modifier only duplicates descriptors, which is safe in a vfork child;
    // a fork would copy the page tables of this whole process first.
    m_process.setUnixProcessParameters(QProcess::UnixProcessFlag::UseVFork);
    m_pipeSignalCaught = catchPipeSignal();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VYN_QT_EXECUTABLE"), QCoreApplication::applicationFilePath());
    environment.insert(QStringLiteral("VYN_QT_PID"), QString::number(QCoreApplication::applicationPid()));
    if (qEnvironmentVariableIsSet("VYN_QT_HOME"))
        environment.insert(QStringLiteral("VYN_QT_HOME"), qEnvironmentVariable("VYN_QT_HOME"));
    m_process.setProcessEnvironment(environment);

    m_process.start(program, {}, QIODevice::ReadWrite);
    ::close(input[0]);
    ::close(output[1]);
    if (m_process.state() == QProcess::NotRunning) {
        closeInput();
        closeOutput();
        return;
    }
    m_readNotifier = new ReadNotifier(m_fromCore, [this] { readCoreOutput(); }, this);
    m_writeNotifier = new QSocketNotifier(m_toCore, QSocketNotifier::Write, this);
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &Bridge::writeOutgoing);
    // Requests issued outside a read leave before the loop sleeps (aboutToBlock)
    // or, in a loop that does not sleep, as its next pass starts (awake).
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &Bridge::flushWrites);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &Bridge::flushWrites);
    }
}

namespace {

// Called from the notifier's own signal too: it goes once control is back.
void dropNotifier(QSocketNotifier *&notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    std::exchange(notifier, nullptr)->deleteLater();
}

} // namespace

void Bridge::closeInput()
{
    dropNotifier(m_writeNotifier);
    if (m_toCore >= 0)
        ::close(std::exchange(m_toCore, -1));
    m_outgoing = QByteArray();
    m_outgoingSent = 0;
    m_flushDue = false;
}

void Bridge::closeOutput()
{
    dropNotifier(m_readNotifier);
    if (m_fromCore >= 0)
        ::close(std::exchange(m_fromCore, -1));
}

void Bridge::writeFailed()
{
    // Reported once the caller of the request holds its id; later requests
    // wait for the process's end, which fails them.
    closeInput();
    QTimer::singleShot(0, &m_process, [this] { coreFailed(QStringLiteral("Error writing to process")); });
}

int Bridge::invoke(const QString &command)
{
    return invoke(command, QJsonObject());
}

int Bridge::invoke(const QString &command, const QJsonObject &args)
{
    return invoke(command, args, false);
}

int Bridge::invoke(const QString &command, const QJsonObject &args, bool keepAnswer)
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

    // The line as QJsonDocument writes it ({"args","command","id"}, compact),
    // put together without building the outer object, straight after the
    // lines still waiting to leave: requests of one pass leave in one write.
    const bool writing = m_toCore >= 0;
    // The command's part of the line is kept from the last request: most come in runs of one command.
    if (command != m_lastCommand) {
        m_lastCommand = command;
        m_commandPart = ",\"command\":";
        JsonLine::appendString(m_commandPart, command);
        m_commandPart.append(",\"id\":");
    }
    bool tooLong = false;
    {
        JsonLine::Writer line(m_outgoing);
        const qsizetype start = line.size();
        line.raw("{\"args\":");
        line.object(args);
        line.raw(m_commandPart);
        line.integer(id);
        line.raw("}\n");
        // The core would drop a longer line unread: it is refused here instead.
        tooLong = line.size() - start - 1 > MaxRequest;
        if (tooLong || !writing)
            line.truncate(start);
    }
    if (tooLong) {
        if (m_outgoing.isEmpty() && m_outgoing.capacity() > KeptCapacity)
            m_outgoing = QByteArray();
        failLater(id, TooLong);
        return id;
    }
    m_pending.append(id);
    if (keepAnswer)
        m_kept.append(id);
    // Inside a read the lines leave once its replies are handled; at any
    // other time before the event loop looks for more work. Lines waiting
    // for room in the pipe leave when it has some.
    if (writing && !m_writeNotifier->isEnabled())
        m_flushDue = true;
    // Most runs have nobody listening: the action is looked up only for a listener.
    static const QMetaMethod requestedSignal = QMetaMethod::fromSignal(&Bridge::requested);
    if (m_requestedWatched && isSignalConnected(requestedSignal))
        emit requested(id, command, args.value(QLatin1String("action")).toString());
    return id;
}

void Bridge::connectNotify(const QMetaMethod &signal)
{
    // Only ever set: a listener gone again costs the look-up, nothing more.
    if (signal == QMetaMethod::fromSignal(&Bridge::requested))
        m_requestedWatched = true;
    QObject::connectNotify(signal);
}

void Bridge::flushWrites()
{
    if (m_flushDue)
        writeOutgoing();
}

void Bridge::writeOutgoing()
{
    m_flushDue = false;
    // Written from where the pipe stopped taking, with no copy of the rest.
    while (m_toCore >= 0 && m_outgoingSent < m_outgoing.size()) {
        const ssize_t count = writeNoSignal(m_toCore, m_outgoing.constData() + m_outgoingSent,
                                            size_t(m_outgoing.size() - m_outgoingSent), m_pipeSignalCaught);
        if (count > 0) {
            m_outgoingSent += count;
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && errno == EAGAIN) {
            m_writeNotifier->setEnabled(true);
            return;
        } else {
            writeFailed();
            return;
        }
    }
    m_outgoingSent = 0;
    if (m_outgoing.capacity() > KeptCapacity)
        m_outgoing = QByteArray();
    else
        m_outgoing.truncate(0);
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
}

// Before the input is closed: what waits is written, within the time given.
bool Bridge::flushOutgoing(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_toCore >= 0 && m_outgoingSent < m_outgoing.size() && !deadline.hasExpired()) {
        pollfd room{m_toCore, POLLOUT, 0};
        if (::poll(&room, 1, int(deadline.remainingTime())) > 0)
            writeOutgoing();
    }
    return m_outgoingSent >= m_outgoing.size();
}

void Bridge::failLater(int id, const QString &text)
{
    // Bound to the process object, so a bridge destroyed first drops the call.
    QTimer::singleShot(0, &m_process, [this, id, text] { Q_EMIT response(id, QVariant(), text); });
}

void Bridge::readCoreOutput()
{
    readOnce();
}

qsizetype Bridge::readOnce()
{
    if (m_fromCore < 0)
        return 0;
    // Straight into the buffer's free end: no copy of the bytes on their way in.
    const qsizetype held = m_buffer.size();
    m_buffer.resize(held + ReadChunk);
    ssize_t count;
    do
        count = ::read(m_fromCore, m_buffer.data() + held, size_t(ReadChunk));
    while (count < 0 && errno == EINTR);
    m_buffer.resize(held + std::max<ssize_t>(count, 0));
    if (count < 0 && errno == EAGAIN)
        return 0;
    if (count <= 0) {
        // The core closed its output; its end comes through the process.
        if (m_readNotifier)
            m_readNotifier->setEnabled(false);
        return 0;
    }
    takeLines();
    return count;
}

void Bridge::takeLines()
{
    // Lines are taken one by one from the shared buffer, so that a receiver
    // running an event loop of its own (a file dialog) still gets later lines,
    // and in their order. Only the bytes after `m_scanned` can hold a new line
    // feed: a long partial line is searched once.
    // Lines after one read aside wait for it; they are taken once it is handled.
    if (m_aside.valid())
        return;
    QPointer<Bridge> alive(this);
    ++m_readDepth;
    bool overflow = false;
    for (;;) {
        const qsizetype newline = m_buffer.indexOf('\n', std::max(m_scanned, m_consumed));
        if (newline < 0) {
            m_scanned = m_buffer.size();
            // A line that cannot end within the limit, line feed included.
            overflow = m_buffer.size() - m_consumed >= MaxBuffered;
            break;
        }
        if (newline + 1 - m_consumed > MaxBuffered) {
            overflow = true;
            break;
        }
        const qsizetype start = m_consumed;
        m_consumed = newline + 1;
        m_scanned = m_consumed;
        const QByteArrayView line(m_buffer.constData() + start, newline - start);
        if (line.size() >= ReadAside) {
            parseAside(line.toByteArray());
            break;
        }
        // Parsed where it lies; the buffer may grow under a nested event loop
        // only after the parse.
        handleLine(line);
        if (!alive)
            return;
    }
    if (overflow) {
        // Output the core has written without ending its line; beyond the limit it is stopped.
        closeOutput();
        m_process.kill();
        m_buffer = QByteArray();
        m_consumed = 0;
        m_scanned = 0;
    }
    // Requests the replies set off leave together, before anything else runs.
    flushWrites();
    if (--m_readDepth == 0 && m_consumed > 0) {
        if (m_consumed == m_buffer.size() && m_buffer.capacity() > KeptCapacity)
            m_buffer = QByteArray();
        else
            m_buffer.remove(0, m_consumed);
        m_scanned -= m_consumed;
        m_consumed = 0;
    }
}

namespace {

// A reply's id: a whole number that fits, else 0, as QJsonValue::toInt gives it.
int replyId(QByteArrayView id)
{
    // The bridge's own ids are short runs of digits, read where they lie.
    if (!id.isEmpty() && id.size() <= 9) {
        int number = 0;
        bool digits = true;
        for (const char c : id) {
            digits = digits && c >= '0' && c <= '9';
            number = number * 10 + (c - '0');
        }
        if (digits)
            return number;
    }
    return JsonLine::toJsonValue(id).toInt();
}

} // namespace

void Bridge::handleLine(QByteArrayView line)
{
    // Checked whole, and in the same pass only what is handed on is read,
    // straight into its value, before anything is emitted.
    JsonLine::CoreLine read;
    if (JsonLine::readCoreLine(line, &read))
        deliver(read);
}

void Bridge::parseAside(QByteArray line)
{
    // The interface thread goes on meanwhile; the answer comes back to it in order.
    m_aside = std::async(std::launch::async, [this, line = std::move(line)]() mutable {
        Aside aside;
        aside.line = std::move(line);
        aside.read = JsonLine::readCoreLine(aside.line, &aside.values);
        QMetaObject::invokeMethod(this, &Bridge::parsedAside, Qt::QueuedConnection);
        return aside;
    });
}

void Bridge::parsedAside()
{
    if (!m_aside.valid())
        return;
    const Aside aside = m_aside.get();
    QPointer<Bridge> alive(this);
    if (aside.read)
        deliver(aside.values);
    if (alive)
        takeLines();
}

void Bridge::deliver(const JsonLine::CoreLine &read)
{
    if (!read.id.isNull()) {
        const int number = replyId(read.id);
        removePending(number);
        const QString failure = read.error.isNull() ? QString() : ShownText::boundError(JsonLine::toText(read.error));
        const auto kept = std::find(m_kept.begin(), m_kept.end(), number);
        if (kept != m_kept.end()) {
            m_kept.erase(kept);
            // A null or a single value is as cheap in script as it is here.
            const QMetaType type = read.result.metaType();
            if (type == QMetaType::fromType<QVariantMap>() || type == QMetaType::fromType<QVariantList>()) {
                Q_EMIT response(number, KeptAnswer::of(read.result), failure);
                return;
            }
        }
        Q_EMIT response(number, read.result, failure);
        return;
    }

    if (!read.event.isNull()) {
        const QString eventName = JsonLine::toText(read.event);
        const QVariant value = ShownText::boundEvent(eventName, read.payload);
        if (eventName == QLatin1String("__ready")) {
            m_ready = true;
            Q_EMIT readyChanged();
        }
        Q_EMIT event(eventName, value);
    }
}

QVariant KeptAnswer::of(QVariant value)
{
    static const bool converts = QMetaType::registerConverter<KeptAnswer, QVariantMap>(
                                     [](const KeptAnswer &answer) { return answer.value.toMap(); })
        && QMetaType::registerConverter<KeptAnswer, QVariantList>([](const KeptAnswer &answer) { return answer.value.toList(); });
    Q_UNUSED(converts)
    return QVariant::fromValue(KeptAnswer{std::move(value)});
}

void Bridge::removePending(qint32 id)
{
    // Mostly the oldest: answers come in the order asked.
    const auto found = std::find(m_pending.begin(), m_pending.end(), id);
    if (found != m_pending.end())
        m_pending.erase(found);
}

void Bridge::failPending(const QString &text)
{
    const Pending pending = std::exchange(m_pending, {});
    m_kept.clear();
    for (const qint32 id : pending)
        Q_EMIT response(id, QVariant(), text);
}

void Bridge::onProcessError(QProcess::ProcessError error)
{
    Q_UNUSED(error)
    coreFailed(m_process.errorString());
}

void Bridge::coreFailed(const QString &text)
{
    failPending(text);
    Q_EMIT event(CoreError, text);
}

void Bridge::onProcessFinished()
{
    // What the core wrote before it ended is delivered before its end, a
    // line read aside and those waiting for it first.
    QPointer<Bridge> alive(this);
    while (m_aside.valid()) {
        m_aside.wait();
        parsedAside();
        if (!alive)
            return;
    }
    while (readOnce() > 0) {
        if (!alive)
            return;
    }
    if (!alive)
        return;
    closeInput();
    closeOutput();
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
    QDeadlineTimer deadline(1500);
    flushOutgoing(int(deadline.remainingTime()));
    closeInput();
    if (m_process.waitForFinished(int(deadline.remainingTime())))
        return;
    m_process.terminate();
    if (m_process.waitForFinished(500))
        return;
    m_process.kill();
}

QString Bridge::assets() const
{
    return QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/assets/")).toString();
}

QVariantList Bridge::iconCatalog() const
{
    return BridgeServices::iconCatalog(m_catalogCache, QCoreApplication::applicationDirPath());
}

bool Bridge::softwareRenderer() const
{
    return QCoreApplication::instance()->property("renderSoftwareDevice").toBool();
}

QVariantMap Bridge::systemInfo() const
{
    const bool running = m_process.state() == QProcess::Running;
    return BridgeServices::systemInfo(running ? m_process.processId() : 0);
}

QString Bridge::assetPath(const QString &relative) const
{
    return BridgeServices::assetPath(QCoreApplication::applicationDirPath(), relative);
}

int Bridge::importFiles(const QString &id, const QString &kind, const QString &title)
{
    const QStringList paths = BridgeServices::chooseImportFiles(kind, title);
    if (paths.isEmpty())
        return 0;
    return invoke(QStringLiteral("minecraft"), BridgeServices::importFilesArgs(id, kind, paths));
}

void Bridge::screenshot(const QString &path)
{
    BridgeServices::screenshot(path);
}

QString Bridge::pickContentFile(const QString &title)
{
    return BridgeServices::pickContentFile(title);
}

QString Bridge::pickDirectory(const QString &title)
{
    return BridgeServices::pickDirectory(title);
}

QString Bridge::pickImage(const QString &title)
{
    return BridgeServices::pickImage(title);
}

QString Bridge::pickColor(const QString &initial)
{
    return BridgeServices::pickColor(initial);
}

QString Bridge::pickJava(const QString &title)
{
    return BridgeServices::pickJava(title);
}

QString Bridge::saveChat(const QString &title)
{
    return BridgeServices::saveChat(title);
}

void Bridge::copyText(const QString &text)
{
    BridgeServices::copyText(text);
}

QVariantMap Bridge::composeInstanceIcon(const QString &source, const QJsonObject &settings)
{
    return IconCompose::composeInstanceIcon(source, settings);
}

QVariantList Bridge::imagePalette(const QString &source)
{
    return ImagePalette::fromSource(source);
}
