#include "setup.h"

#include "testsetup.h"

#include "audiofeedback.h"
#include "bridge.h"
#include "glyphs.h"
#include "i18nlocale.h"
#include "motionpreferences.h"
#include "uimemory.h"
#include "windowcontroller.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSaveFile>

#include <zlib.h>

bool RoadHome::exists(const QString &relative) const
{
    return QFileInfo::exists(m_path + u'/' + relative);
}

QVariant RoadHome::readJson(const QString &relative) const
{
    QFile file(m_path + u'/' + relative);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).toVariant();
}

bool RoadHome::writeText(const QString &relative, const QString &text) const
{
    QDir().mkpath(QFileInfo(m_path + u'/' + relative).absolutePath());
    QSaveFile file(m_path + u'/' + relative);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit();
}

bool RoadHome::writeZip(const QString &relative, const QVariantMap &texts) const
{
    const auto put16 = [](QByteArray &out, quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
    const auto put32 = [&](QByteArray &out, quint32 v) {
        put16(out, quint16(v & 0xffff));
        put16(out, quint16(v >> 16));
    };
    QByteArray out;
    QByteArray directory;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const QByteArray name = it.key().toUtf8();
        const QByteArray data = it.value().toString().toUtf8();
        const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
        const quint32 offset = quint32(out.size());
        for (QByteArray *header : {&out, &directory}) {
            const bool central = header == &directory;
            put32(*header, central ? 0x02014b50 : 0x04034b50);
            if (central)
                put16(*header, 0x031e);
            put16(*header, 20);
            put16(*header, 0);
            put16(*header, 0);
            put32(*header, 0);
            put32(*header, crc);
            put32(*header, quint32(data.size()));
            put32(*header, quint32(data.size()));
            put16(*header, quint16(name.size()));
            put16(*header, 0);
            if (central) {
                put16(*header, 0);
                put16(*header, 0);
                put16(*header, 0);
                put32(*header, 0100644u << 16);
                put32(*header, offset);
            }
            header->append(name);
        }
        out.append(data);
    }
    const quint32 directoryOffset = quint32(out.size());
    out.append(directory);
    put32(out, 0x06054b50);
    put32(out, 0);
    put16(out, quint16(texts.size()));
    put16(out, quint16(texts.size()));
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    QDir().mkpath(QFileInfo(m_path + u'/' + relative).absolutePath());
    QSaveFile file(m_path + u'/' + relative);
    return file.open(QIODevice::WriteOnly) && file.write(out) >= 0 && file.commit();
}

RoadSetup::RoadSetup() = default;

void RoadSetup::applicationAvailable()
{
    TestSetup::prepareApplication();
}

void RoadSetup::qmlEngineAvailable(QQmlEngine *engine)
{
    const QString assets = TestSetup::assetsDirectory();
    qputenv("VYN_QT_HOME", m_home.path().toUtf8());
    auto *bridge = new Bridge(QStringLiteral(VYN_CORE_PATH), engine);
    auto *controller = new WindowController(bridge, engine);
    auto *locale = new Locale(assets, engine);

    QQmlContext *context = engine->rootContext();
    context->setContextProperty(QStringLiteral("core"), bridge);
    context->setContextProperty(QStringLiteral("host"), controller);
    context->setContextProperty(QStringLiteral("i18n"), locale);
    context->setContextProperty(QStringLiteral("audioFeedback"), new AudioFeedback(assets, engine));
    context->setContextProperty(QStringLiteral("motionPreferences"), new MotionPreferences(engine));
    context->setContextProperty(QStringLiteral("uiMemory"), new UiMemory(engine));
    context->setContextProperty(QStringLiteral("home"), new RoadHome(m_home.path(), engine));
    TestSetup::installStartFlags(context);
    engine->addImageProvider(QStringLiteral("glyph"), new Glyphs(assets));
}
