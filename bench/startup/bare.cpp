#include "firstframe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

// The baseline: a QML engine showing an empty Qt Quick window of the same size.
int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { width: 1280; height: 820; visible: true; title: \"bare\" }");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    reportFirstFrame(window);
    return QGuiApplication::exec();
}
