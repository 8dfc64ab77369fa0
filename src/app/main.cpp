#include "pelvo/buildconfig.h"
#include "platform/secretmemory.h"
#include "startup/appstartup.h"

#include <QCommandLineParser>
#include <QGuiApplication>

#include <cstdio>
#include <optional>

namespace {

// Answers --help and --version before anything connects to the display, so both work on a
// terminal without one. Other arguments (the platform's own, such as -platform) are left to Qt.
std::optional<int> answerCommandLine(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral("Pelvo, the desktop client for restaurant staff."));
    // Our own help option: the stock one also offers Qt's options, which only a display-bound
    // application can list.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Displays this help."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    (void)parser.parse(arguments);
    if (parser.isSet(help)) {
        // The help text names the program from the application's arguments.
        QCoreApplication app(argc, argv);
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::fputs(qPrintable(QCoreApplication::applicationName() + QLatin1Char(' ')
                              + QCoreApplication::applicationVersion() + QLatin1Char('\n')),
                   stdout);
        return 0;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    // Before anything is typed or read from the keychain.
    pelvo::disableCoreDumps();
    QCoreApplication::setApplicationName(QStringLiteral("pelvo"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELVO_VERSION));
    if (argc > 1) {
        if (const auto code = answerCommandLine(argc, argv))
            return *code;
    }
    QGuiApplication app(argc, argv);
    pelvo::AppStartup startup(pelvo::AppStartup::defaultOptions());
    if (!startup.start())
        return 1;
    return QGuiApplication::exec();
}
