#include "launcherrun.h"
#include "libraryhome.h"
#include "privatedisplay.h"
#include "statusresponder.h"
#include "testtime.h"
#include "x11connection.h"
#include "x11windows.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <csignal>

#include <sodium.h>

using namespace Qt::StringLiterals;

namespace {

const QString Title = u"VYN Launcher"_s;

// The launcher's main window once the X server shows it; 0 when it did not show in time.
quint32 waitForWindow(LauncherRun &run, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(TestTime::scaled(timeoutMs));
    while (!deadline.hasExpired() && run.process().state() == QProcess::Running) {
        for (const X11Windows::Window &window : X11Windows::shownOf(run.process().processId())) {
            if (window.title == Title)
                return window.id;
        }
        QThread::msleep(50);
    }
    return 0;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString savedLanguage(const QString &home)
{
    const QJsonObject settings = QJsonDocument::fromJson(readFile(home + u"/settings.json"_s)).object();
    return settings.value("language"_L1).toString();
}

// Names the warnings when there are any, so a failure shows what the interface said.
#define VERIFY_NO_INTERFACE_WARNINGS(log)                                                                                        \
    do {                                                                                                                         \
        const QStringList warnings = LauncherRun::interfaceWarnings(log);                                                        \
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u'\n')));                                                          \
    } while (false)

// A quiet window: no intro, no first-run dialog, a still background.
void writeSettings(const QString &home, const QString &language)
{
    QFile file(home + u"/settings.json"_s);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(QJsonObject{{"language"_L1, language},
                                             {"intro"_L1, false},
                                             {"onboardingComplete"_L1, true},
                                             {"background"_L1, u"off"_s},
                                             {"motion"_L1, false}})
                       .toJson());
    }
}

// The core fails "accounts" with the text.
void failAccounts(LauncherRun &run, const QString &error)
{
    const QString path = run.home() + u"/scenario.json"_s;
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        const QJsonObject rule{{"command"_L1, u"minecraft"_s}, {"action"_L1, u"accounts"_s}, {"error"_L1, error}};
        file.write(QJsonDocument(QJsonObject{{"commands"_L1, QJsonArray{rule}}}).toJson());
    }
    run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
    run.environment().insert(u"VYN_LAUNCHER_CORE_SCENARIO"_s, path);
}

// A text of the catalogue that ships beside the launcher.
QString shippedText(const QString &language, const QString &key)
{
    const QString path = QFileInfo(QStringLiteral(VYN_LAUNCHER_PATH)).absolutePath() + u"/assets/translations/"_s + language
        + u".json"_s;
    return QJsonDocument::fromJson(readFile(path)).object().value(key).toString();
}

// The error banner's place at the top of the window.
QImage bannerArea(const QImage &window)
{
    const int width = qMin(700, window.width() - 50);
    return window.copy((window.width() - width) / 2, 52, width, 70);
}

bool plain(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

// Pixels that differ more than the rasteriser's rounding between two runs
// (a step or two in a channel at the edge of a glyph).
int distinctPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int distinct = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > 16 || qAbs(qGreen(p) - qGreen(q)) > 16 || qAbs(qBlue(p) - qBlue(q)) > 16)
                ++distinct;
        }
    }
    return distinct;
}

// The banner once it shows and has stopped changing; null when it did not in time.
QImage settledBanner(LauncherRun &run, quint32 window)
{
    QImage last;
    int same = 0;
    QDeadlineTimer deadline(TestTime::scaled(30000));
    while (!deadline.hasExpired() && run.process().state() == QProcess::Running) {
        const QImage shot = X11Windows::grab(window);
        const QImage banner = shot.isNull() ? QImage() : bannerArea(shot);
        same = !banner.isNull() && !plain(banner) && distinctPixels(banner, last) == 0 ? same + 1 : 0;
        if (same >= 3)
            return banner;
        last = banner;
        QThread::msleep(200);
    }
    return {};
}

// One start of the launcher until its banner settles; the window is closed after.
QImage bannerOfRun(LauncherRun &run, const QString &language, QStringList *warnings)
{
    QFile::remove(run.logPath());
    writeSettings(run.home(), language);
    run.start();
    const quint32 window = waitForWindow(run);
    const QImage banner = window ? settledBanner(run, window) : QImage();
    if (window)
        X11Windows::close(window);
    if (!run.finish() || run.exitCode() != 0)
        return {};
    *warnings = LauncherRun::interfaceWarnings(run.log());
    return banner;
}

void useLocale(LauncherRun &run, const QString &name)
{
    run.environment().remove(u"LANGUAGE"_s);
    run.environment().remove(u"LC_MESSAGES"_s);
    run.environment().insert(u"LANG"_s, name);
    run.environment().insert(u"LC_ALL"_s, name);
}

// The settings page's place in the window.
QImage settingsArea(const QImage &window)
{
    const int width = qMin(1510, window.width() - 180);
    const int height = window.height() - 192;
    return window.copy(88 + ((window.width() - 96) - width) / 2, 84, width, height);
}

// The window's picture over the settings page's place once the start has
// settled and the picture has stopped changing; null when it did not in time.
QImage settledSettingsArea(LauncherRun &run, quint32 window)
{
    // The first frame, only the backdrop, can stay still for a while on a busy machine.
    if (!run.waitForSettled())
        return {};
    QImage last;
    int same = 0;
    QDeadlineTimer deadline(TestTime::scaled(30000));
    while (!deadline.hasExpired() && run.process().state() == QProcess::Running) {
        const QImage shot = X11Windows::grab(window);
        const QImage area = shot.isNull() ? QImage() : settingsArea(shot);
        same = !area.isNull() && distinctPixels(area, last) == 0 ? same + 1 : 0;
        if (same >= 3)
            return area;
        last = area;
        QThread::msleep(200);
    }
    return {};
}

// One quiet start with the arguments, until the page's place settles.
QImage settingsAreaOfRun(LauncherRun &run, const QStringList &arguments, QStringList *warnings)
{
    QFile::remove(run.logPath());
    writeSettings(run.home(), u"en"_s);
    run.start(arguments);
    const quint32 window = waitForWindow(run);
    const QImage area = window ? settledSettingsArea(run, window) : QImage();
    if (window)
        X11Windows::close(window);
    if (!run.finish() || run.exitCode() != 0)
        return {};
    *warnings = LauncherRun::interfaceWarnings(run.log());
    return area;
}

// The window's middle, where the first-run dialog sits, once the start has
// settled and the middle has stopped changing; null when it did not in time.
QImage settledMiddle(LauncherRun &run, quint32 window)
{
    if (!run.waitForSettled())
        return {};
    QImage last;
    int same = 0;
    QDeadlineTimer deadline(TestTime::scaled(30000));
    while (!deadline.hasExpired() && run.process().state() == QProcess::Running) {
        const QImage shot = X11Windows::grab(window);
        const QImage middle = shot.isNull() ? QImage() : shot.copy(shot.width() / 2 - 300, shot.height() / 2 - 150, 600, 300);
        same = !middle.isNull() && distinctPixels(middle, last) == 0 ? same + 1 : 0;
        if (same >= 3)
            return middle;
        last = middle;
        QThread::msleep(200);
    }
    return {};
}

// Frames the window presented after its settled one, by the start report.
int framesAfterSettled(const LauncherRun &run)
{
    return int(readFile(run.reportPath()).count("\nframe "));
}

// Waits until the window presents at most a text cursor's blink (two frames)
// in a whole second; false when it keeps drawing.
bool waitForRest(const LauncherRun &run, int timeoutMs = 30000)
{
    // Two quiet seconds in a row: on a loaded machine one second may be
    // quiet only because the launcher got no processor in it.
    QDeadlineTimer deadline(TestTime::scaled(timeoutMs));
    int quiet = 0;
    while (!deadline.hasExpired()) {
        const int frames = framesAfterSettled(run);
        QThread::msleep(1000);
        quiet = framesAfterSettled(run) - frames <= 2 ? quiet + 1 : 0;
        if (quiet == 2)
            return true;
    }
    return false;
}

