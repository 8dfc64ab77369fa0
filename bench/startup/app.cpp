#include "firstframe.h"
#include "startup/appstartup.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    pelvo::AppStartup startup(pelvo::AppStartup::defaultOptions());
    if (!startup.start())
        return 1;
    reportFirstFrame(startup.window());
    return QGuiApplication::exec();
}
