/*
 * Turns the service's JSON configuration into a RemoteConfig and writes the cached part of it back
 * to JSON. readRemoteConfig goes member by member through small typed helpers and the section
 * readers, and gives up at the first member whose type it refuses. The helpers leave their output
 * untouched when a member is absent or null, so the defaults of the structs stand. cacheObject
 * writes the same key names the reader looks for, because a cached document comes back through
 * readRemoteConfig.
 */
#include "config/remoteconfig.h"
#include "records/jsonreader.h"

#include <QJsonArray>

namespace pelvo {

namespace {

// A text member: absent or null gives the default; another JSON type makes the read fail.
bool readText(const QJsonObject &o, const char *key, QString &out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isString())
        return false;
    out = v.toString();
    return true;
}

// Absent or null leaves out as the caller set it and still succeeds; false means only that a value
// is there and cannot be taken.
bool readInt(const QJsonObject &o, const char *key, int &out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    // Beyond what an int holds (or beyond ±2^53) the read fails rather than wrapping or clamping.
    const auto n = wholeNumber<int>(v);
    if (!n)
        return false;
    out = *n;
    return true;
}

// Only a JSON true counts: 1, "true" and null all give false, and none of them makes the read
// fail.
bool exactlyTrue(const QJsonValue &v)
{
    return v.isBool() && v.toBool();
}

// An object member: absent or null is empty; another type fails.
bool readObject(const QJsonObject &o, const char *key, QJsonObject &out)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isObject())
        return false;
    out = v.toObject();
    return true;
}

} // namespace

QString featureFlagName(Feature feature)
{
    switch (feature) {
    case Feature::floorOpenBill: return QStringLiteral("floor.open_bill");
    case Feature::kitchenTab: return QStringLiteral("kitchen.tab");
    case Feature::menuManagement: return QStringLiteral("menu.manage");
    case Feature::orderLeaveConfirm: return QStringLiteral("order.leave_confirm");
    case Feature::reportsExport: return QStringLiteral("reports.export");
    case Feature::reportsTab: return QStringLiteral("reports.tab");
    case Feature::reviews: return QStringLiteral("reviews");
    case Feature::splitPayment: return QStringLiteral("payments.split");
    }
    return {};
}

bool RemoteConfig::featureEnabled(Feature feature) const
{
    // The end check has to come first, because the end iterator must not be dereferenced.
    const auto it = flags.constFind(featureFlagName(feature));
    return it == flags.constEnd() || *it;
}

// A configuration restored from this object has defaults for the rest: no maintenance, no required
// update, no announcements, the default accent and TRY.
QJsonObject RemoteConfig::cacheObject() const
{
    QJsonObject flagsJson;
    for (auto it = flags.cbegin(); it != flags.cend(); ++it)
        flagsJson.insert(it.key(), *it);
    QJsonObject settingsJson;
    for (auto it = settings.cbegin(); it != settings.cend(); ++it)
        settingsJson.insert(it.key(), *it);
    return {{QStringLiteral("version"), version},
            {QStringLiteral("flags"), flagsJson},
            {QStringLiteral("settings"), settingsJson},
            {QStringLiteral("translations_version"), translationsVersion}};
}

std::optional<UpdateInfo> readUpdateInfo(const QJsonObject &o)
{
    UpdateInfo u;
    u.required = exactlyTrue(o.value(QLatin1String("required")));
    u.recommended = exactlyTrue(o.value(QLatin1String("recommended")));
    if (!readText(o, "latest", u.latest) || !readText(o, "store_url", u.storeUrl) || !readText(o, "message", u.message)
        || !readText(o, "download_url", u.downloadUrl) || !readText(o, "notes", u.notes))
        return std::nullopt;
    return u;
}

std::optional<MaintenanceInfo> readMaintenanceInfo(const QJsonObject &o)
{
    MaintenanceInfo m;
    m.active = exactlyTrue(o.value(QLatin1String("active")));
    if (!readText(o, "message", m.message))
        return std::nullopt;
    return m;
}