// A home whose start-up is done, in the dark theme with a still window.
void writeDarkSettings(const QString &home)
{
    QFile file(home + u"/settings.json"_s);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(QJsonObject{{"language"_L1, u"en"_s},
                                             {"intro"_L1, false},
                                             {"onboardingComplete"_L1, true},
                                             {"theme"_L1, u"oled"_s},
                                             {"background"_L1, u"off"_s},
                                             {"motion"_L1, false}})
                       .toJson());
    }
}

// A quiet home whose onboarding is done or not.
void writeOnboarding(const QString &home, bool complete)
{
    QFile file(home + u"/settings.json"_s);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(QJsonDocument(QJsonObject{{"language"_L1, u"en"_s},
                                             {"intro"_L1, false},
                                             {"onboardingComplete"_L1, complete},
                                             {"background"_L1, u"off"_s},
                                             {"motion"_L1, false}})
                       .toJson());
    }
}

QString savedTheme(const QString &home)
{
    return QJsonDocument::fromJson(readFile(home + u"/settings.json"_s)).object().value("theme"_L1).toString();
}

// The link of a light look with the ruby accent, as another launcher writes it.
QString lightRubyLink()
{
    const QByteArray json = R"({"version":1,"appearance":{"theme":"light","accent":"ruby"}})";
    return u"vyn-launcher://theme?data="_s + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(json), "!~*'()"));
}

// The mean brightness (0..255) of the window's middle, where the studio sits.
int middleBrightness(const QImage &window)
{
    const QImage middle = window.copy(window.width() / 2 - 200, window.height() / 2 - 100, 400, 200);
    qint64 sum = 0;
    for (int y = 0; y < middle.height(); ++y) {
        for (int x = 0; x < middle.width(); ++x)
            sum += qGray(middle.pixel(x, y));
    }
    const qint64 count = qint64(middle.width()) * middle.height();
    return count > 0 ? int(sum / count) : 0;
}

// Whether the window's middle turns light before the deadline.
bool turnsLight(LauncherRun &run, quint32 window, int timeoutMs)
{
    QDeadlineTimer deadline(TestTime::scaled(timeoutMs));
    while (!deadline.hasExpired() && run.process().state() == QProcess::Running) {
        const QImage shot = X11Windows::grab(window);
        if (!shot.isNull() && middleBrightness(shot) > 170)
            return true;
        QThread::msleep(200);
    }
    return false;
}

// Drags the second card onto the first until the order is saved: a loaded
// display can drop a synthetic drag that starts while the cards still settle.
bool dragUntilSaved(LauncherRun &run, const LibraryHome::CardPoints &points, const QStringList &expected)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!X11Input::drag(points.secondX, points.y, points.firstX, points.y))
            return false;
        if (QTest::qWaitFor([&] { return LibraryHome::savedOrder(run.home()) == expected; }, TestTime::scaled(8000)))
            return true;
    }
    return false;
}

// Whether the launcher shows this window now.
#ifdef VYN_HAVE_XCB
// Claims the system-tray selection while it lives, so that the launcher sees
// a tray on this display (Xvfb has none) and shows its icon there.
class TrayOwner
{
public:
    explicit TrayOwner(bool claim)
    {
        if (!claim || !m_connection.ok())
            return;
        m_window = xcb_generate_id(m_connection.handle);
        xcb_create_window(m_connection.handle, XCB_COPY_FROM_PARENT, m_window, m_connection.root(), 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t selection = m_connection.atom("_NET_SYSTEM_TRAY_S0");
        xcb_set_selection_owner(m_connection.handle, m_window, selection, XCB_CURRENT_TIME);
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(m_connection.handle, xcb_get_selection_owner(m_connection.handle, selection), nullptr),
            &std::free);
        m_claimed = owner && owner->owner == m_window;
    }
    ~TrayOwner()
    {
        if (m_window)
            xcb_destroy_window(m_connection.handle, m_window);
        xcb_flush(m_connection.handle);
    }
    TrayOwner(const TrayOwner &) = delete;
    TrayOwner &operator=(const TrayOwner &) = delete;
    bool claimed() const { return m_claimed; }

private:
    X11::Connection m_connection;
    xcb_window_t m_window = 0;
    bool m_claimed = false;
};

// Whether the window's hints ask for it to be iconic (1), normal (0), or
// cannot be read (-1).
int iconicHint(quint32 window)
{
    const X11::Connection connection;
    if (!connection.ok())
        return -1;
    const QByteArray hints = connection.property(window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 9);
    if (hints.size() < 12)
        return -1;
    const auto *longs = reinterpret_cast<const uint32_t *>(hints.constData());
    constexpr uint32_t stateHint = 1u << 1;
    constexpr uint32_t iconicState = 3;
    if (!(longs[0] & stateHint))
        return 0;
    return longs[2] == iconicState ? 1 : 0;
}
#else
class TrayOwner
{
public:
    explicit TrayOwner(bool) { }
    bool claimed() const { return false; }
};

int iconicHint(quint32)
{
    return -1;
}
#endif

bool windowShownOf(LauncherRun &run, quint32 window)
{
    for (const X11Windows::Window &candidate : X11Windows::shownOf(run.process().processId())) {
        if (candidate.id == window)
            return true;
    }
    return false;
}

// The record of the one running game session in the core's home, or an empty one.
QJsonObject gameSession(const QString &home)
{
    const QString sessions = home + u"/core/sessions"_s;
    const QStringList files = QDir(sessions).entryList({u"*.json"_s}, QDir::Files);
    if (files.isEmpty())
        return {};
    return QJsonDocument::fromJson(LibraryHome::readAll(sessions + u'/' + files.first())).object();
}

// A home signed in to the web account "e2e-me" with one friend, Ana, whose
// laptop key this PC confirmed earlier: her pair is made here and stands in
// the simulated service, its public half in the conversation as confirmed.
void writeChatHome(const QString &home)
{
    writeDarkSettings(home);
    LibraryHome::writeJson(
        home + u"/core/web-session.json"_s,
        QJsonDocument(QJsonObject{{"account"_L1, QJsonObject{{"id"_L1, u"e2e-me"_s}, {"name"_L1, u"Steve Builder"_s}}}}));
    const QJsonArray people{QJsonObject{{"id"_L1, u"p-ana"_s},
                                        {"name"_L1, u"Ana"_s},
                                        {"username"_L1, u"ana"_s},
                                        {"devices"_L1, QJsonArray{QJsonObject{{"id"_L1, u"d1"_s}, {"label"_L1, u"Laptop"_s}}}}},
                            QJsonObject{{"id"_L1, u"e2e-me"_s}, {"name"_L1, u"Me"_s}, {"username"_L1, u"me"_s}}};
    LibraryHome::writeJson(home + u"/core/social/directory.json"_s, QJsonDocument(QJsonObject{{"people"_L1, people}}));
    LibraryHome::writeJson(home + u"/core/social/e2e-me.json"_s,
                           QJsonDocument(QJsonObject{{"friends"_L1, QJsonArray{u"p-ana"_s}}, {"revision"_L1, 1}}));
    QByteArray publicKey(crypto_box_PUBLICKEYBYTES, Qt::Uninitialized);
    QByteArray secretKey(crypto_box_SECRETKEYBYTES, Qt::Uninitialized);
    crypto_box_keypair(reinterpret_cast<unsigned char *>(publicKey.data()), reinterpret_cast<unsigned char *>(secretKey.data()));
    const QString pub = QString::fromLatin1(publicKey.toBase64());
    const QJsonObject laptop{{"id"_L1, u"d1"_s},
                             {"label"_L1, u"Laptop"_s},
                             {"active"_L1, true},
                             {"publicKey"_L1, pub},
                             {"secretKey"_L1, QString::fromLatin1(secretKey.toBase64())}};
    LibraryHome::writeJson(home + u"/core/service/people/p-ana.json"_s,
                           QJsonDocument(QJsonObject{{"devices"_L1, QJsonArray{laptop}}}));
    LibraryHome::writeJson(home + u"/core/chat/e2e-me/p-ana.json"_s,
                           QJsonDocument(QJsonObject{{"confirmed"_L1, QJsonObject{{"d1"_L1, pub}}}}));
    const QJsonObject hello{{"afterMs"_L1, 300}, {"peer"_L1, u"p-ana"_s}, {"say"_L1, u"hello from Ana"_s}};
    LibraryHome::writeJson(home + u"/scenario.json"_s, QJsonDocument(QJsonObject{{"social"_L1, QJsonArray{hello}}}));
}

