// Built without the shader resources: the pipeline cannot be made and the item draws nothing.
#include "skintestutil.h"

#include <QMutex>
#include <QSGRendererInterface>

namespace {

QMutex logMutex;
QStringList warnings;
QtMessageHandler previousHandler = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg) {
        QMutexLocker lock(&logMutex);
        warnings << message;
    }
    previousHandler(type, context, message);
}

} // namespace

class SkinPipelineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingShadersAreReported()
    {
        previousHandler = qInstallMessageHandler(recordMessage);
        const QImage frame = renderSkinModel(pngDataUrl(solidSkin(64)));
        qInstallMessageHandler(previousHandler);
        QVERIFY(!frame.isNull());
        {
            QMutexLocker lock(&logMutex);
            QVERIFY2(warnings.contains(QStringLiteral("Skin render pipeline failed")), qPrintable(warnings.join(u'\n')));
        }
        QImage white(frame.size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(frame, white);
    }
};

QTEST_MAIN(SkinPipelineTest)
#include "tst_skinpipeline.moc"
