#include "safemarkdown.h"

#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

// Counts every resource the document asks for, whatever provider is set.
class CountingDocument : public QTextDocument
{
public:
    int loads = 0;

protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        ++loads;
        return QTextDocument::loadResource(type, name);
    }
};

class SafeMarkdownTest : public QObject
{
    Q_OBJECT

    struct Found
    {
        int images = 0;
        QStringList links;
    };

    static Found scan(const QTextDocument &document)
    {
        Found found;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (format.isImageFormat())
                    ++found.images;
                if (format.isAnchor())
                    found.links << format.anchorHref();
            }
        }
        return found;
    }

    static void render(CountingDocument &document, const QString &markdown)
    {
        SafeMarkdown::render(&document, markdown);
        document.setTextWidth(400);
        document.documentLayout()->documentSize();
    }

private Q_SLOTS:
    void rawHtmlStaysText()
    {
        CountingDocument document;
        render(document,
               QStringLiteral("Before <b>bold</b> <img src=\"https://example.org/a.png\"> after\n\n"
                              "<div><img src=\"file:///etc/x.png\"></div>"));
        const Found found = scan(document);
        QCOMPARE(found.images, 0);
        QVERIFY(found.links.isEmpty());
        QVERIFY(document.toPlainText().contains(QStringLiteral("<b>bold</b>")));
        QVERIFY(!document.toHtml().contains(QStringLiteral("<img")));
        QCOMPARE(document.loads, 0);
    }

    void picturesBecomeTheirAlternativeText()
    {
        CountingDocument document;
        render(document, QStringLiteral("![local map](file:///tmp/map.png) and ![remote](https://example.org/p.png)"));
        const Found found = scan(document);
        QCOMPARE(found.images, 0);
        QCOMPARE(document.loads, 0);
        QCOMPARE(document.toPlainText(), QStringLiteral("local map and remote"));
    }

    void onlyHttpsLinksStayLinks()
    {
        CountingDocument document;
        render(document,
               QStringLiteral("# Notes\n\n- [safe](https://example.org/notes)\n- [plain](http://example.org)\n"
                              "- [mail](mailto:a@example.org)\n- [here](#a)\n- [rel](notes.html)\n"
                              "- [js](javascript:alert(1))\n- [file](file:///etc/passwd)"));
        QCOMPARE(scan(document).links, QStringList{QStringLiteral("https://example.org/notes")});
        QVERIFY(document.toPlainText().contains(QStringLiteral("plain")));
        QCOMPARE(document.loads, 0);
    }

    void safeLinks_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("safe");
        QTest::newRow("https") << "https://example.org/a" << true;
        QTest::newRow("upper case scheme") << "HTTPS://example.org/a" << true;
        QTest::newRow("no host") << "https:///a" << false;
        QTest::newRow("http") << "http://example.org" << false;
        QTest::newRow("relative") << "a/b.html" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
    }

    void safeLinks()
    {
        QFETCH(QString, target);
        QFETCH(bool, safe);
        QCOMPARE(SafeMarkdown::isSafeLink(target), safe);
    }
};

QTEST_MAIN(SafeMarkdownTest)
#include "tst_safemarkdown.moc"