std::optional<Announcement> readAnnouncement(const QJsonObject &o)
{
    Announcement a;
    QString level;
    if (!readText(o, "id", a.id) || !readText(o, "level", level) || !readText(o, "title", a.title)
        || !readText(o, "body", a.body))
        return std::nullopt;
    // Any other level, or none, keeps the info default, so an unknown level name does not fail the
    // read.
    if (level == QLatin1String("warning"))
        a.level = AnnouncementLevel::warning;
    else if (level == QLatin1String("critical"))
        a.level = AnnouncementLevel::critical;
    // Only a literal false makes the announcement stay; absent, null, 0 or "false" leave it
    // dismissible.
    const QJsonValue dismissible = o.value(QLatin1String("dismissible"));
    a.dismissible = !(dismissible.isBool() && !dismissible.toBool());
    return a;
}

std::optional<quint32> parseAccentColor(const std::optional<QString> &text)
{
    if (!text || text->size() != 7 || !text->startsWith(QLatin1Char('#')))
        return std::nullopt;
    quint32 rgb = 0;
    for (qsizetype i = 1; i < 7; ++i) {
        const char16_t ch = text->at(i).unicode();
        int digit = -1;
        if (ch >= u'0' && ch <= u'9')
            digit = ch - u'0';
        else if (ch >= u'a' && ch <= u'f')
            digit = ch - u'a' + 10;
        else if (ch >= u'A' && ch <= u'F')
            digit = ch - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        // Each digit moves the earlier ones up four bits: "#D9733B" gives 13, then 13 * 16 + 9 =
        // 217 (0xD9), and ends as 0xD9733B.
        rgb = rgb << 4 | quint32(digit);
    }
    // The text carries no alpha, so the top byte is set to opaque: 0xD9733B becomes 0xFFD9733B.
    return 0xFF000000u | rgb;
}

std::optional<RemoteConfig> readRemoteConfig(const QJsonObject &o)
{
    RemoteConfig c;
    if (!readInt(o, "version", c.version) || !readInt(o, "translations_version", c.translationsVersion))
        return std::nullopt;

    QJsonObject part;
    if (!readObject(o, "update", part))
        return std::nullopt;
    if (auto u = readUpdateInfo(part))
        c.update = *u;
    else
        return std::nullopt;
    // Without this reset an absent "maintenance" would leave the update object in part, and the
    // update's message would be read as the maintenance message.
    part = {};
    if (!readObject(o, "maintenance", part))
        return std::nullopt;
    if (auto m = readMaintenanceInfo(part))
        c.maintenance = *m;
    else
        return std::nullopt;

    QJsonObject flags;
    if (!readObject(o, "flags", flags))
        return std::nullopt;
    // A name is kept even when its value is not a boolean: "reviews": 1 is stored as false and
    // switches the feature off, while leaving the name out keeps it on.
    for (auto it = flags.begin(); it != flags.end(); ++it)
        c.flags.insert(it.key(), exactlyTrue(*it));

    QJsonObject settings;
    if (!readObject(o, "settings", settings))
        return std::nullopt;
    // An entry that is not an object is skipped without failing the read; settingsSection() then
    // gives an empty object for that name.
    for (auto it = settings.begin(); it != settings.end(); ++it)
        if (it->isObject())
            c.settings.insert(it.key(), it->toObject());

    const QJsonValue announcements = o.value(QLatin1String("announcements"));
    if (announcements.isArray()) {
        for (const auto &v : announcements.toArray()) {
            // One unreadable entry fails the whole document; it is not skipped as a settings entry
            // is.
            if (!v.isObject())
                return std::nullopt;
            auto a = readAnnouncement(v.toObject());
            if (!a)
                return std::nullopt;
            c.announcements.append(*a);
        }
    } else if (!announcements.isUndefined() && !announcements.isNull()) {
        return std::nullopt;
    }

    QJsonObject branding;
    if (!readObject(o, "branding", branding))
        return std::nullopt;
    const QJsonValue accent = branding.value(QLatin1String("accent_color"));
    // A string that is not a valid colour is no failure: accentColor stays empty and
    // accentOrDefault() supplies the built-in one. A number or an object does fail.
    if (accent.isString())
        c.accentColor = parseAccentColor(accent.toString());
    else if (!accent.isUndefined() && !accent.isNull())
        return std::nullopt;
    if (!readText(branding, "currency", c.currency))
        return std::nullopt;
    // An empty string in the document has replaced the struct's default by now, so the default is
    // put back.
    if (c.currency.isEmpty())
        c.currency = QStringLiteral("TRY");
    return c;
}

} // namespace pelvo
