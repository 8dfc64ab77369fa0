#include "platform/filesaver.h"

#include "container/appcontainer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>

namespace pelvo {

std::optional<QString> desktopSaveFolder()
{
    const QString home = QDir::homePath();
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = home + QStringLiteral("/.config");
    QFile file(config + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QHash<QString, QString> dirs;
    static const QRegularExpression line(QStringLiteral("^\\s*XDG_([A-Z]+)_DIR\\s*=\\s*\"(.*)\"\\s*$"));
    QTextStream in(&file);
    while (!in.atEnd()) {
        const auto m = line.match(in.readLine());
        if (!m.hasMatch())
            continue;
        QString path = m.captured(2);
        path.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        if (path.startsWith(QStringLiteral("$HOME")))
            path = home + path.mid(5);
        else if (!QDir::isAbsolutePath(path))
            continue;
        dirs.insert(m.captured(1), QDir::cleanPath(path));
    }
    for (const char *key : {"DOWNLOAD", "DOCUMENTS"}) {
        const QString path = dirs.value(QLatin1String(key));
        if (!path.isEmpty() && path != QDir::cleanPath(home))
            return path;
    }
    return std::nullopt;
}

QString freeFilePath(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    QString candidate = dir.filePath(fileName);
    if (!QFileInfo::exists(candidate))
        return candidate;
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString stem = dot > 0 ? fileName.left(dot) : fileName;
    const QString ext = dot > 0 ? fileName.mid(dot) : QString();
    for (int n = 2;; ++n) {
        candidate = dir.filePath(QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(ext));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

std::optional<QString> saveToDesktopFolder(const QString &fileName, const QByteArray &bytes, const QRectF &)
{
    const auto folder = desktopSaveFolder();
    if (!folder || !QDir().mkpath(*folder))
        return std::nullopt;
    const QString path = freeFilePath(*folder, fileName);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return std::nullopt;
    return path;
}

FileSaver::FileSaver(AppContainer *container)
    : QObject(container)
    , m_sink(&saveToDesktopFolder)
{
}

FileSaver *FileSaver::of(AppContainer *container)
{
    return container->ensureService<FileSaver>();
}

std::optional<QString> FileSaver::save(const QString &fileName, const QByteArray &bytes, const QRectF &origin) const
{
    return m_sink ? m_sink(fileName, bytes, origin) : std::nullopt;
}

} // namespace pelvo
