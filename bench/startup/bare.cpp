#include "firstframe.h"

#include <QGuiApplication>
#include <QQuickView>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickWindow window;
    window.resize(1280, 820);
    window.setTitle(QStringLiteral("bare"));
    reportFirstFrame(&window);
    window.show();
    return QGuiApplication::exec();
}
