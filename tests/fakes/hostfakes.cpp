#include "hostfakes.h"

#include "design/auditmemory.h"

#include "bridge.h"
#include "iconcompose.h"
#include "imagepalette.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QJSValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QKeyEvent>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStyleHints>
#include <QSvgRenderer>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <QtCore/private/qabstractanimation_p.h>

#include <unistd.h>

namespace {

// What the real bridge hands over: a value that JSON can carry, or an invalid
// variant for an absent one.
QVariant asJson(const QVariant &value)
{
    if (!value.isValid())
        return {};
    QVariant plain = value;
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        plain = value.value<QJSValue>().toVariant(QJSValue::ConvertJSObjects);
    return QJsonValue::fromVariant(plain).toVariant();
}

} // namespace

void FakeJournal::add(const QString &entry)
{
    m_entries.append(entry);
    Q_EMIT changed();
}

void FakeJournal::clear()
{
    m_entries.clear();
    Q_EMIT changed();
}

FakeCore::FakeCore(FakeJournal *journal, const QString &assetsDir, QObject *parent)
    : QObject(parent)
    , m_journal(journal)
    , m_assetsDir(assetsDir)
    , m_assets(QUrl::fromLocalFile(assetsDir + QLatin1Char('/')).toString())
{
}

void FakeCore::setReady(bool ready)
{
    if (m_ready == ready)
        return;
    m_ready = ready;
    Q_EMIT readyChanged();
    if (ready)
        Q_EMIT event(QStringLiteral("__ready"), QVariant());
}

int FakeCore::invoke(const QString &command, const QJsonObject &args)
{
    return invoke(command, args, false);
}

int FakeCore::invoke(const QString &command, const QJsonObject &args, bool keepAnswer)
{
    const int id = ++m_lastId;
    QString entry = QStringLiteral("invoke:") + command;
    if (args.value(QStringLiteral("action")).isString())
        entry += QLatin1Char('/') + args.value(QStringLiteral("action")).toString();
    m_journal->add(entry);
    QVariantMap call{
        {QStringLiteral("id"), id},
        {QStringLiteral("command"), command},
        {QStringLiteral("args"), args.toVariantMap()},
    };
    // Only when set, so that tests comparing whole calls see what they always did.
    if (keepAnswer) {
        call.insert(QStringLiteral("keepAnswer"), true);
        m_kept.insert(id);
    }
    m_calls.append(call);
    Q_EMIT callsChanged();
    Q_EMIT invoked(id, command, args.toVariantMap());
    Q_EMIT requested(id, command, args.value(QStringLiteral("action")).toString());
    return id;
}

void FakeCore::copyText(const QString &text)
{
    if (m_copyFails) {
        if (auto *engine = qobject_cast<QQmlEngine *>(parent()))
            engine->throwError(QStringLiteral("clipboard refused"));
        return;
    }
    m_copied = text;
    ++m_copyCount;
    Q_EMIT testCopiedChanged();
}

QString FakeCore::assetPath(const QString &relative) const
{
    return m_assetsDir + QLatin1Char('/') + relative;
}

void FakeCore::reply(int id, const QVariant &value, const QString &error)
{
    QVariant answer = asJson(value);
    const QMetaType type = answer.metaType();
    if (m_kept.remove(id) && (type == QMetaType::fromType<QVariantMap>() || type == QMetaType::fromType<QVariantList>()))
        answer = KeptAnswer::of(std::move(answer));
    Q_EMIT response(id, answer, error);
}

void FakeCore::screenshot(const QString &path)
{
    m_journal->add(QStringLiteral("screenshot:") + path);
}

void FakeCore::push(const QString &name, const QVariant &payload)
{
    Q_EMIT event(name, asJson(payload));
}

QVariantList FakeCore::iconCatalog() const
{
    if (m_catalogSet)
        return m_testCatalog;
    if (m_shippedCatalog.isEmpty()) {
        QFile file(m_assetsDir + QStringLiteral("/instance-icons/catalog.json"));
        if (file.open(QIODevice::ReadOnly))
            m_shippedCatalog = QJsonDocument::fromJson(file.readAll()).array().toVariantList();
    }
    return m_shippedCatalog;
}

void FakeCore::testSetIconCatalog(const QVariant &catalog)
{
    const QVariant plain = asJson(catalog);
    m_catalogSet = plain.isValid() && !plain.isNull();
    m_testCatalog = m_catalogSet ? plain.toList() : QVariantList();
    Q_EMIT iconCatalogChanged();
}

