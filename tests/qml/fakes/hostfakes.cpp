#include "hostfakes.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRegularExpression>
#include <QStyleHints>
#include <QSvgRenderer>
#include <QUrl>

FakeLocale::FakeLocale(const QString &assetsDir, QObject *parent)
    : QObject(parent)
    , m_assetsDir(assetsDir)
{
    configure(QStringLiteral("en"));
}

QVariantMap FakeLocale::load(const QString &language) const
{
    QFile file(m_assetsDir + QStringLiteral("/translations/") + language + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().toVariantMap();
}

QString FakeLocale::text(const QString &key) const
{
    const auto it = m_messages.constFind(key);
    return it == m_messages.constEnd() ? key : it->toString();
}

void FakeLocale::configure(const QString &language, bool)
{
    QVariantMap merged = load(QStringLiteral("en"));
    if (language != QLatin1String("en")) {
        const QVariantMap own = load(language);
        for (auto it = merged.begin(); it != merged.end(); ++it) {
            const QString value = own.value(it.key()).toString();
            if (!value.isEmpty())
                it.value() = value;
        }
    }
    m_language = language;
    m_messages = merged;
    ++m_revision;
    Q_EMIT messagesChanged();
}

void FakeLocale::testSetMessages(const QVariantMap &messages)
{
    m_messages = messages;
    ++m_revision;
    Q_EMIT messagesChanged();
}

FakeBridge::FakeBridge(const QString &assetsDir, QObject *parent)
    : QObject(parent)
    , m_assetsDir(assetsDir)
    , m_assets(QUrl::fromLocalFile(assetsDir + QLatin1Char('/')).toString())
{
}

void FakeBridge::copyText(const QString &text)
{
    m_copied = text;
    ++m_copyCount;
    Q_EMIT testCopiedChanged();
}

QString FakeBridge::assetPath(const QString &relative) const
{
    return m_assetsDir + QLatin1Char('/') + relative;
}

void FakeMotionPreferences::testSetReduced(bool reduced)
{
    if (reduced == m_reduced)
        return;
    m_reduced = reduced;
    Q_EMIT reducedChanged();
}

void FakeAudioFeedback::play(const QString &cue)
{
    m_played.append(cue);
    Q_EMIT testPlayedChanged();
}

void FakeAudioFeedback::testClear()
{
    m_played.clear();
    Q_EMIT testPlayedChanged();
}

void FakeUiMemory::reclaimLater()
{
    ++m_requests;
    Q_EMIT reclaimRequested();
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

TestHost::TestHost(QObject *parent)
    : QObject(parent)
{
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

bool TestHost::ensureDirectory(const QString &path) const
{
    return QDir().mkpath(path);
}
