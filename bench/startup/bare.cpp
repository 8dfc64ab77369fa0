#include "firstframe.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

// The baseline: a QML engine showing a plain Qt Quick window of the same size with one text field
// (the controls in the same plain style the app uses), as soon as its first frame is on screen.
int main(int argc, char *argv[])
{
    const double entered = msSinceProcessStart();
    QGuiApplication app(argc, argv);
    // TIMELINE=1 also prints when each step was reached, as the app's bench does.
    const bool timeline = qEnvironmentVariableIsSet("TIMELINE");
    auto mark = [timeline](const char *what, double ms = msSinceProcessStart()) {
        if (timeline)
            QTextStream(stderr) << "at " << QString::number(ms, 'f', 1) << " ms: " << what << Qt::endl;
    };
    mark("main", entered);
    mark("application made");
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nimport QtQuick.Controls\n"
                    "Window { width: 1280; height: 820; visible: true; title: \"bare\"\n"
                    "  TextField { anchors.centerIn: parent; width: 320; placeholderText: \"E-mail\"; focus: true }\n"
                    "}");
    mark("window made");
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    reportFirstFrame(window);
    return QGuiApplication::exec();
}
