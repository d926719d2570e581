// The anchor of "tools/bench idle": a Qt Quick window of the launcher's size
// holding only the backdrop's pixel field, animating at its own rate, on the
// launcher's dark base. It reports its frames as the launcher does.

#include "nativetypes.h"
#include "startreport.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    registerNativeTypes();
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport Vyn.Native\n"
                    "Window { id: w; width: 1280; height: 840; visible: true; color: \"#000000\"\n"
                    "  PixelField { anchors.fill: parent; anchors.topMargin: 40; opacity: 0.45;"
                    " active: w.visible && w.active } }\n");
    if (engine.rootObjects().isEmpty())
        return 1;
    StartReport::attach(qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()), [] { return true; });
    return app.exec();
}
