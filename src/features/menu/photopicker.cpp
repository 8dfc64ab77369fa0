#include "photopicker.h"

#include <QBuffer>
#include <QCoroSignal>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <QUuid>

namespace pelvo {

// The portal's filter types on the bus; found by argument lookup, so they live in this namespace.
QDBusArgument &operator<<(QDBusArgument &arg, const PortalFilterRule &rule)
{
    arg.beginStructure();
    arg << rule.kind << rule.pattern;
    arg.endStructure();
    return arg;
}
const QDBusArgument &operator>>(const QDBusArgument &arg, PortalFilterRule &rule)
{
    arg.beginStructure();
    arg >> rule.kind >> rule.pattern;
    arg.endStructure();
    return arg;
}
QDBusArgument &operator<<(QDBusArgument &arg, const PortalFilter &filter)
{
    arg.beginStructure();
    arg << filter.name << filter.rules;
    arg.endStructure();
    return arg;
}
const QDBusArgument &operator>>(const QDBusArgument &arg, PortalFilter &filter)
{
    arg.beginStructure();
    arg >> filter.name >> filter.rules;
    arg.endStructure();
    return arg;
}


namespace {

const QString kPortal = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

QString extensionOf(const QString &mimeType)
{
    if (mimeType == QLatin1String("image/png"))
        return QStringLiteral("png");
    if (mimeType == QLatin1String("image/webp"))
        return QStringLiteral("webp");
    return QStringLiteral("jpg");
}

std::optional<QString> mimeTypeOfFormat(const QByteArray &format)
{
    if (format == "jpeg" || format == "jpg")
        return QStringLiteral("image/jpeg");
    if (format == "png")
        return QStringLiteral("image/png");
    if (format == "webp")
        return QStringLiteral("image/webp");
    return std::nullopt;
}

void registerPortalTypes()
{
    static const bool once = [] {
        qDBusRegisterMetaType<PortalFilterRule>();
        qDBusRegisterMetaType<QList<PortalFilterRule>>();
        qDBusRegisterMetaType<PortalFilter>();
        qDBusRegisterMetaType<QList<PortalFilter>>();
        return true;
    }();
    (void)once;
}

} // namespace

QVariantMap portalOpenFileOptions(const QString &token, const QString &filterName)
{
    registerPortalTypes();
    const QList<PortalFilter> filters{{filterName, {{1, QStringLiteral("image/jpeg")}, {1, QStringLiteral("image/png")}, {1, QStringLiteral("image/webp")}}}};
    return {{QStringLiteral("handle_token"), token},
            {QStringLiteral("modal"), true},
            {QStringLiteral("multiple"), false},
            {QStringLiteral("filters"), QVariant::fromValue(filters)}};
}

// The portal answers on a request object of its own; this waits for its one Response.
class PortalResponse : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
public slots:
    void onResponse(uint response, const QVariantMap &results) { emit answered(response, results); }
signals:
    void answered(uint response, const QVariantMap &results);
};

QCoro::Task<ChosenFile> choosePhotoThroughPortal(QString title, QString filterName)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return ChosenFile{ChosenFile::failed, {}, QStringLiteral("no session bus")};
    const QString token = QStringLiteral("pelvo") + QUuid::createUuid().toString(QUuid::Id128);
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    const QString requestPath = kPortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;

    // Listening before asking: the answer may come before the call returns.
    auto *listener = new PortalResponse();
    QPointer<PortalResponse> guard(listener);
    bus.connect(kPortal, requestPath, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), listener,
                SLOT(onResponse(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(kPortal, kPortalPath, QStringLiteral("org.freedesktop.portal.FileChooser"),
                                                       QStringLiteral("OpenFile"));
    call << QString() << title << portalOpenFileOptions(token, filterName);
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), listener);
    if (!watcher->isFinished())
        co_await qCoro(watcher, &QDBusPendingCallWatcher::finished);
    const QDBusPendingReply<QDBusObjectPath> pending = *watcher;
    if (pending.isError()) {
        listener->deleteLater();
        co_return ChosenFile{ChosenFile::failed, {}, pending.error().message()};
    }
    const auto [response, results] = co_await qCoro(listener, &PortalResponse::answered);
    if (guard)
        listener->deleteLater();
    if (response != 0)
        co_return ChosenFile{response == 1 ? ChosenFile::cancelled : ChosenFile::failed, {},
                             QStringLiteral("portal response %1").arg(response)};
    const QStringList uris = results.value(QStringLiteral("uris")).toStringList();
    if (uris.isEmpty())
        co_return ChosenFile{ChosenFile::cancelled, {}, {}};
    const QUrl url(uris.first());
    if (!url.isLocalFile())
        co_return ChosenFile{ChosenFile::failed, {}, QStringLiteral("not a local file")};
    co_return ChosenFile{ChosenFile::picked, url.toLocalFile(), {}};
}

