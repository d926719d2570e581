#pragma once

#include <QString>
#include <QStringList>

// The faces of Onest the interface draws with, one static file per weight.
struct OnestFace
{
    int weight;
    QString file;
};
QList<OnestFace> onestFaces();

// Loads Onest in every weight the interface uses and the pixel font from the
// assets folder; returns the weights of Onest that loaded, lightest first.
QList<int> loadApplicationFonts(const QString &assetsDirectory);