// The conversation's head with its messages, wherever they are kept: in the
// head (as written before the first change) or in its pages.
QJsonObject chatRecord(const QString &home)
{
    QJsonObject record = QJsonDocument::fromJson(LibraryHome::readAll(home + u"/core/chat/e2e-me/p-ana.json"_s)).object();
    if (record.contains("messages"_L1))
        return record;
    const QDir pages(home + u"/core/chat/e2e-me/p-ana.pages"_s);
    QList<int> numbers;
    for (const QString &name : pages.entryList({u"*.json"_s}, QDir::Files)) {
        bool ok = false;
        const int number = name.chopped(5).toInt(&ok);
        if (ok)
            numbers.append(number);
    }
    std::sort(numbers.begin(), numbers.end());
    QJsonArray messages;
    for (const int number : std::as_const(numbers)) {
        const QJsonObject page = QJsonDocument::fromJson(LibraryHome::readAll(pages.filePath(u"%1.json"_s.arg(number)))).object();
        for (const QJsonValue &message : page.value("messages"_L1).toArray())
            messages.append(message);
    }
    record.insert("messages"_L1, messages);
    return record;
}

// Where the friends dialog's controls lie, by its own geometry: 1040 wide and
// at most 644 high in the window's middle, a 76 px heading, then its body 28 px
// in (4 at the top): the tabs column 196 wide with the chats tab second
// (48 high, 7 apart) below the profile row and its line; the right area from
// 273 px in, its first chat below the search box and the list's title, and the
// conversation's composer at the right area's foot.
namespace ChatPoints {
struct Dialog
{
    int chatsX, chatsY, rowX, rowY, composeX, composeY;
};
inline Dialog dialog(int windowWidth, int windowHeight)
{
    const int height = qMin(windowHeight - 48, 644);
    const int left = (windowWidth - 1040) / 2;
    const int top = (windowHeight - height) / 2;
    const int body = top + 80;
    return {left + 126, body + 168, left + 273 + 300, body + 146, left + 273 + 300, top + height - 28 - 40};
}
// The title bar's friends button, left of the signed-in account's button
// ("Steve Builder") and the presence pill at its right end.
constexpr int friendsY = 19;
inline int friendsX(int windowWidth)
{
    return windowWidth - 438;
}
} // namespace ChatPoints

// Whether any file of the simulated service holds the text.
bool serviceHolds(const QString &home, const QByteArray &text)
{
    QDirIterator it(home + u"/core/service"_s, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (LibraryHome::readAll(it.next()).contains(text))
            return true;
    }
    return false;
}

// A second stand-in core on a home of its own, spoken to over its JSON lines
// as the front end speaks to it: the friend's PC that hosts a world.
class HostCore
{
public:
    explicit HostCore(const QString &home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"VYN_QT_HOME"_s, home);
        environment.insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setStandardErrorFile(QProcess::nullDevice());
        m_process.start(QStringLiteral(VYN_CORE_PATH), {});
    }
    ~HostCore()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
    // The answer's result to one request, or an empty object with the error set.
    QJsonObject call(const QString &command, const QJsonObject &args, QString *error)
    {
        const int id = ++m_lastId;
        m_process.write(
            QJsonDocument(QJsonObject{{"id"_L1, id}, {"command"_L1, command}, {"args"_L1, args}}).toJson(QJsonDocument::Compact)
            + '\n');
        QJsonObject answer;
        const bool answered = QTest::qWaitFor(
            [&] {
                while (m_process.canReadLine()) {
                    const QJsonObject line = QJsonDocument::fromJson(m_process.readLine()).object();
                    if (line.value("id"_L1).toInt() == id) {
                        answer = line;
                        return true;
                    }
                }
                m_process.waitForReadyRead(50);
                return false;
            },
            TestTime::scaled(15000));
        *error = !answered ? u"no answer to "_s + command : answer.value("error"_L1).toString();
        return answer.value("result"_L1).toObject();
    }

private:
    QProcess m_process;
    int m_lastId = 0;
};

// Waits until the window's region shows something else than before and holds
// still for two grabs in a row: a dialog or tab has opened and settled.
bool regionChangesAndSettles(quint32 window, const QRect &region, const QImage &before)
{
    QImage last;
    return QTest::qWaitFor(
        [&] {
            const QImage now = X11Windows::grab(window).copy(region);
            const bool settled = !now.isNull() && now != before.copy(region) && now == last;
            last = now;
            if (!settled)
                QThread::msleep(100);
            return settled;
        },
        TestTime::scaled(20000));
}

// Where LAN play's controls lie in a 1280 × 840 window: the library heading's
// second feature button (play together), left of Select, Import and Create;
// the dialog's Join tab, right of Open world, in the 760 px dialog's middle.
namespace LanPoints {
constexpr int playX = 688;
constexpr int playY = 96;
constexpr int joinX = 815;
constexpr int joinY = 270;
} // namespace LanPoints
} // namespace

// The real launcher with the stand-in core, from a fresh home, as a user meets it.
class EndToEndTest : public QObject
{
    Q_OBJECT

    // A display of its own: the launcher's window takes the focus, which other
    // tests on the shared display wait for; and there a test may hold the
    // tray, so that closing the window would only hide it.
    PrivateDisplay m_display;

private Q_SLOTS:
    void init()
    {
        if (!X11Windows::available())
            QSKIP("needs an X display to watch the launcher's window on");
    }

    // The first start shows the window and keeps the system's language; a
    // later start under another language finds it and leaves it alone.
    void languageOfTheFirstStartStays()
    {
        LauncherRun run;
        useLocale(run, u"uk_UA.UTF-8"_s);
        run.start();
        const quint32 window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        QVERIFY2(QTest::qWaitFor([&] { return savedLanguage(run.home()) == "uk"_L1; }, TestTime::scaled(15000)),
                 qPrintable(run.log()));
        VERIFY_NO_INTERFACE_WARNINGS(run.log());

        QVERIFY(X11Windows::close(window));
        QVERIFY(run.finish());
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        const QByteArray saved = readFile(run.home() + u"/settings.json"_s);

        // The window shows only once the settings are loaded, and a start that
        // found no language would save the system's at that moment; the core
        // writes whatever it was sent before it ends with the launcher.
        QFile::remove(run.logPath());
        useLocale(run, u"en_US.UTF-8"_s);
        run.start();
        const quint32 again = waitForWindow(run);
        QVERIFY2(again != 0, qPrintable(run.log()));
        VERIFY_NO_INTERFACE_WARNINGS(run.log());
        QVERIFY(X11Windows::close(again));
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(readFile(run.home() + u"/settings.json"_s), saved);
    }