QVariantMap FakeCore::composeInstanceIcon(const QString &source, const QJsonObject &settings)
{
    m_journal->add(QStringLiteral("core.composeInstanceIcon"));
    return IconCompose::composeInstanceIcon(source, settings);
}

QVariantList FakeCore::imagePalette(const QString &source)
{
    m_journal->add(QStringLiteral("core.imagePalette"));
    return ImagePalette::fromSource(source);
}

int FakeCore::importFiles(const QString &id, const QString &kind, const QString &title)
{
    m_journal->add(QStringLiteral("core.importFiles:") + title);
    if (m_importPaths.isEmpty())
        return 0;
    return invoke(QStringLiteral("minecraft"),
                  QJsonObject{{QStringLiteral("action"), QStringLiteral("import_files")},
                              {QStringLiteral("args"),
                               QJsonObject{{QStringLiteral("id"), id},
                                           {QStringLiteral("kind"), kind},
                                           {QStringLiteral("paths"), QJsonArray::fromStringList(m_importPaths)}}}});
}

// Every chooser journals what it was asked and answers testPickAnswer ("" as a cancelled choice).
QString FakeCore::pickAnswer(const QString &chooser, const QString &asked)
{
    m_journal->add(QStringLiteral("core.") + chooser + u':' + asked);
    return m_pickAnswer;
}

QString FakeCore::pickDirectory(const QString &title)
{
    return pickAnswer(QStringLiteral("pickDirectory"), title);
}

QString FakeCore::pickContentFile(const QString &title)
{
    return pickAnswer(QStringLiteral("pickContentFile"), title);
}

QString FakeCore::pickJava(const QString &title)
{
    return pickAnswer(QStringLiteral("pickJava"), title);
}

QString FakeCore::pickImage(const QString &title)
{
    return pickAnswer(QStringLiteral("pickImage"), title);
}

QString FakeCore::pickColor(const QString &initial)
{
    return pickAnswer(QStringLiteral("pickColor"), initial);
}

QString FakeCore::saveChat(const QString &title)
{
    return pickAnswer(QStringLiteral("saveChat"), title);
}

void FakeCore::reset()
{
    m_ready = false;
    if (m_softwareRenderer) {
        m_softwareRenderer = false;
        Q_EMIT softwareRendererChanged();
    }
    m_pickAnswer.clear();
    m_importPaths.clear();
    if (m_catalogSet) {
        m_catalogSet = false;
        m_testCatalog.clear();
        Q_EMIT iconCatalogChanged();
    }
    m_calls.clear();
    m_kept.clear();
    m_info.clear();
    m_infoCalls = 0;
    m_copied.clear();
    m_copyCount = 0;
    m_copyFails = false;
    Q_EMIT callsChanged();
    Q_EMIT testCopiedChanged();
}

void FakeHost::configure(const QJsonObject &settings)
{
    m_journal->add(QStringLiteral("host.configure"));
    m_configured = settings.toVariantMap();
    ++m_configureCount;
}

bool FakeHost::requestClose()
{
    m_journal->add(QStringLiteral("host.requestClose"));
    return m_closeAnswer;
}

bool FakeHost::startMove(double x, double y)
{
    m_journal->add(QStringLiteral("host.startMove:%1,%2").arg(x).arg(y));
    return false;
}

void FakeHost::reset()
{
    m_startHidden = false;
    if (m_systemFrame) {
        m_systemFrame = false;
        Q_EMIT systemFrameChanged();
    }
    m_closeAnswer = true;
    m_configured.clear();
    m_configureCount = 0;
    if (!m_trayAvailable) {
        m_trayAvailable = true;
        Q_EMIT trayAvailableChanged();
    }
}

void FakeLocale::setMessages(const QVariantMap &messages)
{
    m_messages = messages;
    ++m_revision;
    Q_EMIT messagesChanged();
}

QString FakeLocale::text(const QString &key) const
{
    const auto it = m_messages.constFind(key);
    if (it == m_messages.constEnd())
        return key;
    if (it->typeId() == QMetaType::QVariantMap)
        return it->toMap().value(QStringLiteral("other")).toString();
    return it->toString();
}

void FakeLocale::configure(const QString &language, bool lolcat)
{
    m_journal->add(QStringLiteral("i18n.configure:%1:%2").arg(language, lolcat ? QStringLiteral("true") : QStringLiteral("false")));
    m_language = language;
    ++m_revision;
    Q_EMIT messagesChanged();
}

