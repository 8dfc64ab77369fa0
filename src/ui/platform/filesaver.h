#pragma once

#include <QByteArray>
#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace pelvo {

class AppContainer;

// What happens to a file of the same name already in the folder.
enum class ExistingFile {
    keep,    // the new file gets the first free "name (2).ext", "name (3).ext", …
    replace, // the new file takes its place in one step
};

// With ExistingFile::replace: whether the file under a name is the earlier export of the same
// thing, so the new one may take its place. A file of anything else keeps its name; the new one
// goes to the first of "name (2).ext", … that is free or holds that earlier export.
using EarlierExport = std::function<bool(const QString &path)>;

// A name suggested from outside made a plain file name: its last path segment, without control
// and format characters (bidirectional overrides, zero-width marks), surrounding spaces and
// leading dots, cut to 255 bytes with its extension kept. Empty when nothing usable is left.
[[nodiscard]] QString safeFileName(const QString &suggested);

// The desktop's folder for saved files, as its user-directory service resolves them: the XDG user
// directory DOWNLOAD (by default ~/Downloads), else DOCUMENTS (by default ~/Documents), read from
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by default). An entry that names the home folder
// itself counts as unset. Downloads is taken when it exists or is set explicitly, then an existing
// Documents; when neither exists, Downloads is made. None only when the home folder is unknown.
[[nodiscard]] std::optional<QString> desktopSaveFolder();
// `fileName` in `folder`, or the first of "name (2).ext", "name (3).ext", … that is not taken; a
// symbolic link, even a dangling one, takes its name. Every candidate stays within 255 bytes.
[[nodiscard]] QString freeFilePath(const QString &folder, const QString &fileName);
// Writes the bytes into the desktop's folder and flushes them; never through a symbolic link.
// Gives the path, or none on failure.
[[nodiscard]] std::optional<QString> saveToDesktopFolder(const QString &fileName, const QByteArray &bytes, ExistingFile existing,
                                                         const EarlierExport &earlier = {});

// Where files the user exports go (a table's QR code, a downloaded report): one per container, so
// tests replace the sink in one place for every feature.
class FileSaver : public QObject
{
    Q_OBJECT

public:
    // The file's name and bytes, the on-screen rectangle of the button that asked and what to do
    // with a file of the same name; the path written, or none.
    using Sink = std::function<std::optional<QString>(const QString &fileName, const QByteArray &bytes, const QRectF &origin,
                                                      ExistingFile existing, const EarlierExport &earlier)>;

    explicit FileSaver(AppContainer *container);
    static FileSaver *of(AppContainer *container);

    [[nodiscard]] std::optional<QString> save(const QString &fileName, const QByteArray &bytes, const QRectF &origin,
                                              ExistingFile existing = ExistingFile::keep, const EarlierExport &earlier = {}) const;
    void setSink(Sink sink) { m_sink = std::move(sink); }

private:
    Sink m_sink;
};

} // namespace pelvo
