#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

namespace pelvo {

class ApiClient;

// A photo ready to send: its bytes, "image/jpeg", "image/png" or "image/webp", and a file name.
struct PickedPhoto {
    QByteArray bytes;
    QString mimeType;
    QString name;
    bool operator==(const PickedPhoto &) const = default;
};

// The largest photo sent, in bytes.
inline constexpr qint64 kMaxPhotoBytes = 2 * 1024 * 1024;

// "jpg"/"jpeg", "png", "webp" (any case) to their type; none for anything else.
[[nodiscard]] std::optional<QString> mimeTypeForExtension(const QString &extension);

// The photo of a record at `entityPath` ("/products/<id>"): with a photo, the grant, the
// upload and the key; without one, the removal. Gives the last reply; throws ApiError.
QCoro::Task<QJsonObject> uploadEntityPhoto(ApiClient *api, QString entityPath, std::optional<PickedPhoto> photo);
// One multipart post to the storage: the fields as text parts in their order, then "file".
// Throws NetworkError without an answer, ServerError "invalid_image" with the storage's status.
QCoro::Task<void> uploadToPresignedUrl(ApiClient *api, QUrl url, QList<QPair<QString, QString>> fields, PickedPhoto photo);

} // namespace pelvo
