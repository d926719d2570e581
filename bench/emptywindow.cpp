// The anchor of "tools/bench start": a Qt Quick window of the launcher's size
// with nothing in it, built with the same Qt and build type. It reports its
// first frame as the launcher does; having nothing to wait for, that frame is
// also its settled one.

#include "startreport.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 1280; height: 840; visible: true }\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    StartReport::attach(qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()), [] { return true; });
    return app.exec();
}
