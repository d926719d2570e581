#pragma once

#include <QImage>
#include <QString>
#include <QVariantList>

namespace ImagePalette {

// Up to six representative colours of a picture as "#rrggbb", best first:
// vivid colours before dull ones, weighted by coverage, kept visibly apart.
QVariantList fromImage(const QImage &image);
// The same for an icon source (a PNG data address or a local file path).
QVariantList fromSource(const QString &source);

} // namespace ImagePalette
