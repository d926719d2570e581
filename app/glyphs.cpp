#include "glyphs.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

namespace {

constexpr int kSide = 24;

// Compiled once; afterwards only matched, from any loader thread.
QRegularExpression compiled(const QString &pattern)
{
    QRegularExpression re(pattern);
    re.optimize();
    return re;
}

bool isIconName(const QString &name)
{
    static const QRegularExpression pattern = compiled(QStringLiteral("^[a-z0-9-]+$"));
    return pattern.match(name).hasMatch();
}

bool isColour(const QString &colour)
{
    static const QRegularExpression pattern = compiled(QStringLiteral("^[a-fA-F0-9]{6}$"));
    return pattern.match(colour).hasMatch();
}

} // namespace

Glyphs::Glyphs()
    : Glyphs(QCoreApplication::applicationDirPath() + QStringLiteral("/assets"))
{
}

Glyphs::Glyphs(const QString &assetsDirectory)
    : QQuickImageProvider(QQuickImageProvider::Image)
    , m_iconDirectory(assetsDirectory + QStringLiteral("/icons/"))
{
}

Glyphs::~Glyphs() = default;

QImage Glyphs::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    Q_UNUSED(requestedSize)
    const QStringList parts = id.split(QLatin1Char('/'));
    const QString name = parts.value(0);
    const QString colour = parts.value(1);

    QImage image(kSide, kSide, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size)
        *size = image.size();
    if (!isIconName(name) || !isColour(colour))
        return image;

    QFile file(m_iconDirectory + name + QStringLiteral(".svg"));
    if (!file.open(QIODevice::ReadOnly))
        return image;
    QByteArray svg = file.readAll();
    svg.replace("#b7c1d0", "#" + colour.toLatin1());

    QSvgRenderer renderer(svg);
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The play triangle's weight sits left of its box; the shift centres it optically.
    if (name == QLatin1String("play"))
        painter.translate(3, 0);
    renderer.render(&painter, QRectF(0, 0, kSide, kSide));
    return image;
}
