#pragma once

#include "repositories/catalog/entityphoto.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QList>
#include <QMetaType>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace pelvo {

// What the desktop's file chooser gave.
struct ChosenFile {
    enum Kind { picked, cancelled, failed } kind = cancelled;
    QString path;  // with picked
    QString error; // with failed
};
// Asks the user for one image file; `title` heads the chooser, `filterName` labels its filter.
using PhotoChooser = std::function<QCoro::Task<ChosenFile>(QString title, QString filterName)>;

// The chooser of the desktop portal (org.freedesktop.portal.FileChooser); failed without one.
// `filterName` labels the one file filter offered: the three photo types.
QCoro::Task<ChosenFile> choosePhotoThroughPortal(QString title, QString filterName);

// The portal's file filter: a label and its rules (0: a glob pattern, 1: a MIME type).
struct PortalFilterRule {
    uint kind = 1;
    QString pattern;
};
struct PortalFilter {
    QString name;
    QList<PortalFilterRule> rules;
};
// The options of the portal's OpenFile call, the filter marshalled as the portal reads it (a(sa(us))).
[[nodiscard]] QVariantMap portalOpenFileOptions(const QString &token, const QString &filterName);

// The largest side a photo is sent with, and the quality it is encoded at when it is scaled.
inline constexpr int kPhotoMaxSide = 1600;
inline constexpr int kPhotoQuality = 85;

// A chosen file made ready to send, or the key of the message that refuses it.
struct PhotoCheck {
    std::optional<PickedPhoto> photo;
    QString errorKey; // "photo.unsupported", "photo.too_large"
};
// The type comes from the content, and a name without an extension of an image type is refused.
// A photo larger than 1600 × 1600 is scaled to fit and encoded again (quality 85), decoded at most
// once at full size; the 2 MiB limit holds for the bytes that will be sent. A photo that does not
// decode whole (a cut or garbled JPEG among them) is refused. The file name sent is a new one with
// the type's extension.
[[nodiscard]] PhotoCheck readPhotoFile(const QString &path);

} // namespace pelvo

Q_DECLARE_METATYPE(pelvo::PortalFilterRule)
Q_DECLARE_METATYPE(pelvo::PortalFilter)
