/*
 * Plays the part of an upload storage: grant() hands out a one-time form, the upload route takes a
 * multipart post that carries it, and the object route serves the result. They share two
 * collections of the server's state, linked by one key: the grant is stored under it, and after a
 * successful upload the object is too. readMultipart turns the raw body into parts for the upload
 * route. Neither route asks for sign-in; an upload depends on the grant's fields, and reading on
 * knowing the address.
 */
#include "routes_storage.h"

#include <QUuid>

namespace sandbox {

namespace {
constexpr qsizetype kMaxUpload = 2 * 1024 * 1024;
constexpr int kGrantSeconds = 600;
const QString kGrants = QStringLiteral("upload_grants");
const QString kObjects = QStringLiteral("storage_objects");
const QString kObjectPrefix = QStringLiteral("/_storage/objects/");

QByteArray headerParam(const QByteArray &header, const QByteArray &name)
{
    for (QByteArray piece : header.split(';')) {
        piece = piece.trimmed();
        // `name` must be given in lower case, as only the piece is lowered. Matching from the
        // start of the piece keeps "name" from finding "filename=". The value is cut from the
        // untouched piece, because a boundary is case-sensitive.
        if (!piece.toLower().startsWith(name + '='))
            continue;
        QByteArray value = piece.mid(name.size() + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}
} // namespace

QList<FormPart> readMultipart(const QByteArray &contentTypeHeader, const QByteArray &body)
{
    if (!contentTypeHeader.trimmed().toLower().startsWith("multipart/form-data"))
        return {};
    const QByteArray boundary = headerParam(contentTypeHeader, "boundary");
    if (boundary.isEmpty())
        return {};
    const QByteArray delimiter = "--" + boundary;
    QList<FormPart> parts;
    qsizetype at = body.indexOf(delimiter);
    while (at >= 0) {
        qsizetype start = at + delimiter.size();
        if (body.mid(start, 2) == "--")
            break;
        if (body.mid(start, 2) == "\r\n")
            start += 2;
        // The line break before a delimiter belongs to the delimiter, not to the data. Without a
        // next one the body is cut short, and the parts read so far are dropped as well.
        const qsizetype next = body.indexOf("\r\n" + delimiter, start);
        if (next < 0)
            return {};
        const QByteArray part = body.mid(start, next - start);
        const qsizetype headEnd = part.indexOf("\r\n\r\n");
        if (headEnd < 0)
            return {};
        FormPart out;
        for (const QByteArray &line : part.left(headEnd).split('\n')) {
            const QByteArray l = line.trimmed();
            const qsizetype colon = l.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray key = l.left(colon).trimmed().toLower(), value = l.mid(colon + 1).trimmed();
            if (key == "content-disposition") {
                out.name = QString::fromUtf8(headerParam(value, "name"));
                out.fileName = QString::fromUtf8(headerParam(value, "filename"));
            } else if (key == "content-type") {
                out.contentType = value;
            }
        }
        out.data = part.mid(headEnd + 4);
        parts.append(out);
        // Skips the line break, so `at` is on the dashes again. For "--b\r\nH\r\n\r\nx\r\n--b--",
        // the first part starts at 5 and `next` is 11, which gives the data "x"; then `at` is 13
        // and the two dashes at 16 end the loop.
        at = next + 2;
    }
    return parts;
}

QJsonObject StorageRoutes::grant(SandboxServer &server, const QString &contentType)
{
    SandboxState &state = server.state();
    const QString key = QStringLiteral("uploads/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString policy = state.randomToken(12), signature = state.randomToken(16);
    state.collection(kGrants).put({{QStringLiteral("id"), key},
                                   {QStringLiteral("content_type"), contentType},
                                   {QStringLiteral("policy"), policy},
                                   {QStringLiteral("signature"), signature},
                                   {QStringLiteral("expires_at"), state.now().addSecs(kGrantSeconds).toMSecsSinceEpoch()}});
    QUrl url = server.baseUrl();
    url.setPath(QStringLiteral("/_storage/upload"));
    QJsonObject fields;
    fields.insert(QStringLiteral("key"), key);
    fields.insert(QStringLiteral("content-type"), contentType);
    fields.insert(QStringLiteral("policy"), policy);
    fields.insert(QStringLiteral("signature"), signature);
    return {{QStringLiteral("url"), url.toString()}, {QStringLiteral("fields"), fields}, {QStringLiteral("key"), key}};
}

QString StorageRoutes::objectUrl(SandboxServer &server, const QString &key)
{
    if (!server.state().collection(kObjects).contains(key))
        return {};
    QUrl url = server.baseUrl();
    url.setPath(kObjectPrefix + key);
    return url.toString();
}

StorageRoutes::StorageRoutes(SandboxServer &server)
    : Routes(server)
{
    // The storage's own checks: the grant once and in time, then the file itself.
    on("POST", QStringLiteral("/_storage/upload"), needs::open, [this](const Request &r) {
        const QList<FormPart> parts = readMultipart(r.header("content-type"), r.rawBody);
        QHash<QString, QString> fields;
        const FormPart *file = nullptr;
        // Fields after the file part are ignored, so the grant's fields have to come first. `file`
        // points into `parts`, which must outlive it.
        for (const FormPart &p : parts) {
            if (p.name == QLatin1String("file"))
                file = &p;
            else if (!file)
                fields.insert(p.name, QString::fromUtf8(p.data));
        }
        Collection &grants = state().collection(kGrants);
        const QString key = fields.value(QStringLiteral("key"));
        const QJsonObject grant = grants.value(key);
        // An unknown or already used key gives an empty grant and fails here. All of these causes
        // get the same 403, so the reply doesn't tell which one applied. A post at the very
        // millisecond of expiry still passes.
        if (key.isEmpty() || grant.isEmpty() || fields.value(QStringLiteral("policy")) != grant.value(QStringLiteral("policy")).toString()
            || fields.value(QStringLiteral("signature")) != grant.value(QStringLiteral("signature")).toString()
            || state().now().toMSecsSinceEpoch() > grant.value(QStringLiteral("expires_at")).toInteger())
            return Reply::error(403, QStringLiteral("access_denied"));
        // Removed before the file is checked: a file that is refused with 400 uses up the grant
        // too, and the client needs a new one for another try.
        grants.remove(key);
        const QString type = grant.value(QStringLiteral("content_type")).toString();
        // The limit is on the file's own bytes, 2,097,152 at most, and the declared type has to
        // equal the granted one exactly, parameters and case included.
        if (!file || file->data.isEmpty() || file->data.size() > kMaxUpload || QString::fromLatin1(file->contentType) != type)
            return Reply::error(400, QStringLiteral("bad_request"));
        // Base64 lets raw bytes live in a JSON string; the object route decodes them again.
        state().collection(kObjects).put({{QStringLiteral("id"), key},
                                          {QStringLiteral("content_type"), type},
                                          {QStringLiteral("file_name"), file->fileName},
                                          {QStringLiteral("data"), QString::fromLatin1(file->data.toBase64())}});
        return Reply::empty(204);
    });

    on("GET", kObjectPrefix + QStringLiteral("uploads/:id"), needs::open, [this](const Request &r) {
        const QJsonObject object = state().collection(kObjects).value(QStringLiteral("uploads/") + r.param(QStringLiteral("id")));
        if (object.isEmpty())
            return Reply::error(404, QStringLiteral("not_found"));
        Reply reply;
        reply.body = QByteArray::fromBase64(object.value(QStringLiteral("data")).toString().toLatin1());
        reply.contentType = object.value(QStringLiteral("content_type")).toString().toLatin1();
        return reply;
    });
}

} // namespace sandbox
