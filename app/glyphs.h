#pragma once

#include <QQuickImageProvider>

// The "glyph" image provider: the interface's SVG icons, tinted.
class Glyphs : public QQuickImageProvider
{
public:
    Glyphs();
};
