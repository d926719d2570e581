#include "logfile.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class LogFileTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private Q_SLOTS:
    void cleanup()
    {
        qInstallMessageHandler(nullptr);
        qunsetenv("VYN_QT_LOG");
    }

    void lineFormat_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body");
        QTest::newRow("debug") << int(QtDebugMsg) << "hello" << "0 hello\n";
        QTest::newRow("warning") << int(QtWarningMsg) << "w" << "1 w\n";
        QTest::newRow("critical") << int(QtCriticalMsg) << "c" << "2 c\n";
        QTest::newRow("info") << int(QtInfoMsg) << "i" << "4 i\n";
        QTest::newRow("multi-line unchanged") << int(QtInfoMsg) << "a\nb\r\nc" << "4 a\nb\r\nc\n";
        QTest::newRow("utf-8") << int(QtInfoMsg) << QString::fromUtf8("Привіт") << QString::fromUtf8("4 Привіт\n");
    }

    void lineFormat()
    {
        QFETCH(int, type);
        QFETCH(QString, text);
        QFETCH(QString, body);
        const QString line = QString::fromUtf8(formatLogLine(QtMsgType(type), text));
        static const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ "));
        QVERIFY2(stamp.match(line).hasMatch(), qPrintable(line));
        QCOMPARE(line.mid(21), body);
    }

    void appendsThroughHandler()
    {
        const QString path = m_dir.filePath(QStringLiteral("append.log"));
        qputenv("VYN_QT_LOG", path.toUtf8());
        qInstallMessageHandler(fileMessageHandler);
        qInfo("first");
        qWarning("second");
        qInstallMessageHandler(nullptr);
        const QStringList lines = readAll(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), qsizetype(2));
        QVERIFY(lines[0].endsWith(QLatin1String(" 4 first")));
        QVERIFY(lines[1].endsWith(QLatin1String(" 1 second")));
    }

    void followsVariableAndSurvivesBadPaths()
    {
        const QString first = m_dir.filePath(QStringLiteral("one.log"));
        const QString second = m_dir.filePath(QStringLiteral("two.log"));
        qInstallMessageHandler(fileMessageHandler);
        qputenv("VYN_QT_LOG", first.toUtf8());
        qInfo("to one");
        qputenv("VYN_QT_LOG", m_dir.filePath(QStringLiteral("missing/dir/x.log")).toUtf8());
        qInfo("lost");
        qputenv("VYN_QT_LOG", QByteArray());
        qInfo("lost too");
        qputenv("VYN_QT_LOG", second.toUtf8());
        qInfo("to two");
        qInstallMessageHandler(nullptr);
        QVERIFY(readAll(first).endsWith(QLatin1String(" 4 to one\n")));
        QVERIFY(readAll(second).endsWith(QLatin1String(" 4 to two\n")));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("missing"))));
    }

    void threadsNeverInterleave()
    {
        const QString path = m_dir.filePath(QStringLiteral("threads.log"));
        qputenv("VYN_QT_LOG", path.toUtf8());
        qInstallMessageHandler(fileMessageHandler);
        const QString longText(2000, QLatin1Char('x'));
        auto worker = [&](char tag) {
            return QThread::create([&, tag] {
                for (int i = 0; i < 200; ++i)
                    qInfo("%c%s", tag, qPrintable(longText));
            });
        };
        QThread *a = worker('a');
        QThread *b = worker('b');
        a->start();
        b->start();
        a->wait();
        b->wait();
        delete a;
        delete b;
        qInstallMessageHandler(nullptr);
        const QStringList lines = readAll(path).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), qsizetype(400));
        for (const QString &line : lines) {
            const QString text = line.mid(23);
            QCOMPARE(text.size(), qsizetype(2001));
            QVERIFY(text.mid(1) == longText);
        }
    }
};

QTEST_GUILESS_MAIN(LogFileTest)
#include "tst_logfile.moc"