namespace {

// The most a chosen file may weigh before it is scaled: a phone's largest photos, not a disk image.
constexpr qint64 kMaxPhotoSourceBytes = 64 * 1024 * 1024;

// A JPEG's markers walked from its start to the end-of-image marker. Decoders fill a cut-off
// stream with grey and say so only in a warning, so a cut or garbled file is found here.
bool isWholeJpeg(const QByteArray &bytes)
{
    const auto *b = reinterpret_cast<const uchar *>(bytes.constData());
    const qsizetype n = bytes.size();
    if (n < 4 || b[0] != 0xFF || b[1] != 0xD8)
        return false;
    qsizetype i = 2;
    for (;;) {
        if (i >= n || b[i] != 0xFF)
            return false;
        while (i < n && b[i] == 0xFF)
            ++i;
        if (i >= n)
            return false;
        const uchar marker = b[i++];
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (i + 2 > n)
            return false;
        const qsizetype length = (qsizetype(b[i]) << 8) | b[i + 1];
        if (length < 2 || i + length > n)
            return false;
        i += length;
        if (marker != 0xDA)
            continue;
        // Scan data runs to the next marker that is neither a stuffed 0xFF nor a restart.
        for (;;) {
            if (i + 1 >= n)
                return false;
            if (b[i] == 0xFF && b[i + 1] != 0x00 && !(b[i + 1] >= 0xD0 && b[i + 1] <= 0xD7) && b[i + 1] != 0xFF)
                break;
            i += b[i] == 0xFF && b[i + 1] != 0xFF ? 2 : 1;
        }
    }
}

} // namespace

PhotoCheck readPhotoFile(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0 || !mimeTypeForExtension(name.mid(dot + 1)))
        return {std::nullopt, QStringLiteral("photo.unsupported")};

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {std::nullopt, QStringLiteral("photo.unsupported")};
    if (file.size() > kMaxPhotoSourceBytes)
        return {std::nullopt, QStringLiteral("photo.too_large")};
    // A file that grows while it is read is cut at one byte past the limit.
    QByteArray bytes = file.read(kMaxPhotoSourceBytes + 1);
    if (bytes.size() > kMaxPhotoSourceBytes)
        return {std::nullopt, QStringLiteral("photo.too_large")};

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    const auto mimeType = mimeTypeOfFormat(format);
    const QSize size = reader.size();
    if (!mimeType || !size.isValid() || size.isEmpty())
        return {std::nullopt, QStringLiteral("photo.unsupported")};
    if (*mimeType == QLatin1String("image/jpeg") && !isWholeJpeg(bytes))
        return {std::nullopt, QStringLiteral("photo.unsupported")};

    // Every photo is decoded once, so that one the decoder cannot read whole is never sent.
    const bool fits = size.width() <= kPhotoMaxSide && size.height() <= kPhotoMaxSide;
    if (!fits) {
        // Decoded straight at the new size where the format allows it (JPEG), else once in full.
        reader.setScaledSize(size.scaled(kPhotoMaxSide, kPhotoMaxSide, Qt::KeepAspectRatio));
        // A phone's photo stands upright through its orientation tag, which the new file has not.
        reader.setAutoTransform(true);
    }
    const QImage image = reader.read();
    if (image.isNull())
        return {std::nullopt, QStringLiteral("photo.unsupported")};
    if (!fits) {
        QByteArray scaled;
        QBuffer out(&scaled);
        out.open(QIODevice::WriteOnly);
        QImageWriter writer(&out, format);
        writer.setQuality(kPhotoQuality);
        if (!writer.write(image))
            return {std::nullopt, QStringLiteral("photo.unsupported")};
        bytes = std::move(scaled);
    }
    // The limit holds for what is sent.
    if (bytes.size() > kMaxPhotoBytes)
        return {std::nullopt, QStringLiteral("photo.too_large")};
    const QString sentName = QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('.') + extensionOf(*mimeType);
    return {PickedPhoto{std::move(bytes), *mimeType, sentName}, QString()};
}

} // namespace pelvo

#include "photopicker.moc"
