#pragma once

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

// Small generated pictures for the icon tests.
namespace Sprites {

inline QImage filled(int w, int h, const QColor &color, QImage::Format format = QImage::Format_ARGB32)
{
    QImage image(w, h, format);
    image.fill(color);
    return image;
}

inline QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline QString dataUrl(const QByteArray &bytes)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

inline QString dataUrl(const QImage &image)
{
    return dataUrl(png(image));
}

// A 16 x 16 sprite: an opaque square of colour inside a transparent margin.
inline QImage sprite(const QColor &color = QColor(90, 160, 70), int margin = 2)
{
    QImage image = filled(16, 16, Qt::transparent);
    QPainter p(&image);
    p.fillRect(margin, margin, 16 - 2 * margin, 16 - 2 * margin, color);
    return image;
}

inline double luminance(QRgb px)
{
    return 0.2126 * qRed(px) + 0.7152 * qGreen(px) + 0.0722 * qBlue(px);
}

// Mean luminance of the unpremultiplied pixels with alpha above 128 in the columns [x0, x1).
inline double meanLuminance(const QImage &image, int x0, int x1)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    int count = 0;
    for (int y = 0; y < src.height(); ++y) {
        for (int x = x0; x < x1; ++x) {
            const QRgb px = src.pixel(x, y);
            if (qAlpha(px) > 128) {
                sum += luminance(px);
                ++count;
            }
        }
    }
    return count ? sum / count : -1;
}

inline bool fullyTransparent(const QImage &image)
{
    const QImage src = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y)
        for (int x = 0; x < src.width(); ++x)
            if (qAlpha(src.pixel(x, y)) != 0)
                return false;
    return true;
}

} // namespace Sprites
