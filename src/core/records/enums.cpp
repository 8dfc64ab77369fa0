/*
 * Translates enumerations to and from the texts the service uses, and keeps sets of permissions as
 * bit masks. A permission's declared position is at once its index in the key table and its bit in
 * PermissionSet, so the enumeration, the table and the literal 16s below must change together.
 * Most readers fall back to a fixed member on unknown text, while the lookups of permissions and
 * report presets return nothing.
 */
#include "enums.h"

#include <QJsonValue>

#include <array>
#include <bit>

namespace pelvo {

namespace {
// The order must match Permission entry by entry, because wireText() casts a member to an index
// and permissionFromWireKey() casts the index back: billsComp is 4, and entry 4 is "bills.comp".
// Swapping two entries would silently swap two rights.
const std::array<QString, 16> &permissionKeyTable()
{
    static const std::array<QString, 16> keys = {
        QStringLiteral("floor"),        QStringLiteral("bills.close"),   QStringLiteral("items.cancel"),
        QStringLiteral("bills.discount"), QStringLiteral("bills.comp"),  QStringLiteral("bills.writeoff"),
        QStringLiteral("bills.reopen"), QStringLiteral("history"),       QStringLiteral("menu.manage"),
        QStringLiteral("tables.manage"), QStringLiteral("staff.manage"), QStringLiteral("reports"),
        QStringLiteral("audit"),        QStringLiteral("reviews"),       QStringLiteral("kitchen"),
        QStringLiteral("settings.payments"),
    };
    return keys;
}
} // namespace

QString wireText(Permission p)
{
    return permissionKeyTable().at(static_cast<size_t>(p));
}

QString wireText(BillStatus s)
{
    switch (s) {
    case BillStatus::open: return QStringLiteral("open");
    case BillStatus::closed: return QStringLiteral("closed");
    case BillStatus::voided: return QStringLiteral("void");
    }
    return QStringLiteral("open");
}

QString wireText(ReportPreset p)
{
    switch (p) {
    case ReportPreset::today: return QStringLiteral("today");
    case ReportPreset::yesterday: return QStringLiteral("yesterday");
    case ReportPreset::last7: return QStringLiteral("last_7_days");
    case ReportPreset::last30: return QStringLiteral("last_30_days");
    case ReportPreset::custom: return {};
    }
    return {};
}

QString wireText(PasswordChangeReason r)
{
    return r == PasswordChangeReason::expired ? QStringLiteral("password_expired") : QStringLiteral("first_login");
}

Role parseRole(QStringView text)
{
    return enumFromName<Role>(text, Role::waiter);
}

Station parseStation(QStringView text)
{
    // Names must match exactly, case included, so "Bar" reads as kitchen.
    return enumFromName<Station>(text, Station::kitchen);
}

PrepStation parsePrepStation(QStringView text)
{
    return enumFromName<PrepStation>(text, PrepStation::kitchen);
}

BillStatus parseBillStatus(QStringView text)
{
    if (text == u"closed")
        return BillStatus::closed;
    if (text == u"void")
        return BillStatus::voided;
    return BillStatus::open;
}

PasswordChangeReason parsePasswordChangeReason(QStringView text)
{
    return text == u"password_expired" ? PasswordChangeReason::expired : PasswordChangeReason::firstLogin;
}

std::optional<Permission> permissionFromWireKey(QStringView key)
{
    const auto &keys = permissionKeyTable();
    for (size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == key)
            return static_cast<Permission>(i);
    }
    return std::nullopt;
}

std::optional<ReportPreset> reportPresetFromWire(QStringView text)
{
    // Empty text has to be refused before the loop: the wire text of custom is empty, so it would
    // otherwise read as custom.
    if (text.isEmpty())
        return std::nullopt;
    for (ReportPreset p : enumMembers<ReportPreset>()) {
        if (wireText(p) == text)
            return p;
    }
    return std::nullopt;
}

const QStringList &permissionWireKeys()
{
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const QStringList keys(permissionKeyTable().begin(), permissionKeyTable().end());
    return keys;
}

PermissionSet::PermissionSet(std::initializer_list<Permission> members)
{
    for (Permission p : members)
        m_bits |= bit(p);
}

PermissionSet::PermissionSet(const QList<Permission> &members)
{
    for (Permission p : members)
        m_bits |= bit(p);
}

PermissionSet PermissionSet::all()
{
    PermissionSet s;
    // Sets bits 0 to 15: 65536 - 1 = 65535. A seventeenth permission would need a wider mask here
    // and a longer loop in toList().
    s.m_bits = (quint32(1) << 16) - 1;
    return s;
}

qsizetype PermissionSet::size() const
{
    return std::popcount(m_bits);
}

PermissionSet PermissionSet::with(Permission p) const
{
    PermissionSet s = *this;
    s.m_bits |= bit(p);
    return s;
}

QList<Permission> PermissionSet::toList() const
{
    QList<Permission> out;
    // Walking the bits upwards is what yields the canonical order: a set made from kitchen (bit
    // 14) and then floor (bit 0) lists floor first.
    for (int i = 0; i < 16; ++i) {
        if (m_bits & (quint32(1) << i))
            out.append(static_cast<Permission>(i));
    }
    return out;
}

QStringList PermissionSet::wireKeys() const
{
    QStringList out;
    for (Permission p : toList())
        out.append(wireText(p));
    return out;
}

// Gives, for example, "{Permission.floor, Permission.kitchen}", using member names and not wire
// keys; an empty set gives "{}".
QString PermissionSet::toString() const
{
    QString out = QStringLiteral("{");
    bool first = true;
    for (Permission p : toList()) {
        if (!first)
            out += QStringLiteral(", ");
        first = false;
        out += enumText(p);
    }
    return out + QLatin1Char('}');
}

QList<Permission> parsePermissions(const QJsonArray &keys)
{
    // Going through a set both sorts and removes repeats: ["kitchen", "floor", "kitchen", 5] gives
    // floor, kitchen.
    PermissionSet set;
    for (const QJsonValue v : keys) {
        if (!v.isString())
            continue;
        if (auto p = permissionFromWireKey(v.toString()))
            set = set.with(*p);
    }
    return set.toList();
}

PermissionSet defaultPermissionsFor(Role role)
{
    switch (role) {
    case Role::owner:
        return PermissionSet::all();
    case Role::manager: {
        PermissionSet s;
        // Starts from the full set and leaves out three, which makes 13. A permission added to the
        // enumeration and the full set therefore goes to managers too, unless it is excluded here.
        for (Permission p : PermissionSet::all().toList()) {
            if (p != Permission::billsWriteoff && p != Permission::billsReopen && p != Permission::settingsPayments)
                s = s.with(p);
        }
        return s;
    }
    case Role::waiter:
        return {Permission::floor};
    case Role::kitchen:
        return {Permission::kitchen};
    // A custom role has no defaults, so its permissions have to come from elsewhere.
    case Role::custom:
        return {};
    }
    return {};
}

} // namespace pelvo
