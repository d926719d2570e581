#include "logfile.h"

#include <QApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VynLauncherPlugin)

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet("VYN_QT_LOG"))
        qInstallMessageHandler(fileMessageHandler);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VYN Launcher"));
    QApplication::setOrganizationName(QStringLiteral("VYN"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/brand/assets/app-icon.ico")));
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QQmlApplicationEngine engine;
    engine.rootContext()->setContextProperty(QStringLiteral("checkingUi"), false);
    engine.loadFromModule("VynLauncher", "Main");
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
