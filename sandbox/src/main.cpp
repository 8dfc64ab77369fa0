/*
 * Starts the sandbox server from the command line and runs it until the application quits. The
 * order matters: the platform setting comes before the application object, and the seed is read
 * before the server that is built from it. It exits with 2 when the seed cannot be read, with 1
 * when the port cannot be opened, and otherwise with the code of the event loop.
 */
#include "sandboxserver.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QTextStream>

#include <csignal>

int main(int argc, char *argv[])
{
    // PDF exports lay out text, which needs a GUI application; it never opens a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is built, so the variable has to be set by
    // now.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pelvo-sandbox"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local stand-in for the Pelvo API, with demo data."));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0 picks a free one)."),
                                  QStringLiteral("port"), QString::number(sandbox::SandboxServer::kDefaultPort));
    QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Seed file (default: the built-in demo data)."),
                                  QStringLiteral("file"));
    QCommandLineOption quietOption(QStringLiteral("quiet"), QStringLiteral("Do not log requests."));
    parser.addOptions({portOption, dataOption, quietOption});
    parser.process(app);

    QJsonObject seed;
    if (parser.isSet(dataOption)) {
        seed = sandbox::SandboxState::readSeed(parser.value(dataOption));
        // An empty object counts as a failed read. Without the option, the empty seed goes on to
        // the server.
        if (seed.isEmpty()) {
            QTextStream(stderr) << "cannot read seed file " << parser.value(dataOption) << Qt::endl;
            return 2;
        }
    }

    sandbox::SandboxServer server(seed);
    server.setVerbose(!parser.isSet(quietOption));
    if (!server.start(quint16(parser.value(portOption).toUInt()))) {
        QTextStream(stderr) << "cannot listen on 127.0.0.1:" << parser.value(portOption) << Qt::endl;
        return 1;
    }
    QTextStream(stdout) << "listening on " << server.baseUrl().toString() << Qt::endl;

    // The hook runs while the server still exists: it is a local of main and outlives exec().
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &server,
                     [&server] { server.hub().closeAll(1001, QStringLiteral("shutting down")); });
    // A polite stop closes the sockets with 1001 so that clients reconnect later.
    for (int sig : {SIGINT, SIGTERM})
        std::signal(sig, [](int) { QCoreApplication::quit(); });
    return QCoreApplication::exec();
}
