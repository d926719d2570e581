#include "fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

// Every weight the interface asks for draws with a face of its own weight,
// not the regular face or a synthesised bold.
class tst_Fonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        const QList<int> weights = loadApplicationFonts(QStringLiteral(VYN_ASSETS_DIR));
        if (weights.isEmpty())
            QSKIP("no Onest face in the assets: set-up could not fetch the font");
        QCOMPARE(weights, (QList<int>{400, 500, 600, 700}));
    }

    void faceOfEachWeight_data()
    {
        QTest::addColumn<int>("weight");
        QTest::addColumn<QString>("style");
        QTest::newRow("400") << 400 << QStringLiteral("Regular");
        QTest::newRow("500") << 500 << QStringLiteral("Medium");
        QTest::newRow("600") << 600 << QStringLiteral("SemiBold");
        QTest::newRow("650 takes the heavier of two equally near faces") << 650 << QStringLiteral("Bold");
        QTest::newRow("700") << 700 << QStringLiteral("Bold");
    }

    void faceOfEachWeight()
    {
        QFETCH(int, weight);
        QFETCH(QString, style);
        QFont font(QStringLiteral("Onest"));
        font.setPixelSize(16);
        font.setWeight(QFont::Weight(weight));
        const QFontInfo info(font);
        QCOMPARE(info.family(), QStringLiteral("Onest"));
        QCOMPARE(info.styleName(), style);
    }

    // The language list's CJK names draw their wide characters from the
    // shipped glyphs, not from whatever collection the system falls back to.
    void languageNamesDrawFromTheirOwnGlyphs()
    {
        const QString assets = QStringLiteral(VYN_ASSETS_DIR);
        if (!QFile::exists(assets + QStringLiteral("/LanguageNames.otf")))
            QSKIP("no CJK font to take the language names' glyphs from at build time");
        QFile list(assets + QStringLiteral("/languages.json"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        int wideNames = 0;
        for (const QJsonValue &row : QJsonDocument::fromJson(list.readAll()).array()) {
            const QString label = row.toObject().value(QStringLiteral("label")).toString();
            QFont font(QStringLiteral("Onest"));
            font.setPixelSize(17);
            font.setWeight(QFont::Medium);
            QTextLayout layout(label, font);
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            QStringList families;
            for (const QGlyphRun &run : layout.glyphRuns())
                families.append(run.rawFont().familyName());
            const bool wide = std::any_of(label.cbegin(), label.cend(), [](QChar c) { return c.unicode() >= 0x2E80; });
            wideNames += wide ? 1 : 0;
            const QStringList expected{wide ? QStringLiteral("Vyn Language Names") : QStringLiteral("Onest")};
            QVERIFY2(families == expected, qPrintable(label + QStringLiteral(": ") + families.join(u',')));
        }
        QCOMPARE(wideNames, 3);
    }

    void emojiDrawInColour_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("emoji");
        QTest::newRow("after Latin") << QStringLiteral("Survival \U0001F332") << QStringLiteral("\U0001F332");
        QTest::newRow("alone") << QStringLiteral("\U0001F3AE") << QStringLiteral("\U0001F3AE");
        // Symbols that the system's text faces draw in black and white as well.
        QTest::newRow("heart after Cyrillic") << QStringLiteral("Сервер \u2764\uFE0F") << QStringLiteral("\u2764\uFE0F");
        QTest::newRow("sun after Han") << QStringLiteral("\u5BB6 \u2600") << QStringLiteral("\u2600");
        QTest::newRow("ball") << QStringLiteral("Match \u26BD") << QStringLiteral("\u26BD");
    }

    // Emoji in names and messages take the colour emoji face, wherever the
    // system would look first; the text around them keeps its own.
    void emojiDrawInColour()
    {
        QFETCH(QString, text);
        QFETCH(QString, emoji);
        if (!QFontDatabase::hasFamily(QStringLiteral("Noto Color Emoji")))
            QSKIP("no colour emoji font on this system");
        QFont font(QStringLiteral("Onest"));
        font.setPixelSize(16);
        font.setWeight(QFont::Medium);
        QTextLayout layout(text, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        QStringList families;
        for (const QGlyphRun &run : layout.glyphRuns())
            families.append(run.rawFont().familyName());
        QVERIFY2(families.contains(QStringLiteral("Noto Color Emoji")), qPrintable(emoji + u' ' + families.join(u',')));
        const bool latin = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; });
        QVERIFY2(!latin || families.contains(QStringLiteral("Onest")), qPrintable(families.join(u',')));
    }
};

QTEST_MAIN(tst_Fonts)
#include "tst_fonts.moc"
