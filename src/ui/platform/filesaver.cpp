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

namespace {

constexpr qsizetype kMaxNameBytes = 255;

// `name` with `suffix` before its extension, the stem cut on a character boundary until the whole
// fits the file system's limit; empty when no stem is left.
QString withinNameLimit(const QString &name, const QString &suffix = {})
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString ext = dot > 0 && name.size() - dot <= 16 ? name.mid(dot) : QString();
    QString stem = ext.isEmpty() ? name : name.left(dot);
    const qsizetype fixed = (suffix + ext).toUtf8().size();
    while (!stem.isEmpty() && stem.toUtf8().size() + fixed > kMaxNameBytes) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem.isEmpty() ? QString() : stem + suffix + ext;
}

// A dangling link does not "exist", yet writing there would create its target.
bool isTaken(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

} // namespace

QString safeFileName(const QString &suggested)
{
    // Both separators count: a name is never a path, on this desktop or another.
    static const QRegularExpression separators(QStringLiteral("[/\\\\]"));
    const QString last = suggested.section(separators, -1);
    QString clean;
    for (const char32_t c : last.toUcs4()) {
        // Format characters (U+202E and its kin) make a name read otherwise than it is.
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Other_Surrogate)
            continue;
        clean.append(QString::fromUcs4(&c, 1));
    }
    // A leading dot hides the file, and may name a shell's or a tool's own settings.
    qsizetype start = 0;
    while (start < clean.size() && (clean.at(start) == u'.' || clean.at(start).isSpace()))
        ++start;
    return withinNameLimit(clean.mid(start).trimmed());
}

std::optional<QString> desktopSaveFolder()
{
    const QString home = QDir::cleanPath(QDir::homePath());
    if (home.isEmpty())
        return std::nullopt;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = home + QStringLiteral("/.config");
    QHash<QString, QString> dirs;
    QFile file(config + QStringLiteral("/user-dirs.dirs"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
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
            path = QDir::cleanPath(path);
            // The user-directory service writes the home folder for a directory it has no name for.
            if (path != home)
                dirs.insert(m.captured(1), path);
        }
    }
    const auto isFolder = [](const QString &path) { return QFileInfo(path).isDir(); };
    const QString downloads = dirs.value(QStringLiteral("DOWNLOAD"));
    if (!downloads.isEmpty())
        return downloads;
    const QString defaultDownloads = home + QStringLiteral("/Downloads");
    if (isFolder(defaultDownloads))
        return defaultDownloads;
    const QString documents = dirs.value(QStringLiteral("DOCUMENTS"));
    if (!documents.isEmpty())
        return documents;
    const QString defaultDocuments = home + QStringLiteral("/Documents");
    if (isFolder(defaultDocuments))
        return defaultDocuments;
    return defaultDownloads;
}

QString freeFilePath(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    const QString first = dir.filePath(fileName);
    if (!isTaken(first))
        return first;
    for (int n = 2; n < 10000; ++n) {
        const QString name = withinNameLimit(fileName, QStringLiteral(" (%1)").arg(n));
        if (name.isEmpty())
            break;
        const QString candidate = dir.filePath(name);
        if (!isTaken(candidate))
            return candidate;
    }
    return {};
}

namespace {

// The first of `fileName`, "name (2).ext", … that is free or holds the earlier export; a link or
// a folder is passed over.
QString freeOrEarlierPath(const QString &folder, const QString &fileName, const EarlierExport &earlier)
{
    const QDir dir(folder);
    for (int n = 1; n < 10000; ++n) {
        const QString name = n == 1 ? fileName : withinNameLimit(fileName, QStringLiteral(" (%1)").arg(n));
        if (name.isEmpty())
            break;
        const QString candidate = dir.filePath(name);
        const QFileInfo info(candidate);
        if (!isTaken(candidate))
            return candidate;
        if (!info.isSymLink() && info.isFile() && earlier(candidate))
            return candidate;
    }
    return {};
}

} // namespace

std::optional<QString> saveToDesktopFolder(const QString &fileName, const QByteArray &bytes, ExistingFile existing,
                                           const EarlierExport &earlier)
{
    const QString name = safeFileName(fileName);
    if (name.isEmpty())
        return std::nullopt;
    const auto folder = desktopSaveFolder();
    if (!folder || !QDir().mkpath(*folder))
        return std::nullopt;
    const QString direct = QDir(*folder).filePath(name);
    const QFileInfo there(direct);
    // A link or a folder under the name is never replaced, nor written through.
    const bool replaces = existing == ExistingFile::replace && !there.isSymLink() && !there.isDir();
    const QString path = existing == ExistingFile::replace && earlier ? freeOrEarlierPath(*folder, name, earlier)
                         : replaces                                   ? direct
                                                                      : freeFilePath(*folder, name);
    if (path.isEmpty())
        return std::nullopt;
    // The new file is written beside the name and renamed over it: a reader sees the old file or
    // the new one, never half of one.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return std::nullopt;
    return path;
}

FileSaver::FileSaver(AppContainer *container)
    : QObject(container)
    , m_sink([](const QString &fileName, const QByteArray &bytes, const QRectF &, ExistingFile existing, const EarlierExport &earlier) {
        return saveToDesktopFolder(fileName, bytes, existing, earlier);
    })
{
}

FileSaver *FileSaver::of(AppContainer *container)
{
    return container->ensureService<FileSaver>();
}

std::optional<QString> FileSaver::save(const QString &fileName, const QByteArray &bytes, const QRectF &origin,
                                       ExistingFile existing, const EarlierExport &earlier) const
{
    return m_sink ? m_sink(fileName, bytes, origin, existing, earlier) : std::nullopt;
}

} // namespace pelvo
