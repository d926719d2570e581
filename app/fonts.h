#pragma once

#include <QList>
#include <QString>

// Loads Onest in every weight the interface uses, the pixel font and the
// glyphs of the CJK language names from the assets folder; returns the weights
// of Onest that loaded, lightest first.
QList<int> loadApplicationFonts(const QString &assetsDirectory);
