#include "glyphs.h"

Glyphs::Glyphs()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}