    // A coded failure from the core shows in the banner as the text of the
    // user's language: the very pixels of a run whose core sent that text plainly.
    void codedErrorsTranslated_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("scripted"); // by a scenario rule, else by the core's own failure
        QTest::newRow("en, scenario rule") << u"en"_s << true;
        QTest::newRow("uk, unreadable account list") << u"uk"_s << false;
    }
    void codedErrorsTranslated()
    {
        QFETCH(QString, language);
        QFETCH(bool, scripted);
        LauncherRun run;
        QString expected;
        if (scripted) {
            failAccounts(run, uR"(VYN_MESSAGE {"key":"message.core.noInstance","values":{"id":"Alpha"}})"_s);
            expected = shippedText(language, u"message.core.noInstance"_s).replace(u"{id}"_s, u"Alpha"_s);
        } else {
            QFile accounts(run.home() + u"/accounts.json"_s);
            QVERIFY(accounts.open(QIODevice::WriteOnly));
            accounts.write(R"({"accounts": )");
            accounts.close();
            expected = shippedText(language, u"message.core.unreadableFile"_s).replace(u"{path}"_s, accounts.fileName());
        }
        QVERIFY(!expected.isEmpty() && !expected.contains(u'{'));
        QStringList warnings;
        const QImage coded = bannerOfRun(run, language, &warnings);
        QVERIFY2(!coded.isNull(), qPrintable(run.log()));
        QCOMPARE(warnings, QStringList());

        failAccounts(run, expected);
        const QImage reference = bannerOfRun(run, language, &warnings);
        QVERIFY2(!reference.isNull(), qPrintable(run.log()));
        const int differing = distinctPixels(coded, reference);
        if (differing != 0) {
            coded.save(u"banner-coded-"_s + language + u".png"_s);
            reference.save(u"banner-reference-"_s + language + u".png"_s);
            QFAIL(qPrintable(u"the banner does not show the translated text: %1 pixels differ"_s.arg(differing)));
        }
        // The comparison sees the text: another text shows otherwise.
        if (scripted) {
            failAccounts(run, expected + u" (2)"_s);
            QVERIFY(distinctPixels(bannerOfRun(run, language, &warnings), reference) > 50);
        }
    }

    // A recent server of the library is asked for its status once the library
    // is on screen: the store's refresh reaches the core, which pings it.
    void recentServerPinged()
    {
        StatusResponder server(StatusResponder::Answer, R"({"players": {"online": 2, "max": 10}, "description": "Hello"})");
        LauncherRun run;
        QDir().mkpath(run.home() + u"/instances/alpha"_s);
        QDir().mkpath(run.home() + u"/core"_s);
        QFile instance(run.home() + u"/instances/alpha/instance.json"_s);
        QVERIFY(instance.open(QIODevice::WriteOnly));
        instance.write(R"({"name": "Alpha"})");
        instance.close();
        QFile recent(run.home() + u"/core/recent-servers.json"_s);
        QVERIFY(recent.open(QIODevice::WriteOnly));
        const QJsonObject row{
            {u"instanceId"_s, u"alpha"_s}, {u"address"_s, server.address()}, {u"name"_s, u"Home"_s}, {u"lastPlayed"_s, 5}};
        recent.write(QJsonDocument(QJsonArray{row}).toJson());
        recent.close();
        run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
        run.start();
        const quint32 window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        QVERIFY2(QTest::qWaitFor([&] { return server.requested(); }, TestTime::scaled(15000)), qPrintable(run.log()));
        // Refreshes come at most once a minute.
        QTest::qWait(TestTime::scaled(1500));
        QCOMPARE(server.connections(), 1);
        VERIFY_NO_INTERFACE_WARNINGS(run.log());
        QVERIFY(X11Windows::close(window));
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 0);
    }

    // A theme link on the command line of a home whose start-up is done opens
    // the settings view in the real window, over the same area where a start
    // without the link shows something else.
    void themeLinkOpensTheSettings()
    {
        LauncherRun run;
        QStringList warnings;
        const QImage plainStart = settingsAreaOfRun(run, {}, &warnings);
        QVERIFY2(!plainStart.isNull(), qPrintable(run.log()));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u"\n"_s)));

        const QString link = u"vyn-launcher://theme?data=%7B%22version%22%3A1%2C%22appearance%22%3A%7B%7D%7D"_s;
        const QImage linked = settingsAreaOfRun(run, {link}, &warnings);
        QVERIFY2(!linked.isNull(), qPrintable(run.log()));
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u"\n"_s)));
        const int differing = distinctPixels(plainStart, linked);
        if (differing < 2000) {
            plainStart.save(u"settings-area-plain.png"_s);
            linked.save(u"settings-area-linked.png"_s);
            QFAIL(qPrintable(u"the settings page does not show: %1 pixels differ"_s.arg(differing)));
        }
    }

    // Closing the window while the start is still building it (the chrome
    // after the first frame, the settings page a theme link opens) ends the
    // launcher cleanly, without warnings.
    void closingDuringTheStartIsQuiet_data()
    {
        QTest::addColumn<int>("delayMs");
        for (int ms : {0, 200, 400, 600, 800, 1000})
            QTest::newRow(qPrintable(u"%1 ms"_s.arg(ms))) << ms;
    }
    void closingDuringTheStartIsQuiet()
    {
        QFETCH(int, delayMs);
        LauncherRun run;
        writeSettings(run.home(), u"en"_s);
        run.start({u"vyn-launcher://theme?data=%7B%22version%22%3A1%2C%22appearance%22%3A%7B%7D%7D"_s});
        const quint32 window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        QThread::msleep(delayMs);
        QVERIFY(X11Windows::close(window));
        QVERIFY2(run.finish(), qPrintable(run.log()));
        QCOMPARE(run.exitCode(), 0);
        const QStringList warnings = LauncherRun::interfaceWarnings(run.log());
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(u"\n"_s)));
    }

    // A theme link previews in the running window's studio, whether a second
    // start hands it over or it comes on the command line; nothing is saved.
    void themeLinkPreviewsInTheStudio_data()
    {
        QTest::addColumn<bool>("secondStart");
        QTest::newRow("second start") << true;
        QTest::newRow("command line") << false;
    }
    void themeLinkPreviewsInTheStudio()
    {
        QFETCH(bool, secondStart);
        LauncherRun run;
        writeDarkSettings(run.home());
        run.start(secondStart ? QStringList() : QStringList{u"--theme-url"_s, lightRubyLink()});
        const quint32 window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        if (secondStart) {
            // The window has drawn its dark look before the link arrives.
            QVERIFY2(!settledSettingsArea(run, window).isNull(), qPrintable(run.log()));
            QVERIFY2(middleBrightness(X11Windows::grab(window)) < 100, "the window starts dark");
            QProcess second;
            second.setProcessEnvironment(run.environment());
            second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            second.start(QStringLiteral(VYN_LAUNCHER_PATH), {lightRubyLink()});
            QVERIFY(second.waitForFinished(TestTime::scaled(20000)));
            QCOMPARE(second.exitStatus(), QProcess::NormalExit);
            QCOMPARE(second.exitCode(), 0);
        }
        QVERIFY2(turnsLight(run, window, 10000), qPrintable(run.log()));
        QCOMPARE(savedTheme(run.home()), u"oled"_s);
        X11Windows::close(window);
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 0);
        QCOMPARE(savedTheme(run.home()), u"oled"_s);
        VERIFY_NO_INTERFACE_WARNINGS(run.log());
    }

    // A home whose onboarding is not done shows the first-run dialog over the
    // window; a finished one does not. Closing the window while the dialog is
    // open ends the launcher as usual.
    void firstRunShowsUntilComplete()
    {
        LauncherRun run;
        QFile::remove(run.logPath());
        writeOnboarding(run.home(), true);
        run.start();
        quint32 window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        const QImage quiet = settledMiddle(run, window);
        QVERIFY2(!quiet.isNull(), qPrintable(run.log()));
        QVERIFY(X11Windows::close(window));
        QVERIFY2(run.finish(), qPrintable(run.log()));
        QCOMPARE(run.exitCode(), 0);

        // The dialog comes once start-up is over: wait for the middle to change.
        QFile::remove(run.logPath());
        writeOnboarding(run.home(), false);
        run.start();
        window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        QImage shown;
        const bool differs = QTest::qWaitFor(
            [&] {
                const QImage shot = X11Windows::grab(window);
                shown = shot.isNull() ? QImage() : shot.copy(shot.width() / 2 - 300, shot.height() / 2 - 150, 600, 300);
                return !shown.isNull() && distinctPixels(quiet, shown) >= 2000;
            },
            TestTime::scaled(30000));
        if (!differs) {
            quiet.save(u"first-run-complete.png"_s);
            shown.save(u"first-run-incomplete.png"_s);
            QFAIL("the first-run dialog does not show over the window");
        }
        // Closing the window while the dialog is open ends the launcher as usual.
        QVERIFY(X11Windows::close(window));
        QVERIFY2(run.finish(), qPrintable(run.log()));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        VERIFY_NO_INTERFACE_WARNINGS(run.log());
        const QJsonObject settings = QJsonDocument::fromJson(readFile(run.home() + u"/settings.json"_s)).object();
        QCOMPARE(settings.value("onboardingComplete"_L1).toBool(), false);
    }

    // The core asks the launcher to end: it ends as if the user had quit it.
    void coreEndsTheLauncher()
    {
        LauncherRun run;
        const QString scenario = run.home() + u"/scenario.json"_s;
        QFile file(scenario);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sent once start-up has reported the launcher mode, which comes after the
        // window; the pause leaves time to see the window first.
        file.write(R"({"commands": [{"command": "presence_view", "times": 1,
            "events": [{"event": "__window", "payload": {"action": "exit"}, "afterMs": 1500}]}]})");
        file.close();
        run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
        run.environment().insert(u"VYN_LAUNCHER_CORE_SCENARIO"_s, scenario);
        run.start();
        QVERIFY2(waitForWindow(run) != 0, qPrintable(run.log()));
        QVERIFY2(run.finish(), qPrintable(run.log()));
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.exitCode(), 0);
        VERIFY_NO_INTERFACE_WARNINGS(run.log());
    }

    // A core that sends megabytes where a line is meant: progress events with
    // 8 MiB stages and a core failure as long, then it hides the window. The
    // launcher takes them all in (the hide comes after them) and stays about
    // as small as a run whose core sent short texts.
    void hugeTextsFromTheCore()
    {
        const auto residentOf = [](LauncherRun &run, qsizetype textSize) -> qint64 {
            QString text;
            text.reserve(textSize + 32);
            for (int line = 1; text.size() < textSize; ++line)
                text += u"step %1 of a long text\n"_s.arg(line);
            text.truncate(textSize);
            QJsonArray events;
            for (int i = 0; i < 4; ++i)
                events.append(
                    QJsonObject{{"event"_L1, u"progress"_s},
                                {"afterMs"_L1, 300 + 100 * i},
                                {"payload"_L1, QJsonObject{{"stage"_L1, text}, {"detail"_L1, u"files"_s}, {"total"_L1, 4}}}});
            events.append(QJsonObject{{"event"_L1, u"core_error"_s}, {"afterMs"_L1, 800}, {"payload"_L1, text}});
            events.append(QJsonObject{
                {"event"_L1, u"__window"_s}, {"afterMs"_L1, 1500}, {"payload"_L1, QJsonObject{{"action"_L1, u"hide"_s}}}});
            const QString scenario = run.home() + u"/scenario.json"_s;
            QFile file(scenario);
            if (!file.open(QIODevice::WriteOnly))
                return -1;
            const QJsonObject rule{{"command"_L1, u"presence_view"_s}, {"times"_L1, 1}, {"events"_L1, events}};
            file.write(QJsonDocument(QJsonObject{{"commands"_L1, QJsonArray{rule}}}).toJson(QJsonDocument::Compact));
            file.close();
            run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
            run.environment().insert(u"VYN_LAUNCHER_CORE_SCENARIO"_s, scenario);
            run.start();
            const quint32 window = waitForWindow(run);
            if (window == 0)
                return -1;
            const qint64 pid = run.process().processId();
            // Put away for the game: hidden with a tray, minimised without one.
            const auto away = [&] { return X11Windows::shownOf(pid).isEmpty() || iconicHint(window) == 1; };
            if (!QTest::qWaitFor([&] { return away() || run.process().state() != QProcess::Running; }, TestTime::scaled(60000))
                || run.process().state() != QProcess::Running)
                return -1;
            QTest::qWait(500);
            qint64 kilobytes = -1;
            QFile status(u"/proc/%1/status"_s.arg(pid));
            if (status.open(QIODevice::ReadOnly)) {
                for (const QByteArray &line : status.readAll().split('\n')) {
                    if (line.startsWith("VmRSS:"))
                        kilobytes = line.mid(6).trimmed().split(' ').value(0).toLongLong();
                }
            }
            run.process().kill();
            run.finish();
            return kilobytes;
        };
        LauncherRun plain;
        const qint64 small = residentOf(plain, 64);
        QVERIFY2(small > 0, qPrintable(plain.log()));
        LauncherRun flooded;
        const qint64 large = residentOf(flooded, 8 * 1024 * 1024);
        QVERIFY2(large > 0, qPrintable(flooded.log()));
        qInfo("resident: %lld MiB with short texts, %lld MiB with 8 MiB texts", small / 1024, large / 1024);
        QVERIFY2(large - small < 200 * 1024, qPrintable(u"%1 MiB more"_s.arg((large - small) / 1024)));
    }

    // With the still backdrop a window nobody touches presents only what
    // moves on it. A click into the library search makes the window active:
    // the feature badges of the library then glow on. An instance's page,
    // with no badge on it, rests once the search's focus has faded, the text
    // cursor's blink at most.
    void stillWindowRestsAfterTheSearch()
    {
        LauncherRun run;
        LibraryHome::writeLibrary(run.home());
        QJsonObject settings = QJsonDocument::fromJson(readFile(run.home() + u"/settings.json"_s)).object();
        settings.insert("background"_L1, u"static"_s);
        LibraryHome::writeJson(run.home() + u"/settings.json"_s, QJsonDocument(settings));
        run.start();
        const quint32 window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        QVERIFY2(run.waitForSettled(), qPrintable(run.log()));
        // The cards' entrance ends; then nothing moves in a window without the focus.
        QVERIFY2(waitForRest(run), "the window never rested after the start");

        // The search field sits in the toolbar above the grid: 88 + 24 in, its
        // 44 px at y 136 (the heading's 42 and 18 below 28 from the page's top at 48).
        int x = 0;
        int y = 0;
        QVERIFY(X11Input::origin(window, &x, &y));
        const int before = framesAfterSettled(run);
        QVERIFY(X11Input::click(x + 88 + 24 + 160, y + 136 + 22));
        // The focus border answers the click.
        QTRY_VERIFY_WITH_TIMEOUT(framesAfterSettled(run) > before, TestTime::scaled(10000));
        QVERIFY(X11Input::keys({9}));
        // The badges' glow keeps drawing while the window is active, far more
        // often than a text cursor's blink would.
        const int active = framesAfterSettled(run);
        QTRY_VERIFY_WITH_TIMEOUT(framesAfterSettled(run) >= active + 40, TestTime::scaled(10000));

        // A double click on the first card opens its page.
        LibraryHome::CardPoints points{};
        QVERIFY(LibraryHome::cardPoints(window, &points));
        QVERIFY(X11Input::click(points.firstX, points.y) && X11Input::click(points.firstX, points.y));
        // Its fades end; a repaint that kept going would never rest.
        QVERIFY2(waitForRest(run), qPrintable(u"%1 frames since the click, still drawing"_s.arg(framesAfterSettled(run) - before)));
        const int rested = framesAfterSettled(run);
        QThread::msleep(3000);
        const int idle = framesAfterSettled(run) - rested;
        qInfo("frames in 3 s on the instance's page: %d", idle);
        // A blinking cursor redraws twice a second.
        QVERIFY2(idle <= 8, qPrintable(u"%1 frames in 3 s of rest"_s.arg(idle)));
        VERIFY_NO_INTERFACE_WARNINGS(run.log());
        QVERIFY(X11Windows::close(window));
        QVERIFY(run.finish());
    }

    // A pointer drag of the second card onto the first puts it first, on disk
    // and at the next start, whose grid then shows that order: dragging its
    // second card (now the old first) back restores the first order.
    void dragReordersTheLibrary()
    {
        LauncherRun run;
        const QStringList ids = LibraryHome::writeLibrary(run.home());
        run.start();
        quint32 window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        // The cards enter after the list and then stand still.
        QVERIFY2(run.waitForSettled(), qPrintable(run.log()));
        QVERIFY2(waitForRest(run), qPrintable(run.log()));
        LibraryHome::CardPoints points{};
        QVERIFY(LibraryHome::cardPoints(window, &points));
        QStringList moved = ids;
        moved.swapItemsAt(0, 1);
        QVERIFY2(dragUntilSaved(run, points, moved),
                 qPrintable(LibraryHome::savedOrder(run.home()).join(u' ') + u'\n' + run.log()));
        VERIFY_NO_INTERFACE_WARNINGS(run.log());
        QVERIFY(X11Windows::close(window));
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 0);

        QFile::remove(run.logPath());
        run.start();
        window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        QVERIFY2(run.waitForSettled(), qPrintable(run.log()));
        QVERIFY2(waitForRest(run), qPrintable(run.log()));
        QVERIFY(LibraryHome::cardPoints(window, &points));
        QVERIFY2(dragUntilSaved(run, points, ids), qPrintable(LibraryHome::savedOrder(run.home()).join(u' ') + u'\n' + run.log()));
        VERIFY_NO_INTERFACE_WARNINGS(run.log());
        QVERIFY(X11Windows::close(window));
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 0);
    }

    // Play in the lower dock, pressed through the X server: the window hides
    // while the game runs; the game's end brings it back and dates the instance.
    void playHidesTheWindowUntilTheGameEnds_data()
    {
        QTest::addColumn<bool>("tray");
        QTest::newRow("tray shown: hidden") << true;
        QTest::newRow("no tray: minimised") << false;
    }

    void playHidesTheWindowUntilTheGameEnds()
    {
        QFETCH(bool, tray);
        // The tray is claimed before the launcher starts: it decides once.
        const TrayOwner trayOwner(tray);
        QVERIFY(!tray || trayOwner.claimed());
        LauncherRun run;
        LibraryHome::writeJson(run.home() + u"/instances/alpha/instance.json"_s,
                               QJsonDocument(QJsonObject{{"name"_L1, u"Alpha"_s}, {"gameVersion"_L1, "1.21.1"_L1}}));
        // Without the sidebar the dock shows in the library of a wide window.
        const QJsonObject layouts{{"minecraft"_L1, QJsonObject{{"sidebar"_L1, false}}}};
        LibraryHome::writeJson(run.home() + u"/settings.json"_s,
                               QJsonDocument(QJsonObject{{"intro"_L1, false},
                                                         {"onboardingComplete"_L1, true},
                                                         {"language"_L1, "en"_L1},
                                                         {"motion"_L1, false},
                                                         // Closing at the end quits, tray or not.
                                                         {"closeToTray"_L1, false},
                                                         {"workspaceLayouts"_L1, layouts}}));
        run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
        run.start();
        const quint32 window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        QVERIFY2(run.waitForSettled(), qPrintable(run.log()));
        QVERIFY2(waitForRest(run), qPrintable(run.log()));
        const QImage shot = X11Windows::grab(window);
        QVERIFY(!shot.isNull());
        int x = 0;
        int y = 0;
        QVERIFY(X11Input::origin(window, &x, &y));
        QVERIFY2(X11Input::click(x + shot.width() - 60, y + shot.height() - 40), "no test input on this display");

        const auto shown = [&] { return windowShownOf(run, window); };
        const auto sessionPid = [&]() -> qint64 { return gameSession(run.home()).value("pid"_L1).toInteger(); };
        QVERIFY2(QTest::qWaitFor([&] { return sessionPid() > 0; }, TestTime::scaled(20000)), qPrintable(run.log()));
        const qint64 pid = sessionPid();
        if (tray) {
            QVERIFY2(QTest::qWaitFor([&] { return !shown(); }, TestTime::scaled(10000)), "the window stayed on screen");
        } else {
            // No window manager here to act on it: the window asks to be iconic
            // and stays mapped, so the player can find it on the task bar.
            QVERIFY2(QTest::qWaitFor([&] { return iconicHint(window) == 1; }, TestTime::scaled(10000)),
                     "the window was not minimised");
            QVERIFY(shown());
        }
        QVERIFY(::kill(pid_t(pid), 0) == 0);
        const auto lastPlayed = [&] {
            return QJsonDocument::fromJson(LibraryHome::readAll(run.home() + u"/instances/alpha/instance.json"_s))
                .object()
                .value("lastPlayed"_L1)
                .toInteger();
        };
        QVERIFY(QTest::qWaitFor([&] { return lastPlayed() > 0; }, TestTime::scaled(5000)));

        QVERIFY(::kill(pid_t(pid), SIGKILL) == 0);
        QVERIFY2(QTest::qWaitFor([&] { return shown() && iconicHint(window) == 0; }, TestTime::scaled(15000)),
                 qPrintable(run.log()));
        QVERIFY(QTest::qWaitFor([&] { return sessionPid() == 0; }, TestTime::scaled(5000)));
        QVERIFY(qAbs(lastPlayed() - QDateTime::currentSecsSinceEpoch()) < 120);
        VERIFY_NO_INTERFACE_WARNINGS(run.log());
        QVERIFY(X11Windows::close(window));
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 0);
    }

    // Play in the product mode's dock, pressed through the X server: the core
    // installs the release and starts the product game; its end brings the
    // window back.
    void productPlayStartsTheProductGame()
    {
        LauncherRun run;
        LibraryHome::writeJson(run.home() + u"/settings.json"_s,
                               QJsonDocument(QJsonObject{{"intro"_L1, false},
                                                         {"onboardingComplete"_L1, true},
                                                         {"language"_L1, "en"_L1},
                                                         {"motion"_L1, false},
                                                         {"background"_L1, u"off"_s},
                                                         {"launcherMode"_L1, "vyn"_L1},
                                                         {"name"_L1, u"Steve"_s}}));
        LibraryHome::writeJson(run.home() + u"/core/region.json"_s, QJsonDocument(QJsonObject{{"country"_L1, u"UA"_s}}));
        const QJsonObject release{
            {"release"_L1, u"1.4.2"_s}, {"channel"_L1, u"stable"_s}, {"installable"_L1, true}, {"issuedAt"_L1, 1765800000}};
        LibraryHome::writeJson(run.home() + u"/core/vyn/releases.json"_s, QJsonDocument(QJsonArray{release}));
        run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
        run.start();
        const quint32 window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        QVERIFY2(run.waitForSettled(), qPrintable(run.log()));
        QVERIFY2(waitForRest(run), qPrintable(run.log()));
        const QImage shot = X11Windows::grab(window);
        QVERIFY(!shot.isNull());
        int x = 0;
        int y = 0;
        QVERIFY(X11Input::origin(window, &x, &y));
        // The dock's play button: 224 wide at the dock's right, 16 in; the dock
        // is 90 high, 12 above the bottom and 26 in from the right edge.
        QVERIFY2(X11Input::click(x + shot.width() - 26 - 16 - 112, y + shot.height() - 12 - 45), "no test input on this display");

        const auto shown = [&] { return windowShownOf(run, window); };
        QVERIFY2(QTest::qWaitFor([&] { return gameSession(run.home()).value("pid"_L1).toInteger() > 0; }, TestTime::scaled(30000)),
                 qPrintable(run.log()));
        const QJsonObject session = gameSession(run.home());
        QCOMPARE(session.value("vyn"_L1).toBool(), true);
        const QJsonObject installed = QJsonDocument::fromJson(LibraryHome::readAll(run.home() + u"/core/vyn/installed.json"_s))
                                          .object();
        QCOMPARE(installed.value("release"_L1).toString(), u"1.4.2"_s);
        const qint64 pid = session.value("pid"_L1).toInteger();
        // Without a tray on this display the window goes to the task bar.
        QVERIFY2(QTest::qWaitFor([&] { return !shown() || iconicHint(window) == 1; }, TestTime::scaled(10000)),
                 "the window stayed on screen");
        QVERIFY(::kill(pid_t(pid), SIGKILL) == 0);
        QVERIFY2(QTest::qWaitFor([&] { return shown() && iconicHint(window) == 0; }, TestTime::scaled(15000)),
                 qPrintable(run.log()));
        QVERIFY(QTest::qWaitFor([&] { return gameSession(run.home()).isEmpty(); }, TestTime::scaled(5000)));
        VERIFY_NO_INTERFACE_WARNINGS(run.log());
        QVERIFY(X11Windows::close(window));
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 0);
    }

    // A home left in the product mode under "en": the detected region decides
    // whether it stays; a failed detection is tried once more before it leaves.
    void productModeFollowsTheRegion_data()
    {
        QTest::addColumn<QString>("country");
        QTest::addColumn<bool>("failFirst");
        QTest::addColumn<QString>("mode");
        QTest::newRow("DE") << u"DE"_s << false << u"minecraft"_s;
        QTest::newRow("UA") << u"UA"_s << false << u"vyn"_s;
        QTest::newRow("failed detection") << u"DE"_s << true << u"vyn"_s;
    }

    void productModeFollowsTheRegion()
    {
        QFETCH(QString, country);
        QFETCH(bool, failFirst);
        QFETCH(QString, mode);
        LauncherRun run;
        LibraryHome::writeJson(run.home() + u"/settings.json"_s,
                               QJsonDocument(QJsonObject{{"intro"_L1, false},
                                                         {"onboardingComplete"_L1, true},
                                                         {"language"_L1, "en"_L1},
                                                         {"motion"_L1, false},
                                                         {"background"_L1, u"off"_s},
                                                         {"launcherMode"_L1, "vyn"_L1}}));
        LibraryHome::writeJson(run.home() + u"/core/region.json"_s, QJsonDocument(QJsonObject{{"country"_L1, country}}));
        if (failFirst) {
            const QJsonObject rule{{"command"_L1, u"launcher_region"_s}, {"error"_L1, u"offline"_s}, {"times"_L1, 1}};
            LibraryHome::writeJson(run.home() + u"/scenario.json"_s, QJsonDocument(QJsonObject{{"commands"_L1, QJsonArray{rule}}}));
            run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
            run.environment().insert(u"VYN_LAUNCHER_CORE_SCENARIO"_s, run.home() + u"/scenario.json"_s);
        }
        const auto saved = [&] {
            return QJsonDocument::fromJson(readFile(run.home() + u"/settings.json"_s)).object().value("launcherMode"_L1).toString();
        };
        run.start();
        const quint32 window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        if (mode == "minecraft"_L1)
            QVERIFY2(QTest::qWaitFor([&] { return saved() == mode; }, TestTime::scaled(15000)), qPrintable(run.log()));
        else // the one retry after a failed answer comes 30 s later and may switch: stay short of it
            QTest::qWait(std::min(TestTime::scaled(4000), 20000));
        QCOMPARE(saved(), mode);
        VERIFY_NO_INTERFACE_WARNINGS(run.log());
        QVERIFY(X11Windows::close(window));
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 0);
    }

    // Capture runs of the assistant and the organizer over recorded fixtures:
    // each state's pictures are written, with no interface warnings.
    void assistantCaptures_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QByteArray>("fixture");
        QTest::addColumn<QStringList>("pictures");

        const QByteArray plan = R"({"name": "Server mods", "gameVersion": "1.20.1", "loader": "forge",
            "mods": [{"projectId": "p1", "slug": "create", "title": "Create", "reason": "published"}]})";
        QTest::newRow("log evidence") << u"ai-logs-evidence"_s << u"VYN_QT_CAPTURE_LOG_RESULT"_s
                                      << QByteArray(R"({"summary": "A mod needs a newer library", "confidence": "high",
                "causes": [{"title": "Missing dependency", "confidence": "high", "evidence": "requires cloth-config 15"}],
                "steps": ["Update Cloth Config"], "changes": [{"operation": "update", "title": "Cloth Config",
                "filename": "cloth.jar", "reason": "needed", "evidence": "requires cloth-config 15"}]})")
                                      << QStringList{u"qt-ai-logs-evidence.png"_s};
        QTest::newRow("server plan") << u"assistant-server-plan"_s << u"VYN_QT_CAPTURE_SERVER"_s
                                     << QByteArray(R"({"report": {"address": "play.example.net", "versions": ["1.20.1"], "loader": "forge",
                "advertisedMods": ["create"], "motd": "Hello"}, "variants": [)"
                                                   + plan + "]}")
                                     << QStringList{u"qt-assistant-server-plan.png"_s};
        QTest::newRow("migration finished")
            << u"assistant-migration-finished"_s << u"VYN_QT_CAPTURE_MIGRATION"_s
            << QByteArray(R"({"plan": {"planId": "m1", "gameVersion": "1.21.4", "loader": "fabric", "files": []},
                "finished": {"instance": {"id": "migrated", "name": "Migrated", "gameVersion": "1.21.4"}, "warnings": ["w"]}})")
            << QStringList{u"qt-assistant-migration-finished.png"_s};
        QTest::newRow("organizer") << u"organizer-result"_s << u"VYN_QT_CAPTURE_ORGANIZER"_s
                                   << QByteArray(R"({"instances": [{"id": "pack-00", "group": "Tech", "color": "mint"}]})")
                                   << QStringList{u"qt-organizer-result.png"_s};
        QTest::newRow("pack motion") << u"assistant-pack-motion"_s << u"VYN_QT_CAPTURE_PACK_RESULT"_s
                                     << QByteArray(R"({"prompt": "cosy", "result": {"variants": [{"name": "Cosy", "gameVersion": "1.21.1",
                "loader": "fabric", "mods": [{"projectId": "a", "slug": "a", "title": "A"},
                {"projectId": "b", "slug": "b", "title": "B"}]}]}})")
                                     << QStringList{u"qt-assistant-motion-closing.png"_s, u"qt-assistant-motion-reversing.png"_s,
                                                    u"qt-assistant-motion-collapsed.png"_s, u"qt-assistant-pack-motion.png"_s};
    }

    void assistantCaptures()
    {
        QFETCH(QString, page);
        QFETCH(QString, variable);
        QFETCH(QByteArray, fixture);
        QFETCH(QStringList, pictures);
        LauncherRun run;
        LibraryHome::writeLibrary(run.home());
        writeSettings(run.home(), u"en"_s);
        QFile file(run.home() + u"/fixture.json"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixture);
        file.close();
        const QString captures = run.home() + u"/captures"_s;
        QDir().mkpath(captures);
        run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
        run.environment().insert(u"VYN_QT_CAPTURE_AUTO"_s, page);
        run.environment().insert(u"VYN_QT_CAPTURE_DIR"_s, captures);
        run.environment().insert(variable, run.home() + u"/fixture.json"_s);
        run.start({u"--profile"_s, run.home()});
        const bool written = QTest::qWaitFor(
            [&] {
                for (const QString &picture : pictures) {
                    if (!QFileInfo(captures + u'/' + picture).isFile())
                        return false;
                }
                return true;
            },
            TestTime::scaled(60000));
        const QString log = run.log();
        run.process().kill();
        run.finish(5000);
        QVERIFY2(written, qPrintable(log));
        QCOMPARE(LauncherRun::interfaceWarnings(log), QStringList());
        if (page == "assistant-pack-motion"_L1) {
            const qsizetype at = log.indexOf("QT_AI_MOTION "_L1);
            QVERIFY2(at >= 0, qPrintable(log));
            const QString line = log.mid(at + 13).section(u'\n', 0, 0);
            const QJsonObject motion = QJsonDocument::fromJson(line.toUtf8()).object();
            QVERIFY(!motion.value("samples"_L1).toArray().isEmpty());
            QVERIFY(motion.value("settled"_L1).toBool());
        }
    }

    // The capture scene "import" opens the import dialog on the fixture folder,
    // which asks the core: its answer to "detect_instances" ends the run.
    void importCaptureAsksTheCore()
    {
        LauncherRun run;
        LibraryHome::writeLibrary(run.home());
        writeSettings(run.home(), u"en"_s);
        const QString fixture = run.home() + u"/elsewhere/launcher"_s;
        QDir().mkpath(fixture + u"/instances/Found/.minecraft/mods"_s);
        QFile config(fixture + u"/instances/Found/instance.cfg"_s);
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write("[General]\nname=Found\n");
        config.close();
        QFile pack(fixture + u"/instances/Found/mmc-pack.json"_s);
        QVERIFY(pack.open(QIODevice::WriteOnly));
        pack.write(R"({"components": [{"uid": "net.minecraft", "version": "1.20.1"}]})");
        pack.close();
        const QString scenario = run.home() + u"/scenario.json"_s;
        QFile file(scenario);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"commands": [{"command": "minecraft", "action": "detect_instances", "times": 1,
            "events": [{"event": "__window", "payload": {"action": "exit"}, "afterMs": 1500}]}]})");
        file.close();
        run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
        run.environment().insert(u"VYN_LAUNCHER_CORE_SCENARIO"_s, scenario);
        run.environment().insert(u"VYN_QT_CAPTURE_AUTO"_s, u"import"_s);
        run.environment().insert(u"VYN_QT_CAPTURE_IMPORT_PATH"_s, fixture);
        QDir().mkpath(run.home() + u"/captures"_s);
        run.environment().insert(u"VYN_QT_CAPTURE_DIR"_s, run.home() + u"/captures"_s);
        // The scan folder is handed over only to a test run in a profile of its own.
        run.start({u"--profile"_s, run.home()});
        QVERIFY2(waitForWindow(run) != 0, qPrintable(run.log()));
        QVERIFY2(run.finish(), qPrintable(run.log()));
        QCOMPARE(run.exitCode(), 0);
        VERIFY_NO_INTERFACE_WARNINGS(run.log());
    }
    // A friend's message reaches a fresh start; through the X server the
    // friends dialog, its chats and Ana's row open the conversation, which is
    // marked read; a typed message and Return send it, sealed, and her laptop
    // takes it. No body is ever written to the simulated service.
    void chatWithAFriend()
    {
        QVERIFY(sodium_init() >= 0);
        LauncherRun run;
        writeChatHome(run.home());
        run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
        run.environment().insert(u"VYN_LAUNCHER_CORE_SCENARIO"_s, run.home() + u"/scenario.json"_s);
        run.start();
        const quint32 window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        const auto messages = [&] { return chatRecord(run.home()).value("messages"_L1).toArray(); };
        QVERIFY2(QTest::qWaitFor([&] { return messages().size() == 1; }, TestTime::scaled(15000)), qPrintable(run.log()));
        QCOMPARE(messages().at(0).toObject().value("body"_L1).toString(), u"hello from Ana"_s);
        QVERIFY2(run.waitForSettled(), qPrintable(run.log()));
        QTest::qWait(TestTime::scaled(1500));
        int x = 0;
        int y = 0;
        QVERIFY(X11Input::origin(window, &x, &y));
        const QImage shot = X11Windows::grab(window);
        QVERIFY(!shot.isNull());
        // The title bar's friends button, the dialog's chats tab and its first row.
        QVERIFY2(X11Input::click(x + ChatPoints::friendsX(shot.width()), y + ChatPoints::friendsY),
                 "no test input on this display");
        QTest::qWait(TestTime::scaled(1200));
        const ChatPoints::Dialog dialog = ChatPoints::dialog(shot.width(), shot.height());
        QVERIFY(X11Input::click(x + dialog.chatsX, y + dialog.chatsY));
        QTest::qWait(TestTime::scaled(1200));
        QVERIFY(X11Input::click(x + dialog.rowX, y + dialog.rowY));
        QVERIFY2(QTest::qWaitFor([&] { return chatRecord(run.home()).value("lastRead"_L1).toInteger() == 1; },
                                 TestTime::scaled(10000)),
                 qPrintable(run.log()));
        QVERIFY(X11Input::click(x + dialog.composeX, y + dialog.composeY));
        QTest::qWait(TestTime::scaled(300));
        QVERIFY(X11Input::type(u"hi ana\n"_s));
        const auto sent = [&] {
            const QJsonArray list = messages();
            return list.size() == 2 && list.at(1).toObject().value("body"_L1).toString() == u"hi ana"_s
                && list.at(1).toObject().value("delivered"_L1).toBool();
        };
        QVERIFY2(QTest::qWaitFor(sent, TestTime::scaled(10000)), qPrintable(QJsonDocument(messages()).toJson() + run.log()));
        QVERIFY(!serviceHolds(run.home(), "hi ana"));
        QVERIFY(!serviceHolds(run.home(), "hello from Ana"));
        VERIFY_NO_INTERFACE_WARNINGS(run.log());
        QVERIFY(X11Windows::close(window));
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 0);
    }

    // Through the X server a signed-in player opens play together from the
    // library, switches to Join, types the invite a friend's core gave and
    // presses Return; the friend's relay then counts the guest.
    void lanPlayJoinsAFriendsWorld()
    {
        QTcpServer world;
        QVERIFY(world.listen(QHostAddress(QHostAddress::LocalHost), 0));
        QTemporaryDir friendHome;
        QVERIFY(friendHome.isValid());
        LibraryHome::writeJson(
            friendHome.filePath(u"core/web-session.json"_s),
            QJsonDocument(QJsonObject{{"account"_L1, QJsonObject{{"id"_L1, u"vyn-host"_s}, {"name"_L1, u"Host"_s}}}}));
        HostCore host(friendHome.path());
        QString error;
        const QJsonObject hosted = host.call(
            u"lan_session"_s,
            {{"action"_L1, u"host"_s},
             {"args"_L1,
              QJsonObject{{"port"_L1, int(world.serverPort())}, {"invite"_L1, QString()}, {"accountId"_L1, u"vyn-host"_s}}}},
            &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString invite = hosted.value("invite"_L1).toString();
        QVERIFY(!invite.isEmpty());
        const auto guests = [&] {
            QString statusError;
            const QJsonObject status = host.call(u"lan_session"_s, {{"action"_L1, u"status"_s}, {"args"_L1, QJsonObject()}},
                                                 &statusError);
            return status.value("relay"_L1).toObject().value("accounts"_L1).toInt();
        };
        QCOMPARE(guests(), 0);

        LauncherRun run;
        LibraryHome::writeLibrary(run.home());
        // Still pictures: nothing moves on screen but what the input opens.
        const QJsonObject layouts{{"minecraft"_L1, QJsonObject{{"sidebar"_L1, false}, {"quickLaunch"_L1, false}}}};
        LibraryHome::writeJson(run.home() + u"/settings.json"_s,
                               QJsonDocument(QJsonObject{{"intro"_L1, false},
                                                         {"onboardingComplete"_L1, true},
                                                         {"language"_L1, "en"_L1},
                                                         {"workspaceLayouts"_L1, layouts},
                                                         {"motion"_L1, false},
                                                         {"background"_L1, u"off"_s}}));
        LibraryHome::writeJson(
            run.home() + u"/core/web-session.json"_s,
            QJsonDocument(QJsonObject{{"account"_L1, QJsonObject{{"id"_L1, u"vyn-guest"_s}, {"name"_L1, u"Guest"_s}}}}));
        run.environment().insert(u"VYN_LAUNCHER_TEST"_s, u"1"_s);
        run.start();
        const quint32 window = waitForWindow(run);
        QVERIFY2(window != 0, qPrintable(run.log()));
        QVERIFY2(run.waitForSettled(), qPrintable(run.log()));
        int x = 0;
        int y = 0;
        QVERIFY(X11Input::origin(window, &x, &y));
        const QImage library = X11Windows::grab(window);
        QCOMPARE(library.size(), QSize(1280, 840));
        QVERIFY2(X11Input::click(x + LanPoints::playX, y + LanPoints::playY), "no test input on this display");
        // The modal shade over the title bar's logo shows the dialog is up.
        QVERIFY2(regionChangesAndSettles(window, QRect(0, 0, 200, 40), library), "play together did not open");
        // Choosing the tab shows the code field and puts the focus into it.
        const QImage hostTab = X11Windows::grab(window);
        QVERIFY(X11Input::click(x + LanPoints::joinX, y + LanPoints::joinY));
        QVERIFY2(regionChangesAndSettles(window, QRect(280, 320, 720, 300), hostTab), "the Join tab did not open");
        QVERIFY(X11Input::type(invite.toLower() + u'\n'));
        QVERIFY2(QTest::qWaitFor([&] { return guests() == 1; }, TestTime::scaled(15000)), qPrintable(run.log()));
        VERIFY_NO_INTERFACE_WARNINGS(run.log());
        QVERIFY(X11Windows::close(window));
        QVERIFY(run.finish());
        QCOMPARE(run.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(EndToEndTest)
#include "tst_e2e.moc"
