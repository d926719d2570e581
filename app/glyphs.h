#pragma once

#include <QQuickImageProvider>

// The "glyph" image provider: the interface's SVG icons, tinted. An id is an
// icon name and a six-digit hex colour, as in "play/ffffff"; the colour
// replaces the icons' drawing colour #b7c1d0.
class Glyphs : public QQuickImageProvider
{
public:
    Glyphs();
    // Icons are read from <assetsDirectory>/icons.
    explicit Glyphs(const QString &assetsDirectory);
    ~Glyphs() override;

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    const QString m_iconDirectory;
};
