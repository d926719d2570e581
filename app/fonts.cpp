#include "fonts.h"

#include <QDir>
#include <QFontDatabase>

using namespace Qt::Literals::StringLiterals;

namespace {

struct OnestFace
{
    int weight;
    QString file;
};

QList<OnestFace> onestFaces()
{
    // Heaviest first: Qt picks the first of two equally near faces, so the 650
    // of the headings takes the bold face, as a browser resolves weights above 500.
    return {
        {700, u"Onest-Bold.ttf"_s},
        {600, u"Onest-SemiBold.ttf"_s},
        {500, u"Onest-Medium.ttf"_s},
        {400, u"Onest-Regular.ttf"_s},
    };
}

} // namespace

QList<int> loadApplicationFonts(const QString &assetsDirectory)
{
    const QDir assets(assetsDirectory);
    QList<int> loaded;
    for (const OnestFace &face : onestFaces()) {
        if (QFontDatabase::addApplicationFont(assets.filePath(face.file)) >= 0)
            loaded.prepend(face.weight);
    }
    QFontDatabase::addApplicationFont(assets.filePath(u"Monocraft.ttf"_s));
    // Emoji in names and messages: the colour face (Debian's
    // fonts-noto-color-emoji) before the system's text faces, some of which
    // draw symbols such as a heart or the sun in black and white. Text is
    // itemised by the script around an emoji, so each script the interface
    // is written in gets it; a family the system lacks is passed over.
    for (const QChar::Script script : {QChar::Script_Latin, QChar::Script_Greek, QChar::Script_Cyrillic, QChar::Script_Han,
                                       QChar::Script_Hiragana, QChar::Script_Katakana, QChar::Script_Hangul})
        QFontDatabase::addApplicationFallbackFontFamily(script, u"Noto Color Emoji"_s);
    // The language list's native names in CJK scripts: a few glyphs of our own
    // come before the system's fallbacks, which would map a whole collection.
    const int names = QFontDatabase::addApplicationFont(assets.filePath(u"LanguageNames.otf"_s));
    const QStringList namesFamilies = QFontDatabase::applicationFontFamilies(names);
    if (!namesFamilies.isEmpty()) {
        for (const QChar::Script script : {QChar::Script_Han, QChar::Script_Hangul})
            QFontDatabase::addApplicationFallbackFontFamily(script, namesFamilies.first());
    }
    return loaded;
}
