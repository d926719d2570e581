#include "fakes.h"

#include <QFile>
#include <QJSValue>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QQmlContext>
#include <QQmlEngine>
#include <QTest>
#include <QWindow>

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

FakeCore::FakeCore(FakeJournal *journal, const QString &assets, QObject *parent)
    : QObject(parent)
    , m_journal(journal)
    , m_assets(assets)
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
    const int id = ++m_lastId;
    QString entry = QStringLiteral("invoke:") + command;
    if (args.value(QStringLiteral("action")).isString())
        entry += QLatin1Char('/') + args.value(QStringLiteral("action")).toString();
    m_journal->add(entry);
    m_calls.append(QVariantMap{
        {QStringLiteral("id"), id},
        {QStringLiteral("command"), command},
        {QStringLiteral("args"), args.toVariantMap()},
    });
    Q_EMIT callsChanged();
    return id;
}

void FakeCore::reply(int id, const QVariant &value, const QString &error)
{
    Q_EMIT response(id, asJson(value), error);
}

void FakeCore::push(const QString &name, const QVariant &payload)
{
    Q_EMIT event(name, asJson(payload));
}

void FakeCore::reset()
{
    m_ready = false;
    m_calls.clear();
    m_info.clear();
    Q_EMIT callsChanged();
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
    return it == m_messages.constEnd() ? key : it->toString();
}

void FakeLocale::configure(const QString &language, bool lolcat)
{
    m_journal->add(QStringLiteral("i18n.configure:%1:%2").arg(language, lolcat ? QStringLiteral("true") : QStringLiteral("false")));
    m_language = language;
    ++m_revision;
    Q_EMIT messagesChanged();
}

bool FakeLocale::useCatalogue(const QString &language)
{
    QFile file(m_assets + QStringLiteral("/translations/") + language + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject())
        return false;
    m_language = language;
    setMessages(document.object().toVariantMap());
    return true;
}

void FakeLocale::reset()
{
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
}

void FakeMotion::reset()
{
    m_ready = true;
    m_reduced = false;
    Q_EMIT readyChanged();
    Q_EMIT reducedChanged();
}

void FakeMemory::reclaimLater()
{
    m_journal->add(QStringLiteral("memory.reclaimLater"));
}

FakeHostObjects::FakeHostObjects(QObject *parent, FakeJournal *journal, FakeCore *core, FakeHost *host,
                                 FakeLocale *locale, FakeMotion *motion)
    : QObject(parent)
    , m_journal(journal)
    , m_core(core)
    , m_host(host)
    , m_locale(locale)
    , m_motion(motion)
{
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

void FakeHostObjects::reset()
{
    setStartFlag(QStringLiteral("captureDirectory"), QString());
    m_core->reset();
    m_host->reset();
    m_locale->reset();
    m_motion->reset();
    m_journal->clear();
}
