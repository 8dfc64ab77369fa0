/*
 * Reads a QR code by running the zbarimg program on the image file and taking what it prints as
 * UTF-8 text.
 */
#include "qrdecode.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtGlobal>

namespace testsupport {

QString decodeQr(const QString &path)
{
    const QString zbar = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
    if (zbar.isEmpty()) {
        qWarning("zbarimg is missing: install zbar-tools (scripts/deps)");
        return QStringLiteral("<no reader>");
    }
    QProcess p;
    // The sanitizer run preloads its runtime into the tests; the reader must run without it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LD_PRELOAD", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    p.start(zbar, {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("-Sbinary"), path});
    // After a timeout the destructor of QProcess kills the reader, so it does not outlive this
    // call.
    if (!p.waitForFinished(30000))
        return QStringLiteral("<reader hung>");
    QByteArray out = p.readAllStandardOutput();
    // At most one newline is cut: "abc\n\n" keeps its first one, and output without one stays
    // whole.
    if (out.endsWith('\n'))
        out.chop(1);
    return QString::fromUtf8(out);
}

} // namespace testsupport