QVariantMap FakeLocale::load(const QString &language) const
{
    QFile file(m_assetsDir + QStringLiteral("/translations/") + language + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    return document.isObject() ? document.object().toVariantMap() : QVariantMap();
}

bool FakeLocale::useCatalogue(const QString &language)
{
    const QVariantMap own = load(language);
    if (own.isEmpty())
        return false;
    QVariantMap merged = language == QLatin1String("en") ? own : load(QStringLiteral("en"));
    for (auto it = own.constBegin(); it != own.constEnd(); ++it) {
        if (!it.value().toString().isEmpty() || it.value().typeId() == QMetaType::QVariantMap)
            merged.insert(it.key(), it.value());
    }
    m_language = language;
    setMessages(merged);
    return true;
}

QVariantList FakeLocale::shippedLanguages() const
{
    QFile file(m_assetsDir + QStringLiteral("/languages.json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).array().toVariantList();
}

void FakeLocale::testSetLanguages(const QVariantList &languages)
{
    m_languages = languages;
    Q_EMIT languagesChanged();
}

void FakeLocale::reset()
{
    m_languages = shippedLanguages();
    Q_EMIT languagesChanged();
    m_messages.clear();
    m_language = QStringLiteral("en");
    m_preferred = QStringLiteral("uk");
    ++m_revision;
    Q_EMIT messagesChanged();
}

void FakeAudio::configure(const QVariantMap &)
{
    m_journal->add(QStringLiteral("audio.configure"));
}

void FakeAudio::play(const QString &cue)
{
    m_journal->add(QStringLiteral("audio.play:") + cue);
    m_played.append(cue);
    Q_EMIT testPlayedChanged();
}

void FakeAudio::testClear()
{
    m_played.clear();
    Q_EMIT testPlayedChanged();
}

void FakeMotion::testSetReduced(bool reduced)
{
    if (reduced == m_reduced)
        return;
    m_reduced = reduced;
    Q_EMIT reducedChanged();
}

void FakeMotion::reset()
{
    m_ready = true;
    m_reduced = false;
    m_transparency = true;
    Q_EMIT readyChanged();
    Q_EMIT transparencyChanged();
    Q_EMIT reducedChanged();
}

void FakeMemory::reclaimLater()
{
    m_journal->add(QStringLiteral("memory.reclaimLater"));
    ++m_requests;
    Q_EMIT reclaimRequested();
}

QString TestHost::screenshotDirectory() const
{
    return QStringLiteral(VYN_SCREENSHOT_DIR);
}

bool TestHost::requestColorScheme(int scheme)
{
    const auto wanted = static_cast<Qt::ColorScheme>(scheme);
    QGuiApplication::styleHints()->setColorScheme(wanted);
    return QGuiApplication::styleHints()->colorScheme() == wanted;
}

bool TestHost::supportsImageFormat(const QString &format) const
{
    return QImageReader::supportedImageFormats().contains(format.toLatin1());
}

double TestHost::residentMemory() const
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) : 0;
}

QString TestHost::temporaryPath(const QString &name) const
{
    const QString folder = QDir::tempPath() + QStringLiteral("/vyn-tests-%1").arg(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

bool TestHost::writeImage(const QString &path, int width, int height, qint64 fileBytes) const
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(width / 4, height / 4, qMax(1, width / 2), qMax(1, height / 2)), QColor(0x3b, 0xbf, 0x82));
    painter.fillRect(QRect(width / 4, height / 4, qMax(1, width / 4), qMax(1, height / 4)), QColor(0xe6, 0x76, 0x45));
    painter.end();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "PNG"))
        return false;
    if (fileBytes > file.size())
        file.write(QByteArray(fileBytes - file.size(), '\0'));
    return file.size() >= fileBytes;
}

bool TestHost::writeText(const QString &path, const QString &text) const
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

bool TestHost::removeFile(const QString &path) const
{
    return QFile::remove(path);
}

void TestHost::holdAnimations(bool hold)
{
    // Slow mode with no speed at all: each tick advances the animations by nothing.
    QUnifiedTimer *timer = QUnifiedTimer::instance();
    timer->setSlowdownFactor(0);
    timer->setSlowModeEnabled(hold);
}

bool TestHost::ensureDirectory(const QString &path) const
{
    return QDir().mkpath(path);
}

namespace {
const char *const recordedSchemes[] = {"http", "https", "mailto", "file", "javascript", "ftp", "data", "vyn"};
}

