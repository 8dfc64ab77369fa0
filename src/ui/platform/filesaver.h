#pragma once

#include <QByteArray>
#include <QObject>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

namespace pelvo {

class AppContainer;

// The desktop's folder for saved files: the XDG user directory DOWNLOAD, else DOCUMENTS, read from
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by default). An entry that points at the home folder
// itself means the desktop has no such folder. None when neither is set.
[[nodiscard]] std::optional<QString> desktopSaveFolder();
// `fileName` in `folder`, or the first of "name (2).ext", "name (3).ext", … that does not exist.
[[nodiscard]] QString freeFilePath(const QString &folder, const QString &fileName);
// Writes the bytes under a free name in the desktop's folder; gives the path, or none on failure.
[[nodiscard]] std::optional<QString> saveToDesktopFolder(const QString &fileName, const QByteArray &bytes, const QRectF &origin);

// Where files the user exports go (a table's QR code, a downloaded report): one per container, so
// tests replace the sink in one place for every feature.
class FileSaver : public QObject
{
    Q_OBJECT

public:
    // The file's name and bytes and the on-screen rectangle of the button that asked; the path
    // written, or none.
    using Sink = std::function<std::optional<QString>(const QString &fileName, const QByteArray &bytes, const QRectF &origin)>;

    explicit FileSaver(AppContainer *container);
    static FileSaver *of(AppContainer *container);

    [[nodiscard]] std::optional<QString> save(const QString &fileName, const QByteArray &bytes, const QRectF &origin) const;
    void setSink(Sink sink) { m_sink = std::move(sink); }

private:
    Sink m_sink;
};

} // namespace pelvo
