/*
 * Sets or removes a record's photo. With a photo, uploadEntityPhoto asks the API for a grant,
 * hands its address and fields to uploadToPresignedUrl, and then puts the grant's key back on the
 * record; without one, a single delete is sent. The steps depend on each other: the address comes
 * from the grant, and the key is sent only once the storage has accepted the bytes. Failures
 * travel as thrown ApiError, so a failed step skips the later ones.
 */
#include "repositories/catalog/entityphoto.h"

#include "api/apiclient.h"
#include "api/apierror.h"

#include <QHttpMultiPart>
#include <QPointer>

namespace pelvo {

std::optional<QString> mimeTypeForExtension(const QString &extension)
{
    // Lowering the case first lets "JPG" match "jpg". The text is expected without its dot: ".png"
    // gives none.
    const QString ext = extension.toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return QStringLiteral("image/jpeg");
    if (ext == QLatin1String("png"))
        return QStringLiteral("image/png");
    if (ext == QLatin1String("webp"))
        return QStringLiteral("image/webp");
    return std::nullopt;
}

QCoro::Task<void> uploadToPresignedUrl(ApiClient *api, QUrl url, QList<QPair<QString, QString>> fields, PickedPhoto photo)
{
    QPointer<ApiClient> client(api);
    if (!client)
        throw ApiError::networkError(QStringLiteral("cancel"));
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &[name, value] : std::as_const(fields)) {
        QHttpPart part;
        // A quote inside the name would end the quoted parameter early, so quotes are dropped: a"b
        // goes out as ab.
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(QString(name).remove(QLatin1Char('"'))));
        part.setBody(value.toUtf8());
        form->append(part);
    }
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"file\"; filename=\"%1\"").arg(QString(photo.name).remove(QLatin1Char('"'))));
    file.setHeader(QNetworkRequest::ContentTypeHeader, photo.mimeType);
    file.setBody(photo.bytes);
    form->append(file);
    try {
        auto task = client->upload(std::move(url), form);
        co_await std::move(task);
    } catch (const ApiError &error) {
        // The storage's own error body means nothing to the user: a refusal is a refused image.
        if (error.isServerError())
            throw ApiError::serverError(error.statusCode(), QStringLiteral("invalid_image"), QStringLiteral("Upload rejected"));
        // Other errors pass on unchanged, so a lost connection is not reported as a bad image.
        throw;
    }
}

QCoro::Task<QJsonObject> uploadEntityPhoto(ApiClient *api, QString entityPath, std::optional<PickedPhoto> photo)
{
    // The client can be destroyed while this coroutine is suspended; the QPointer then turns null,
    // which is why it is tested again after a wait before the next call.
    QPointer<ApiClient> client(api);
    if (!client)
        throw ApiError::networkError(QStringLiteral("cancel"));
    if (!photo) {
        auto task = client->deleteJson(entityPath + QStringLiteral("/image"));
        co_return co_await std::move(task);
    }
    auto grantTask = client->postJson(entityPath + QStringLiteral("/image-upload"),
                                      QJsonObject{{QStringLiteral("content_type"), photo->mimeType}});
    const QJsonObject grant = co_await std::move(grantTask);
    // Checked before any bytes leave, so a malformed grant stops here.
    if (!grant.value(QStringLiteral("url")).isString() || !grant.value(QStringLiteral("fields")).isObject())
        throw ApiError::unknownError(QStringLiteral("upload grant without url or fields"));
    const QUrl url(grant.value(QStringLiteral("url")).toString());
    // Parsed replies keep their members by key, so the text parts go in that order.
    QList<QPair<QString, QString>> fields;
    const QJsonObject members = grant.value(QStringLiteral("fields")).toObject();
    // Going through QVariant turns a number into text, 5 into "5", where QJsonValue::toString
    // would give an empty string.
    for (auto it = members.begin(); it != members.end(); ++it)
        fields.append({it.key(), it.value().toVariant().toString()});
    if (!client)
        throw ApiError::networkError(QStringLiteral("cancel"));
    auto uploadTask = uploadToPresignedUrl(client, url, fields, *photo);
    co_await std::move(uploadTask);
    if (!client)
        throw ApiError::networkError(QStringLiteral("cancel"));
    auto keyTask = client->putJson(entityPath + QStringLiteral("/image"), QJsonObject{{QStringLiteral("key"), grant.value(QStringLiteral("key"))}});
    co_return co_await std::move(keyTask);
}

} // namespace pelvo