FakeHostObjects::FakeHostObjects(QObject *parent)
    : QObject(parent)
{
    for (const char *scheme : recordedSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "recordUrl");
}

FakeHostObjects::~FakeHostObjects()
{
    for (const char *scheme : recordedSchemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

// One handler for every scheme: the list for tests that read it, and the journal
// ("openUrl:" + address) for those that follow the order of what happened.
void FakeHostObjects::recordUrl(const QUrl &url)
{
    m_openedUrls.append(url.toString());
    if (journal)
        journal->add(QStringLiteral("openUrl:") + url.toString());
    emit openedUrlsChanged();
}

void FakeHostObjects::setStartFlag(const QString &name, const QVariant &value)
{
    if (auto *engine = qobject_cast<QQmlEngine *>(parent()))
        engine->rootContext()->setContextProperty(name, value);
}

void FakeHostObjects::keyClick(QObject *window, int key, int modifiers)
{
    if (auto *target = qobject_cast<QWindow *>(window))
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
}

void FakeHostObjects::keyPress(QObject *window, int key, int modifiers, bool autoRepeat)
{
    auto *target = qobject_cast<QWindow *>(window);
    if (!target)
        return;
    const QString text = key == Qt::Key_Return ? QStringLiteral("\r") : QString();
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text, autoRepeat);
    QCoreApplication::sendEvent(target, &press);
}

void FakeHostObjects::inputMethod(QObject *target, const QString &preedit, const QString &commit)
{
    if (!target)
        return;
    QInputMethodEvent event(preedit, {});
    if (!commit.isEmpty())
        event.setCommitString(commit);
    QCoreApplication::sendEvent(target, &event);
}

QVariantMap FakeHostObjects::census(QObject *root) const
{
    QElapsedTimer clock;
    clock.start();
    const QJsonObject report = objectCensus(root, qobject_cast<QQuickWindow *>(root), 0);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return {{QStringLiteral("ms"), ms},
            {QStringLiteral("objects"), report.value(QLatin1String("objects")).toInteger()},
            {QStringLiteral("surfaces"), report.value(QLatin1String("surfaces")).toArray().size()}};
}

void FakeHostObjects::reset()
{
    setStartFlag(QStringLiteral("captureDirectory"), QString());
    setStartFlag(QStringLiteral("captureAutomatic"), QString());
    setStartFlag(QStringLiteral("captureReviewResult"), QVariantMap());
    setStartFlag(QStringLiteral("deferredShell"), QVariant());
    m_openedUrls.clear();
    emit openedUrlsChanged();
    setStartFlag(QStringLiteral("captureLanResult"), QVariantMap());
    // Outside a capture run of the friends pages the fixture is not defined at all.
    setStartFlag(QStringLiteral("captureSocialResult"), QVariant());
    setStartFlag(QStringLiteral("captureWorkshopResult"), QVariantMap());
    for (const char *name :
         {"captureLogResult", "capturePackResult", "captureMigrationResult", "captureServerResult", "captureOrganizerResult"})
        setStartFlag(QLatin1String(name), QVariantMap());
    core->reset();
    host->reset();
    locale->reset();
    audio->testClear();
    motion->reset();
    journal->clear();
}

FakeGlyphs::FakeGlyphs(const QString &assetsDir)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_assetsDir(assetsDir)
{
}

QImage FakeGlyphs::requestImage(const QString &id, QSize *size, const QSize &)
{
    static const QRegularExpression namePattern(QStringLiteral("^[a-z0-9-]+$"));
    static const QRegularExpression colourPattern(QStringLiteral("^[a-fA-F0-9]{6}$"));
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size)
        *size = image.size();
    const QStringList parts = id.split(QLatin1Char('/'));
    const QString name = parts.value(0);
    const QString colour = parts.value(1);
    if (!namePattern.match(name).hasMatch() || !colourPattern.match(colour).hasMatch())
        return image;
    QPainter painter(&image);
    QFile file(m_assetsDir + QStringLiteral("/icons/") + name + QStringLiteral(".svg"));
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray svg = file.readAll();
        svg.replace("#b7c1d0", "#" + colour.toLatin1());
        QSvgRenderer renderer(svg);
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF(0, 0, 24, 24));
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(QLatin1Char('#') + colour));
        painter.drawRoundedRect(QRectF(7, 7, 10, 10), 2, 2);
    }
    return image;
}
