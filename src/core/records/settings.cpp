/*
 * Reads settings and staff JSON into records and writes the bill rules back to JSON. The fromJson
 * methods run a JsonReader over the object, read the fields one after another and leave the
 * verdict to finish(), so there is no check after each field. A nested block with a reader of its
 * own has to pass its error up to the outer one. Some staff fields are read by hand, because an
 * odd role, status or date should not reject the account.
 */
#include "settings.h"
#include "jsonreader.h"

namespace pelvo {

using namespace Qt::StringLiterals;

// Built on the first call and shared afterwards, which makes returning a reference valid. As a
// function-local static it is also ready for a BillRules created during start-up, whose m_reasons
// initialiser calls this.
const QStringList &defaultAdjustReasons()
{
    static const QStringList reasons = {u"Müdavim"_s, u"Personel"_s, u"Şikayet"_s, u"Kampanya"_s, u"Diğer"_s};
    return reasons;
}

// The order matters: BusinessSettings::fromJson walks this list, so enabled methods come out in
// this order whatever order was sent.
const QStringList &canonicalPaymentMethods()
{
    static const QStringList methods = {u"cash"_s, u"card"_s, u"meal_voucher"_s, u"on_account"_s};
    return methods;
}

ReadResult<BillRules> BillRules::fromJson(const QJsonObject &json)
{
    // The fallbacks repeat the member initialisers of BillRules, so change both together: a
    // missing block yields BillRules(), an empty object passes through these calls, and the two
    // should be equal.
    JsonReader r(json, u"BillRules");
    const bool discounts = r.boolean("discounts_enabled"_L1, true), comps = r.boolean("comps_enabled"_L1, true),
               writeoffs = r.boolean("writeoffs_enabled"_L1, true), tips = r.boolean("tips_enabled"_L1, true);
    const qint64 pct = r.integerOr("service_charge_pct"_L1, 0), maxDiscount = r.integerOr("manager_max_discount_pct"_L1, 100),
                 maxWriteoff = r.integerOr("max_writeoff"_L1, 0), autoWriteoff = r.integerOr("auto_writeoff_up_to"_L1, 0);
    QStringList reasons = r.textList("reasons"_L1);
    if (reasons.isEmpty())
        reasons = defaultAdjustReasons();
    return r.finish(BillRules(discounts, comps, writeoffs, tips, pct, maxDiscount, maxWriteoff, autoWriteoff, std::move(reasons)));
}

ReadResult<BillRules> readBillRules(const QJsonValue &block)
{
    // QJsonObject::value() gives undefined for a missing key, so an absent and a null block end
    // alike. A block of any other non-object type is an error, not a default.
    if (block.isUndefined() || block.isNull())
        return BillRules();
    if (!block.isObject())
        return ReadResult<BillRules>::failure(u"BillRules: \"bills\" must be an object"_s);
    return BillRules::fromJson(block.toObject());
}

// Writes every rule, defaults included, under the keys fromJson reads. An empty reason list does
// not survive the round trip: it is written as [] and read back as the five defaults.
QJsonObject BillRules::toJson() const
{
    // QJsonObject keeps keys sorted; the order the service reads them in does not matter.
    return QJsonObject{
        {u"discounts_enabled"_s, m_discountsEnabled},
        {u"comps_enabled"_s, m_compsEnabled},
        {u"writeoffs_enabled"_s, m_writeoffsEnabled},
        {u"tips_enabled"_s, m_tipsEnabled},
        {u"service_charge_pct"_s, m_servicePct},
        {u"manager_max_discount_pct"_s, m_managerMaxDiscountPct},
        {u"max_writeoff"_s, m_maxWriteoff},
        {u"auto_writeoff_up_to"_s, m_autoWriteoffUpTo},
        {u"reasons"_s, QJsonArray::fromStringList(m_reasons)},
    };
}

ReadResult<BusinessSettings> BusinessSettings::fromJson(const QJsonObject &json)
{
    const QJsonValue payments = json.value("payments"_L1);
    // Without a payments block the built-in settings are returned at once, and delegation and
    // bills are not looked at.
    if (payments.isUndefined() || payments.isNull())
        return BusinessSettings();
    JsonReader r(json, u"BusinessSettings");
    if (!payments.isObject()) {
        r.wrongType("payments"_L1, u"an object");
        return r.finish(BusinessSettings());
    }
    // Needs a name of its own: the reader keeps a reference, and a temporary would be gone after
    // the next line.
    const QJsonObject p = payments.toObject();
    JsonReader pr(p, u"BusinessSettings.payments");
    QStringList methods = BusinessSettings().enabledMethods();
    // Absent or null keeps cash and card, but a sent list decides alone, and an empty one enables
    // nothing. Walking the canonical list drops unknown names and repeats and fixes the order:
    // "card", "cash", "card", "x" becomes "cash", "card".
    if (const QJsonValue m = p.value("enabled_methods"_L1); !m.isUndefined() && !m.isNull()) {
        const QStringList sent = pr.textList("enabled_methods"_L1);
        methods.clear();
        for (const QString &c : canonicalPaymentMethods()) {
            if (sent.contains(c))
                methods.append(c);
        }
    }
    const bool split = pr.boolean("split_enabled"_L1, true);
    // pr holds its errors separately, so without this step a bad payments field would not fail the
    // settings.
    if (pr.failed())
        r.fail(pr.error());
    QStringList delegation;
    if (const QJsonValue d = json.value("delegation"_L1); d.isObject()) {
        const QJsonObject delegationObject = d.toObject();  // the reader keeps a reference to it
        JsonReader dr(delegationObject, u"BusinessSettings.delegation");
        delegation = dr.textList("manager"_L1);
        if (dr.failed())
            r.fail(dr.error());
    } else if (!d.isUndefined() && !d.isNull()) {
        r.wrongType("delegation"_L1, u"an object");
    }
    auto bills = readBillRules(json.value("bills"_L1));
    if (!bills.ok())
        r.fail(bills.error());
    // On a failed read the default rules only fill the argument, since r already carries the
    // error.
    return r.finish(BusinessSettings(std::move(methods), split, std::move(delegation),
                                     bills.ok() ? bills.value() : BillRules()));
}

namespace {
// Lenient: only a non-empty text that reads as a date-time counts.
std::optional<QDateTime> lenientDateTime(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    return tryParseDateTime(v.toString());
}
} // namespace

ReadResult<StaffMember> StaffMember::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"StaffMember");
    QString id = r.text("id"_L1);
    QString email = r.textOr("email"_L1), name = r.textOr("name"_L1);
    const QJsonValue roleValue = json.value("role"_L1);
    // A missing role, or one that is not text, leaves this empty. It is passed to the constructor
    // below so that roleKnown() can tell a real waiter from a fallback.
    const QString roleText = roleValue.isString() ? roleValue.toString() : QString();
    const Role role = parseRole(roleText);
    const QJsonValue status = json.value("status"_L1);
    // Only a missing status defaults to active. Null, a number or any other text means inactive,
    // and the match is exact, so "Active" is inactive too.
    const bool active = status.isUndefined() || (status.isString() && status.toString() == u"active");
    QStringList branchIds = r.textList("branch_ids"_L1);
    const QJsonValue perms = json.value("permissions"_L1);
    QList<Permission> permissions = perms.isArray() ? parsePermissions(perms.toArray()) : QList<Permission>();
    const bool mustChange = r.boolean("must_change_password"_L1, false);
    // An unreadable time is dropped here instead of failing the whole member.
    std::optional<QDateTime> lastLogin = lenientDateTime(json.value("last_login_at"_L1));
    return r.finish(StaffMember(std::move(id), std::move(email), std::move(name), role, active, std::move(branchIds),
                                std::move(permissions), mustChange, std::move(lastLogin), roleText));
}

ReadResult<StaffCredentials> StaffCredentials::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"StaffCredentials");
    // Reuses the member reader, so role, status and permissions follow the same rules as for an
    // account read by itself.
    StaffMember staff = r.nested<StaffMember>("staff"_L1, &StaffMember::fromJson);
    QString password = r.text("temporary_password"_L1);
    std::optional<QDateTime> expires = lenientDateTime(json.value("temporary_password_expires_at"_L1));
    return r.finish(StaffCredentials(std::move(staff), std::move(password), std::move(expires)));
}

} // namespace pelvo
