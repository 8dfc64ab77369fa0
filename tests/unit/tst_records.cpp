/*
 * Checks that the records read their JSON with the right defaults, refuse bad input with an error
 * naming the key, compare and hash by value, and hide tokens in their text forms. Most reading
 * tests go through `readWith`, which picks a reader by name and turns its result into one string,
 * so a table row can hold reader, JSON and expected text. Further tests cover enumerations,
 * default permissions and date-times. The last group reads many objects in a row, because readers
 * carry what they learnt about key positions and values from one object to the next.
 */
#include "records/records.h"

#include <QJsonDocument>
#include <QTest>

#include <functional>

using namespace pelvo;

namespace {

// Stops the whole run on a malformed fixture. Otherwise a typo would give an empty object, and a
// row that expects a missing key could pass for the wrong reason.
QJsonObject obj(const char *json)
{
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(QByteArray(json), &e);
    if (e.error != QJsonParseError::NoError)
        qFatal("bad fixture: %s in %s", qPrintable(e.errorString()), json);
    // Well-formed JSON that is not an object, such as a list, still ends up as an empty object
    // here.
    return d.object();
}

// Reads with the named reader: the record's text form, or "error: " and the read error.
template<class T> QString show(const ReadResult<T> &r)
{
    // The "error: " prefix is what the failure tests look for, so it must stay the same here and
    // in `showPlain`.
    return r.ok() ? r.value().toString() : QStringLiteral("error: ") + r.error();
}
// For a record whose text the caller builds itself; BusinessSettings is read this way.
template<class T> QString showPlain(const ReadResult<T> &r, std::function<QString(const T &)> f)
{
    return r.ok() ? f(r.value()) : QStringLiteral("error: ") + r.error();
}

// The reader name must be a key of the table below. An unknown one yields an empty std::function,
// and calling that throws, so a new record type needs its entry here before a row can use it.
QString readWith(const QString &reader, const QJsonObject &json)
{
    // Static, so the table is built on the first call and shared by the rows that follow.
    static const QHash<QString, std::function<QString(const QJsonObject &)>> readers = {
        {"TenantInfo", [](auto &j) { return show(TenantInfo::fromJson(j)); }},
        {"AppUser", [](auto &j) { return show(AppUser::fromJson(j)); }},
        {"LoginOutcome", [](auto &j) { return show(LoginOutcome::fromJson(j)); }},
        {"Branch", [](auto &j) { return show(Branch::fromJson(j)); }},
        {"ManagedBranch", [](auto &j) { return show(ManagedBranch::fromJson(j)); }},
        {"TableInfo", [](auto &j) { return show(TableInfo::fromJson(j)); }},
        {"Bill", [](auto &j) { return show(Bill::fromJson(j)); }},
        {"BillItem", [](auto &j) { return show(BillItem::fromJson(j)); }},
        {"Payment", [](auto &j) { return show(Payment::fromJson(j)); }},
        {"Adjustment", [](auto &j) { return show(Adjustment::fromJson(j)); }},
        {"ClosedBillEntry", [](auto &j) { return show(ClosedBillEntry::fromJson(j)); }},
        {"PlacedOrder", [](auto &j) { return show(PlacedOrder::fromJson(j)); }},
        {"ActivityEntry", [](auto &j) { return show(ActivityEntry::fromJson(j)); }},
        {"Product", [](auto &j) { return show(Product::fromJson(j)); }},
        {"Category", [](auto &j) { return show(Category::fromJson(j)); }},
        {"DailyReport", [](auto &j) { return show(DailyReport::fromJson(j)); }},
        {"StaffMember", [](auto &j) { return show(StaffMember::fromJson(j)); }},
        {"StaffCredentials", [](auto &j) { return show(StaffCredentials::fromJson(j)); }},
        {"BusinessSettings", [](auto &j) {
             return showPlain<BusinessSettings>(BusinessSettings::fromJson(j), [](const BusinessSettings &s) {
                 const BillRules &b = s.bills();
                 // The first `arg` call fills %1 to %3 together; each later one fills the lowest
                 // marker left. The arguments must therefore stay in marker order. The four
                 // switches print as 0 or 1 without separators: "1110" means that tips alone are
                 // off.
                 return QStringLiteral("%1 split=%2 deleg=%3 rules=%4%5%6%7 %8/%9/%10/%11 %12")
                     .arg(s.enabledMethods().join(','), textform::valueText(s.splitEnabled()),
                          s.managerDelegation().join(','))
                     .arg(b.discountsEnabled()).arg(b.compsEnabled()).arg(b.writeoffsEnabled()).arg(b.tipsEnabled())
                     .arg(b.servicePct()).arg(b.managerMaxDiscountPct()).arg(b.maxWriteoff()).arg(b.autoWriteoffUpTo())
                     .arg(b.reasons().join(','));
             });
         }},
    };
    return readers.value(reader)(json);
}

// Also the text that some rows edit with `replace`, for example to drop the slug, so its spacing
// matters.
const char *kTenant = R"("tenant": {"id": "te_1", "slug": "kafe", "name": "Kafe"})";

// `extra` is pasted in behind the last key, so it is either empty or starts with a comma.
QByteArray user(const char *extra)
{
    // Rows make broken users by replacing exact pieces of this text, spaces included. If a piece
    // no longer matches, `replace` changes nothing and the row tests a valid user.
    return QByteArray(R"({"id": "us_1", "email": "a@b.c", "name": "Ada", "role": "manager", )") + kTenant
        + R"(, "password_expires_at": "2025-06-01T10:00:00Z")" + extra + "}";
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private slots:
    void readers_data();
    void readers();
    void readFailures_data();
    void readFailures();
    void numbers_data();
    void numbers();
    void userPermissions_data();
    void userPermissions();
    void equalityAndHash_data();
    void equalityAndHash();
    void enumerations_data();
    void enumerations();
    void defaultPermissions();
    void tokensAreRedacted();
    void dateTimes_data();
    void dateTimesAsQtReads_data();
    void dateTimesAsQtReads();
    void dateTimes();
    void objectsOfOneKindInARow();
    void objectsOfManySizesAndKeys();
};

// The defaults a reader applies, seen through the text form (which prints every field).
void TestRecords::readers_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("expected");

    QTest::newRow("tenant, deletion null") << "TenantInfo" << QByteArray(R"({"id":"t","slug":"s","name":"n","deletion_due_at":null})")
        << "TenantInfo(id: t, slug: s, name: n, deletionDueAt: null)";
    // A deletion date of another JSON type reads as none, yet a text that is no date fails the
    // read; the failure rows hold that case.
    QTest::newRow("tenant, deletion a number") << "TenantInfo" << QByteArray(R"({"id":"t","slug":"s","name":"n","deletion_due_at":5})")
        << "TenantInfo(id: t, slug: s, name: n, deletionDueAt: null)";
    // 21:00 at +03:00 is 18:00 UTC; text forms print instants in UTC.
    QTest::newRow("tenant, deletion with offset") << "TenantInfo"
        << QByteArray(R"({"id":"t","slug":"s","name":"n","deletion_due_at":"2025-03-01T21:00:00+03:00"})")
        << "TenantInfo(id: t, slug: s, name: n, deletionDueAt: 2025-03-01T18:00:00.000Z)";
    // Role names are matched with their case, so "Owner" is unknown and falls back to waiter. With
    // no permission list given, the permissions follow that fallback role: floor alone.
    QTest::newRow("user, role in other case, no branch ids") << "AppUser"
        << user("").replace("\"manager\"", "\"Owner\"")
        << "AppUser(id: us_1, email: a@b.c, name: Ada, role: Role.waiter, tenant: TenantInfo(id: te_1, slug: kafe, "
           "name: Kafe, deletionDueAt: null), branchIds: [], passwordExpiresAt: 2025-06-01T10:00:00.000Z, "
           "permissions: {Permission.floor})";
    // A status the reader doesn't know counts as signed in and needs no token. The user is a
    // manager, but the explicit list replaces the manager's defaults, leaving just floor.
    QTest::newRow("outcome, unknown status signs in") << "LoginOutcome"
        << QByteArray(R"({"status":"weird","user":)") + user(R"(, "permissions": ["floor"])") + "}"
        << "LoginOutcome.signedIn(user: AppUser(id: us_1, email: a@b.c, name: Ada, role: Role.manager, tenant: "
           "TenantInfo(id: te_1, slug: kafe, name: Kafe, deletionDueAt: null), branchIds: [], passwordExpiresAt: "
           "2025-06-01T10:00:00.000Z, permissions: {Permission.floor}))";
    QTest::newRow("branch without address") << "Branch" << QByteArray(R"({"id":"br_1","slug":"m","name":"Main","address":null})")
        << "Branch(id: br_1, slug: m, name: Main, address: null)";
    // `created_at` is not part of this record, so its text, which is no date, does no harm.
    QTest::newRow("managed branch defaults active") << "ManagedBranch" << QByteArray(R"({"id":"br_1","slug":"m","name":"Main","created_at":"x"})")
        << "ManagedBranch(id: br_1, slug: m, name: Main, address: null, isActive: true)";
    QTest::newRow("table defaults") << "TableInfo" << QByteArray(R"({"id":"tb_1","branch_id":"br_1","name":"T1"})")
        << "TableInfo(id: tb_1, branchId: br_1, name: T1, area: , isActive: true, qrCode: , capacity: null, bill: null)";
    // A null session means the same as an absent one: the table has no open bill.
    QTest::newRow("table, session null") << "TableInfo" << QByteArray(R"({"id":"tb_1","branch_id":"br_1","name":"T1","session":null,"capacity":4})")
        << "TableInfo(id: tb_1, branchId: br_1, name: T1, area: , isActive: true, qrCode: , capacity: 4, bill: null)";
    // The nested session object becomes the table's bill summary, with its milliseconds kept.
    QTest::newRow("table with open bill") << "TableInfo"
        << QByteArray(R"({"id":"tb_1","branch_id":"br_1","name":"T1","session":{"id":"se_1","total":1250,"item_count":3,"opened_at":"2025-03-01T18:04:05.120Z"}})")
        << "TableInfo(id: tb_1, branchId: br_1, name: T1, area: , isActive: true, qrCode: , capacity: null, "
           "bill: OpenBillSummary(id: se_1, total: 1250, itemCount: 3, openedAt: 2025-03-01T18:04:05.120Z))";
    // Two kinds of default meet here: `comp_total` is null and reads as 0, while the absent
    // subtotal stays null, so "not given" can be told from zero. The total of 99.9 is cut to 99.
    QTest::newRow("bill defaults, void status") << "Bill"
        << QByteArray(R"({"id":"se_1","branch_id":"br_1","table_id":"tb_1","table_name":"T1","status":"void","total":99.9,"opened_at":"2025-03-01T18:00:00Z","comp_total":null})")
        << "Bill(id: se_1, branchId: br_1, tableId: tb_1, tableName: T1, status: BillStatus.voided, total: 99, "
           "openedAt: 2025-03-01T18:00:00.000Z, items: [], payments: [], guestCount: null, subtotal: null, compTotal: 0, "
           "discountTotal: 0, serviceCharge: 0, servicePct: 0, serviceWaived: false, writeoff: 0, tip: 0, adjustments: [])";
    // The negative amount is kept as it is; `reversal_of` links the payment to the one it takes
    // back.
    QTest::newRow("bill, unknown status is open") << "Bill"
        << QByteArray(R"({"id":"s","branch_id":"b","table_id":"t","table_name":"n","status":"paid","total":0,"opened_at":"2025-03-01T18:00:00Z","payments":[{"method":"cash","amount":-500,"reversal_of":"pa_1"}]})")
        << "Bill(id: s, branchId: b, tableId: t, tableName: n, status: BillStatus.open, total: 0, "
           "openedAt: 2025-03-01T18:00:00.000Z, items: [], payments: [Payment(method: cash, amount: -500, customer: null, "
           "reversalOf: pa_1)], guestCount: null, subtotal: null, compTotal: 0, discountTotal: 0, serviceCharge: 0, "
           "servicePct: 0, serviceWaived: false, writeoff: 0, tip: 0, adjustments: [])";
    // An absent preparation status reads as "served", and a status other than "cancelled" leaves
    // the item uncancelled.
    QTest::newRow("item defaults") << "BillItem"
        << QByteArray(R"({"id":"it_1","product_id":"pr_1","product_name":"Tea","unit_price":50,"quantity":2,"status":"active","waiter_id":"us_1","created_at":"2025-03-01T18:00:00Z"})")
        << "BillItem(id: it_1, productId: pr_1, productName: Tea, unitPrice: 50, quantity: 2, note: , cancelled: false, "
           "waiterId: us_1, createdAt: 2025-03-01T18:00:00.000Z, cancelReason: null, prepStatus: served)";
    // The preparation status is held as text, so a value that is no known status passes through
    // unchanged.
    QTest::newRow("item cancelled, prep text kept") << "BillItem"
        << QByteArray(R"({"id":"it_1","product_id":"pr_1","product_name":"Tea","unit_price":50,"quantity":2,"status":"cancelled","waiter_id":"us_1","created_at":"2025-03-01T18:00:00Z","cancel_reason":"spilt","prep_status":"plated"})")
        << "BillItem(id: it_1, productId: pr_1, productName: Tea, unitPrice: 50, quantity: 2, note: , cancelled: true, "
           "waiterId: us_1, createdAt: 2025-03-01T18:00:00.000Z, cancelReason: spilt, prepStatus: plated)";
    QTest::newRow("adjustment defaults") << "Adjustment" << QByteArray(R"({"id":"ad_1","kind":"comp"})")
        << "Adjustment(id: ad_1, kind: comp, amount: 0, itemId: null, valueType: null, value: 0, reason: )";
    // `opened_by` is lenient: a number reads as an empty text instead of failing the entry. The
    // absent `closed_by` stays null.
    QTest::newRow("closed entry, opened_by not a text") << "ClosedBillEntry"
        << QByteArray(R"({"id":"s","branch_id":"b","table_id":"t","table_name":"n","status":"closed","total":0,"opened_at":"2025-03-01T18:00:00Z","opened_by":7,"closed_at":"2025-03-01T19:00:00Z"})")
        << "ClosedBillEntry(bill: Bill(id: s, branchId: b, tableId: t, tableName: n, status: BillStatus.closed, total: 0, "
           "openedAt: 2025-03-01T18:00:00.000Z, items: [], payments: [], guestCount: null, subtotal: null, compTotal: 0, "
           "discountTotal: 0, serviceCharge: 0, servicePct: 0, serviceWaived: false, writeoff: 0, tip: 0, adjustments: []), "
           "openedBy: , closedBy: null, closedAt: 2025-03-01T19:00:00.000Z)";
    // With no actor id the actor is null, whereas the absent action, role and ip become empty
    // texts. The entity is read but not printed.
    QTest::newRow("audit entry by the system, offset time") << "ActivityEntry"
        << QByteArray(R"({"id":"al_1","created_at":"2025-03-01T21:04:05.120+03:00","before":null,"entity":"user"})")
        << "ActivityEntry(id: al_1, action: , createdAt: 2025-03-01T18:04:05.120Z, actorId: null, actorRole: , branchId: null, ip: , before: null, after: null)";
    // The before and after objects print as compact JSON.
    QTest::newRow("audit entry, every key") << "ActivityEntry"
        << QByteArray(R"({"id":"al_2","action":"table.updated","created_at":"2025-03-01T18:00:00Z","actor_id":"us_2","actor_role":"manager","branch_id":"br_1","before":{"name":"A"},"after":{"name":"B"},"ip":"10.0.0.5","entity":"table","entity_id":"tb_1"})")
        << "ActivityEntry(id: al_2, action: table.updated, createdAt: 2025-03-01T18:00:00.000Z, actorId: us_2, actorRole: manager, branchId: br_1, ip: 10.0.0.5, before: {\"name\":\"A\"}, after: {\"name\":\"B\"})";
    // An empty image address counts as none, and the price of 450.9 is cut to 450.
    QTest::newRow("product defaults, empty image") << "Product"
        << QByteArray(R"({"id":"pr_1","category_id":"ca_1","name":"Tea","price":450.9,"image_url":""})")
        << "Product(id: pr_1, categoryId: ca_1, name: Tea, description: , price: 450, isActive: true, allergens: [], "
           "imageUrl: null, effectivePrice: null, priceOverride: null, isAvailable: null)";
    // A translation is kept when it is an object with a name that isn't empty. "de" has an empty
    // name and "fr" is a bare text, so English alone remains.
    QTest::newRow("category translations") << "Category"
        << QByteArray(R"({"id":"ca_1","name":"İçecek","translations":{"en":{"name":"Drinks"},"de":{"name":""},"fr":"Boissons"}})")
        << "Category(id: ca_1, name: İçecek, icon: , sort: 0, imageUrl: null, isActive: true, nameTranslations: {en: Drinks})";
    // No key of a report is required: an empty object gives zeros, empty lists and the currency
    // TRY.
    QTest::newRow("empty report") << "DailyReport" << QByteArray("{}")
        << "DailyReport(date: , currency: TRY, revenue: 0, byMethod: {}, closedBills: 0, voidBills: 0, averageBill: 0, "
           "openBills: 0, openBillsTotal: 0, cancelledItems: 0, cancelledAmount: 0, topProducts: [], waiters: [], "
           "receivablesOpen: 0, collectedTotal: 0, adjustments: Adjustments(grossSales: 0, discounts: 0, comps: 0, "
           "writeoffs: 0, serviceCharges: 0, netRevenue: 0, tips: 0, byReason: [], byStaff: []), compare: null, "
           "products: [], guests: 0, perGuest: 0, avgTableMinutes: 0, byHour: [], byCategory: [], byArea: [], prep: [], "
           "cancelReasons: [], byBranch: [])";
    // Several fallbacks at once: the date comes from "from", and the products copy the top
    // products because their own key is absent. A product without a name shows a dash. The
    // incomplete comparison is dropped without failing the report. -3.5 is cut toward zero to -3,
    // and 12.9 to 12.
    QTest::newRow("report: from as date, products fall back, bad compare dropped") << "DailyReport"
        << QByteArray(R"({"from":"2025-03-01","revenue":-3.5,"top_products":[{"quantity":2}],"compare":{"from":"2025-02-01"},"by_method":{"cash":12.9}})")
        << "DailyReport(date: 2025-03-01, currency: TRY, revenue: -3, byMethod: {cash: 12}, closedBills: 0, voidBills: 0, "
           "averageBill: 0, openBills: 0, openBillsTotal: 0, cancelledItems: 0, cancelledAmount: 0, topProducts: "
           "[TopProduct(name: —, quantity: 2, revenue: 0, category: )], waiters: [], receivablesOpen: 0, collectedTotal: 0, "
           "adjustments: Adjustments(grossSales: 0, discounts: 0, comps: 0, writeoffs: 0, serviceCharges: 0, netRevenue: 0, "
           "tips: 0, byReason: [], byStaff: []), compare: null, products: [TopProduct(name: —, quantity: 2, revenue: 0, "
           "category: )], guests: 0, perGuest: 0, avgTableMinutes: 0, byHour: [], byCategory: [], byArea: [], prep: [], "
           "cancelReasons: [], byBranch: [])";
    // Staff are read leniently: a bad login date gives none, the unknown permission is dropped,
    // and without a role the member is a waiter. The listed permissions are kept as given and not
    // replaced by that role's defaults.
    QTest::newRow("staff defaults") << "StaffMember" << QByteArray(R"({"id":"us_2","status":"disabled","last_login_at":"bad","permissions":["kitchen","x"]})")
        << "StaffMember(id: us_2, email: , name: , role: Role.waiter, roleText: , active: false, branchIds: [], "
           "permissions: [Permission.kitchen], mustChangePassword: false, lastLoginAt: null)";
    // Tips are switched off in the JSON, yet all four rules print as 1: without a "payments"
    // object the built-in settings are used as a whole and "bills" has no effect.
    QTest::newRow("settings without payments: built-in") << "BusinessSettings" << QByteArray(R"({"bills":{"tips_enabled":false}})")
        << "cash,card split=true deleg= rules=1111 0/100/0/0 Müdavim,Personel,Şikayet,Kampanya,Diğer";
    // Here "payments" is present, so the bills count. Of the methods, the unknown one is dropped,
    // the double one kept once, and cash comes before on_account whatever the order sent. A null
    // switch and an empty reason list keep their defaults, and 250.7 is cut to 250.
    QTest::newRow("settings: methods filtered, null switch, empty reasons") << "BusinessSettings"
        << QByteArray(R"({"payments":{"enabled_methods":["on_account","bitcoin","cash","cash"]},"delegation":{"manager":["payments"]},"bills":{"comps_enabled":null,"tips_enabled":false,"max_writeoff":250.7,"reasons":[]}})")
        << "cash,on_account split=true deleg=payments rules=1110 0/100/250/0 Müdavim,Personel,Şikayet,Kampanya,Diğer";
}

void TestRecords::readers()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, json);
    QFETCH(QString, expected);
    // Compares the full text, so a field added to a record's text form has to be added to the rows
    // of that record.
    QCOMPARE(readWith(reader, obj(json.constData())), expected);
}

// A required key absent, null or of the wrong type, and a malformed date-time, fail the read; the
// error names the key.
void TestRecords::readFailures_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("json");
    // Held with its quotes, so that "id" is not found inside "branch_id".
    QTest::addColumn<QString>("keyInError");

    // The comma behind the role is removed with it to keep the JSON well-formed, since `obj` stops
    // the run otherwise.
    QTest::newRow("user: role missing") << "AppUser" << user("").replace(R"("role": "manager", )", "") << "\"role\"";
    QTest::newRow("user: tenant not an object") << "AppUser"
        << QByteArray(R"({"id":"u","email":"e","name":"n","role":"owner","tenant":"kafe","password_expires_at":"2025-06-01T10:00:00Z"})") << "\"tenant\"";
    QTest::newRow("user: tenant slug missing") << "AppUser" << user("").replace(R"("slug": "kafe", )", "") << "\"slug\"";
    // The shape of the date is right but month 13 doesn't exist, so checking the shape would not
    // be enough.
    QTest::newRow("user: expiry malformed") << "AppUser" << user("").replace("2025-06-01T10:00:00Z", "2025-13-01T10:00:00Z") << "\"password_expires_at\"";
    QTest::newRow("user: expiry null") << "AppUser" << user("").replace("\"2025-06-01T10:00:00Z\"", "null") << "\"password_expires_at\"";
    QTest::newRow("user: id a number") << "AppUser" << user("").replace("\"us_1\"", "1") << "\"id\"";
    // One entry of the wrong type fails the list of branch ids; it is not skipped as unknown
    // permissions are.
    QTest::newRow("user: branch ids not texts") << "AppUser" << user(R"(, "branch_ids": [1])") << "\"branch_ids\"";
    QTest::newRow("tenant: malformed deletion date") << "TenantInfo"
        << QByteArray(R"({"id":"t","slug":"s","name":"n","deletion_due_at":"soon"})") << "\"deletion_due_at\"";
    QTest::newRow("outcome: user missing") << "LoginOutcome" << QByteArray(R"({"status":"ok"})") << "\"user\"";
    // The token is required by the status: the same user without it would read fine under a status
    // that signs in.
    QTest::newRow("outcome: totp token missing") << "LoginOutcome"
        << QByteArray(R"({"status":"totp_required","user":)") + user("") + "}" << "\"totp_token\"";
    QTest::newRow("outcome: change token missing") << "LoginOutcome"
        << QByteArray(R"({"status":"password_change_required","user":)") + user("") + "}" << "\"change_token\"";
    QTest::newRow("branch: slug a number") << "Branch" << QByteArray(R"({"id":"b","slug":3,"name":"n"})") << "\"slug\"";
    // Null would mean no open bill, but a text is neither that nor an object.
    QTest::newRow("table: session a text") << "TableInfo" << QByteArray(R"({"id":"t","branch_id":"b","name":"n","session":"se_1"})") << "\"session\"";
    QTest::newRow("table: open bill date missing") << "TableInfo"
        << QByteArray(R"({"id":"t","branch_id":"b","name":"n","session":{"id":"s","total":1,"item_count":1}})") << "\"opened_at\"";
    QTest::newRow("bill: service charge a text") << "Bill"
        << QByteArray(R"({"id":"s","branch_id":"b","table_id":"t","table_name":"n","status":"open","total":0,"opened_at":"2025-03-01T18:00:00Z","service_charge":"5"})") << "\"service_charge\"";
    // The error gives the position in the list too, counted from 0.
    QTest::newRow("bill: item not an object") << "Bill"
        << QByteArray(R"({"id":"s","branch_id":"b","table_id":"t","table_name":"n","status":"open","total":0,"opened_at":"2025-03-01T18:00:00Z","items":[null]})") << "\"items\"[0]";
    // The item is broken, not the bill, and the error of the outer record still carries the inner
    // key.
    QTest::newRow("bill: item price missing") << "Bill"
        << QByteArray(R"({"id":"s","branch_id":"b","table_id":"t","table_name":"n","status":"open","total":0,"opened_at":"2025-03-01T18:00:00Z","items":[{"id":"i","product_id":"p","product_name":"x","quantity":1,"waiter_id":"w","created_at":"2025-03-01T18:00:00Z"}]})") << "\"unit_price\"";
    QTest::newRow("bill: waived a text") << "Bill"
        << QByteArray(R"({"id":"s","branch_id":"b","table_id":"t","table_name":"n","status":"open","total":0,"opened_at":"2025-03-01T18:00:00Z","service_charge_waived":"true"})") << "\"service_charge_waived\"";
    QTest::newRow("bill: status missing") << "Bill"
        << QByteArray(R"({"id":"s","branch_id":"b","table_id":"t","table_name":"n","total":0,"opened_at":"2025-03-01T18:00:00Z"})") << "\"status\"";
    QTest::newRow("closed entry: bad closing time") << "ClosedBillEntry"
        << QByteArray(R"({"id":"s","branch_id":"b","table_id":"t","table_name":"n","status":"closed","total":0,"opened_at":"2025-03-01T18:00:00Z","closed_at":"yesterday"})") << "\"closed_at\"";
    QTest::newRow("audit entry: time missing") << "ActivityEntry" << QByteArray(R"({"id":"al_1"})") << "\"created_at\"";
    QTest::newRow("audit entry: after a text") << "ActivityEntry"
        << QByteArray(R"({"id":"al_1","created_at":"2025-03-01T18:00:00Z","after":"x"})") << "\"after\"";
    // Being absent is fine for this key, as the system entry in `readers_data` shows, but null is
    // not; "before" accepts both.
    QTest::newRow("audit entry: entity null") << "ActivityEntry"
        << QByteArray(R"({"id":"al_1","created_at":"2025-03-01T18:00:00Z","entity_id":null})") << "\"entity_id\"";
    // The null in "replayed" must not be what gets reported; the error has to name the session.
    QTest::newRow("order: session missing") << "PlacedOrder" << QByteArray(R"({"order_id":"or_1","replayed":null})") << "\"session\"";
    QTest::newRow("product: price missing") << "Product" << QByteArray(R"({"id":"p","category_id":"c","name":"n"})") << "\"price\"";
    QTest::newRow("report: text in a number key") << "DailyReport" << QByteArray(R"({"revenue":"12"})") << "\"revenue\"";
    QTest::newRow("report: null row") << "DailyReport" << QByteArray(R"({"by_hour":[null]})") << "\"by_hour\"[0]";
    QTest::newRow("staff: id missing") << "StaffMember" << QByteArray(R"({"name":"n"})") << "\"id\"";
    QTest::newRow("credentials: staff not an object") << "StaffCredentials" << QByteArray(R"({"staff":[],"temporary_password":"p"})") << "\"staff\"";
    // The empty "payments" object is needed. Without it the built-in settings would be used, and
    // the bad switch would go unnoticed.
    QTest::newRow("settings: switch a text") << "BusinessSettings"
        << QByteArray(R"({"payments":{},"bills":{"tips_enabled":"yes"}})") << "\"tips_enabled\"";
    QTest::newRow("settings: methods not a list") << "BusinessSettings"
        << QByteArray(R"({"payments":{"enabled_methods":"cash"}})") << "\"enabled_methods\"";
}

void TestRecords::readFailures()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, json);
    QFETCH(QString, keyInError);
    const QString out = readWith(reader, obj(json.constData()));
    // Both checks are needed: the prefix shows that the read failed, and the key shows that it
    // failed for the reason the row is about.
    QVERIFY2(out.startsWith("error: "), qPrintable(out));
    QVERIFY2(out.contains(keyInError), qPrintable(out));
}

// Numbers beyond ±2^53, a fraction in a count, or another JSON type in a number key fail the read with
// the key named; money keeps the integer part. `@` in the fixture is replaced by the literal.
void TestRecords::numbers_data()
{
    QTest::addColumn<QString>("reader");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QByteArray>("literal");
    QTest::addColumn<QString>("expected");  // a part of the text form, or the start of the error

    const QByteArray payment = R"({"method":"cash","amount":@})";
    // The expected part ends in a comma so that it can't match the beginning of a longer number.
    QTest::newRow("money: 2^53") << "Payment" << payment << QByteArray("9007199254740992") << "amount: 9007199254740992,";
    QTest::newRow("money: -2^53") << "Payment" << payment << QByteArray("-9007199254740992") << "amount: -9007199254740992,";
    // This number has no exact double: converted, it becomes 2^53 and would pass the limit. The
    // range must therefore be checked on the whole number, before any conversion loses the last
    // digit.
    QTest::newRow("money: 2^53 + 1") << "Payment" << payment << QByteArray("9007199254740993") << "error: Payment: \"amount\" is out of range";
    QTest::newRow("money: -2^53 - 1") << "Payment" << payment << QByteArray("-9007199254740993") << "error: Payment: \"amount\" is out of range";
    QTest::newRow("money: 2^63 - 1") << "Payment" << payment << QByteArray("9223372036854775807") << "error: Payment: \"amount\" is out of range";
    // Too large for a qint64, so Qt holds it as a double. It has to be refused on that path as
    // well, before a cast to an integer, which would be undefined for such a value.
    QTest::newRow("money: 2^64") << "Payment" << payment << QByteArray("18446744073709551616") << "error: Payment: \"amount\" is out of range";
    QTest::newRow("money: 1e300") << "Payment" << payment << QByteArray("1e300") << "error: Payment: \"amount\" is out of range";
    QTest::newRow("money: -1e300") << "Payment" << payment << QByteArray("-1e300") << "error: Payment: \"amount\" is out of range";
    // Written with an exponent but whole, so it is accepted: 1.5e3 is 1500.
    QTest::newRow("money: exponent, whole") << "Payment" << payment << QByteArray("1.5e3") << "amount: 1500,";
    QTest::newRow("money: fraction dropped") << "Payment" << payment << QByteArray("1.5") << "amount: 1,";
    // Cut toward zero: -2.9 becomes -2, where rounding down would give -3.
    QTest::newRow("money: negative fraction toward zero") << "Payment" << payment << QByteArray("-2.9") << "amount: -2,";
    // The literal brings its own quotes, so the marker is replaced by a JSON text.
    QTest::newRow("money: text") << "Payment" << payment << QByteArray(R"("12")") << "error: Payment: \"amount\" must be a number";
    // For a required key null is reported as missing, not as the wrong type.
    QTest::newRow("money: null, required") << "Payment" << payment << QByteArray("null") << "error: Payment: \"amount\" is missing";

    const QByteArray item = R"({"id":"i","product_id":"p","product_name":"x","unit_price":50,"quantity":@,"waiter_id":"w","created_at":"2025-03-01T18:00:00Z"})";
    // Unlike money, a count is never cut: 1.5 pieces is an error and does not become 1.
    QTest::newRow("count: fraction") << "BillItem" << item << QByteArray("1.5") << "error: BillItem: \"quantity\" must be a whole number";
    // The value decides, not the spelling: 2.0 has no fraction and reads as 2.
    QTest::newRow("count: whole written with a fraction") << "BillItem" << item << QByteArray("2.0") << "quantity: 2,";
    QTest::newRow("count: 2^53 + 1") << "BillItem" << item << QByteArray("9007199254740993") << "error: BillItem: \"quantity\" is out of range";
    // Errors are nested from the outside in: the bill, then the list and position, then the item's
    // own error. The marker inside `item` is replaced along with the rest of the text.
    QTest::newRow("count: fraction inside a bill") << "Bill"
        << QByteArray(R"({"id":"s","branch_id":"b","table_id":"t","table_name":"n","status":"open","total":0,"opened_at":"2025-03-01T18:00:00Z","items":[)") + item + "]}"
        << QByteArray("0.5") << "error: Bill: \"items\"[0]: BillItem: \"quantity\" must be a whole number";

    const QByteArray table = R"({"id":"t","branch_id":"b","name":"n","capacity":@})";
    // For an optional count null stays null and does not turn into 0. Other values are held to the
    // same rules as a required count.
    QTest::newRow("optional count: null") << "TableInfo" << table << QByteArray("null") << "capacity: null,";
    QTest::newRow("optional count: fraction") << "TableInfo" << table << QByteArray("4.7") << "error: TableInfo: \"capacity\" must be a whole number";
    QTest::newRow("optional count: 1e300") << "TableInfo" << table << QByteArray("1e300") << "error: TableInfo: \"capacity\" is out of range";
    QTest::newRow("optional count: text") << "TableInfo" << table << QByteArray(R"("4")") << "error: TableInfo: \"capacity\" must be a number";

    const QByteArray adjustment = R"({"id":"a","kind":"discount","amount":@})";
    // Compare the payment rows: there a null amount fails, but an adjustment takes it as 0.
    QTest::newRow("money or 0: null") << "Adjustment" << adjustment << QByteArray("null") << "amount: 0,";
    QTest::newRow("money or 0: -2^53 - 1") << "Adjustment" << adjustment << QByteArray("-9007199254740993") << "error: Adjustment: \"amount\" is out of range";
    QTest::newRow("money or 0: text") << "Adjustment" << adjustment << QByteArray(R"("12")") << "error: Adjustment: \"amount\" must be a number";

    QTest::newRow("report: 1e300") << "DailyReport" << QByteArray(R"({"revenue":@})") << QByteArray("1e300") << "error: DailyReport: \"revenue\" is out of range";
    // Values in this map are named by their path, "by_method" and then the method, and the message
    // is worded differently from the one for plain keys.
    QTest::newRow("report: by method 2^53 + 1") << "DailyReport" << QByteArray(R"({"by_method":{"cash":@}})") << QByteArray("9007199254740993") << "error: DailyReport: \"by_method\".cash: the number is out of range";
    QTest::newRow("report: by method text") << "DailyReport" << QByteArray(R"({"by_method":{"cash":@}})") << QByteArray(R"("12")") << "error: DailyReport: \"by_method\".cash: a number was expected";
    // Null keeps the method in the map with 0 and does not drop it.
    QTest::newRow("report: by method null") << "DailyReport" << QByteArray(R"({"by_method":{"cash":@}})") << QByteArray("null") << "byMethod: {cash: 0}";
    // The limit belongs to the nested bill rules, so their name stands between the settings and
    // the key.
    QTest::newRow("settings: 1e300") << "BusinessSettings" << QByteArray(R"({"payments":{},"bills":{"max_writeoff":@}})") << QByteArray("1e300") << "error: BusinessSettings: BillRules: \"max_writeoff\" is out of range";
}

void TestRecords::numbers()
{
    QFETCH(QString, reader);
    QFETCH(QByteArray, json);
    QFETCH(QByteArray, literal);
    QFETCH(QString, expected);
    // Each `@` in the fixture is replaced, so a fixture used here must not hold another one, for
    // example in an e-mail address.
    const QString out = readWith(reader, obj(json.replace('@', literal).constData()));
    QVERIFY2(out.contains(expected), qPrintable(out));
    // Success and failure must match too, so that a part found by chance in the wrong kind of
    // output does not pass.
    QCOMPARE(out.startsWith("error: "), expected.startsWith("error: "));
}

// The user in these rows is a manager, so falling back to the role gives the thirteen keys below.
void TestRecords::userPermissions_data()
{
    QTest::addColumn<QByteArray>("extra");
    QTest::addColumn<QStringList>("keys");

    const QStringList managerDefaults = {"floor", "bills.close", "items.cancel", "bills.discount", "bills.comp",
                                         "history", "menu.manage", "tables.manage", "staff.manage", "reports",
                                         "audit", "reviews", "kitchen"};
    QTest::newRow("absent: role defaults") << QByteArray() << managerDefaults;
    QTest::newRow("null: role defaults") << QByteArray(R"(, "permissions": null)") << managerDefaults;
    QTest::newRow("not a list: role defaults") << QByteArray(R"(, "permissions": "floor")") << managerDefaults;
    // An empty list is an answer, not a gap: it takes all permissions away and must not bring back
    // the role's defaults.
    QTest::newRow("empty list: empty set") << QByteArray(R"(, "permissions": [])") << QStringList();
    // A list can also grant what the role lacks: `settings.payments` is not among the manager's
    // defaults. The keys come back in the fixed order, with floor first although it was sent
    // second.
    QTest::newRow("duplicates once, unknown dropped, canonical order")
        << QByteArray(R"(, "permissions": ["bills.close", "floor", "floor", "bills.fly", 3, "settings.payments"])")
        << QStringList{"floor", "bills.close", "settings.payments"};
}

void TestRecords::userPermissions()
{
    QFETCH(QByteArray, extra);
    QFETCH(QStringList, keys);
    const auto u = AppUser::fromJson(obj(user(extra.constData()).constData()));
    // Stops with the read error as the message, before the value is used below.
    QVERIFY2(u.ok(), qPrintable(u.error()));
    QCOMPARE(u->permissionKeys(), keys);
    // The keys are written from the set, so equal sizes show that no permission is held without a
    // key.
    QCOMPARE(u->permissions().size(), keys.size());
}

namespace {
// The pairs are compared while the rows are built. Just these two answers go into the table, so
// values of many types can share one column.
struct PairOutcome
{
    bool equal;
    bool hashesEqual;
};
template<class T> PairOutcome compare(const T &a, const T &b)
{
    // Equality is asked in both directions, so an operator that holds one way alone does not count
    // as equal.
    return {a == b && b == a, qHash(a) == qHash(b)};
}
// Each call builds the same user apart from the arguments given, so a row can differ in a single
// field.
AppUser sampleUser(QStringList branches = {"br_1", "br_2"},
                   PermissionSet perms = {Permission::floor, Permission::billsClose})
{
    return AppUser("us_1", "a@b.c", "Ada", Role::waiter, TenantInfo("te_1", "kafe", "Kafe", std::nullopt), branches,
                   QDateTime(QDate(2025, 6, 1), QTime(10, 0), Qt::UTC), perms);
}
// The defaults make a pair of payments, 100 and 200, that add up to the total and the subtotal of
// 300.
Bill sampleBill(QList<Payment> payments = {Payment("cash", 100, std::nullopt, std::nullopt),
                                           Payment("card", 200, std::nullopt, std::nullopt)},
                std::optional<qint64> subtotal = 300)
{
    return Bill("se_1", "br_1", "tb_1", "T1", BillStatus::open, 300, QDateTime(QDate(2025, 3, 1), QTime(18, 0), Qt::UTC),
                {}, payments, std::nullopt, subtotal, 0, 0, 0, 0, false, 0, 0, {});
}
TableInfo sampleTable(std::optional<OpenBillSummary> bill = std::nullopt)
{
    return TableInfo("tb_1", "br_1", "T1", "", true, "", std::nullopt, bill);
}
// The id also serves as the name, so products with different ids differ in both.
Product product(const QString &id)
{
    return Product(id, "ca_1", id, "", 100, true, {}, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
}
} // namespace

// Lets Qt Test store the type in a table column. It has to stand outside any namespace and after
// the complete type.
Q_DECLARE_METATYPE(PairOutcome)

// Pairs differing in one field each, and pairs that must stay equal; equal values hash alike.
void TestRecords::equalityAndHash_data()
{
    QTest::addColumn<PairOutcome>("outcome");
    QTest::addColumn<bool>("expectEqual");

    const QDateTime t0(QDate(2025, 3, 1), QTime(18, 0), Qt::UTC);
    // Permissions form a set: the order they were inserted in must affect neither equality nor the
    // hash.
    QTest::newRow("user: same permissions, other insertion order")
        << compare(sampleUser(), sampleUser({"br_1", "br_2"}, {Permission::billsClose, Permission::floor})) << true;
    // Branch ids are a list, so here the order does count.
    QTest::newRow("user: branch ids in another order")
        << compare(sampleUser(), sampleUser({"br_2", "br_1"})) << false;
    QTest::newRow("user: one permission more")
        << compare(sampleUser(), sampleUser({"br_1", "br_2"}, {Permission::floor, Permission::billsClose, Permission::audit})) << false;
    // The change sits one level down, in the tenant, and must still make the users differ.
    QTest::newRow("user: tenant deletion date set")
        << compare(sampleUser(), sampleUser().withTenant(sampleUser().tenant().withDeletionDueAt(t0))) << false;
    // 21:00 at +03:00 and 18:00 UTC are one instant, so the records are equal and their hashes
    // must agree although the stored offsets differ.
    QTest::newRow("same instant, other offset")
        << compare(TenantInfo("t", "s", "n", t0), TenantInfo("t", "s", "n", t0.toOffsetFromUtc(3 * 3600))) << true;
    QTest::newRow("auth: restoring equals restoring") << compare(AuthState::restoring(), AuthState()) << true;
    QTest::newRow("auth: signed out, notice differs")
        << compare(AuthState::signedOut("kafe"), AuthState::signedOut("kafe", QString("session_expired"))) << false;
    // An optional that holds an empty text is not the same as one that holds nothing.
    QTest::newRow("auth: signed out, absent slug vs empty slug")
        << compare(AuthState::signedOut(), AuthState::signedOut(QString())) << false;
    // The user is the same and the token empty, so the kind of state alone has to tell the two
    // apart.
    QTest::newRow("auth: signed in vs totp, same user")
        << compare(AuthState::signedIn(sampleUser()), AuthState::totpRequired(sampleUser(), QString())) << false;
    QTest::newRow("auth: change token differs")
        << compare(AuthState::mustChangePassword(sampleUser(), PasswordChangeReason::expired, "a"),
                   AuthState::mustChangePassword(sampleUser(), PasswordChangeReason::expired, "b")) << false;
    QTest::newRow("outcome: reason differs")
        << compare(LoginOutcome::passwordChangeRequired(sampleUser(), PasswordChangeReason::expired, "a"),
                   LoginOutcome::passwordChangeRequired(sampleUser(), PasswordChangeReason::firstLogin, "a")) << false;
    QTest::newRow("table: both without bill") << compare(sampleTable(), sampleTable()) << true;
    // The bill has zero items and a zero total, yet having it is different from having none.
    QTest::newRow("table: one with a bill")
        << compare(sampleTable(), sampleTable(OpenBillSummary("se_1", 0, 0, t0))) << false;
    QTest::newRow("bill: payments in another order")
        << compare(sampleBill(), sampleBill({Payment("card", 200, std::nullopt, std::nullopt),
                                             Payment("cash", 100, std::nullopt, std::nullopt)})) << false;
    // The payments are equal on both sides; just absent against 0 differs in the subtotal.
    QTest::newRow("bill: subtotal absent vs zero") << compare(sampleBill(sampleBill().payments(), std::nullopt),
                                                              sampleBill(sampleBill().payments(), 0)) << false;
    QTest::newRow("payment: customer present")
        << compare(Payment("on_account", 1, std::nullopt, std::nullopt),
                   Payment("on_account", 1, Customer("A", "1", ""), std::nullopt)) << false;
    // Carts compare by what is in them: the same products and quantities added in another order
    // are equal and hash alike.
    QTest::newRow("cart: lines added in another order")
        << compare(CartState({CartLine(product("a"), 1, ""), CartLine(product("b"), 2, "")}, false, std::nullopt),
                   CartState({CartLine(product("b"), 2, ""), CartLine(product("a"), 1, "")}, false, std::nullopt)) << true;
    QTest::newRow("cart: one quantity differs")
        << compare(CartState({CartLine(product("a"), 1, ""), CartLine(product("b"), 2, "")}, false, std::nullopt),
                   CartState({CartLine(product("a"), 1, ""), CartLine(product("b"), 3, "")}, false, std::nullopt)) << false;
    QTest::newRow("cart: pending key differs")
        << compare(CartState({}, false, std::nullopt), CartState({}, false, QString("k"))) << false;
    QTest::newRow("category: translations map")
        << compare(Category("c", "n", "", 0, std::nullopt, true, {{"en", "A"}, {"de", "B"}}),
                   Category("c", "n", "", 0, std::nullopt, true, {{"de", "B"}, {"en", "A"}})) << true;
    QTest::newRow("report: no compare on both") << compare(DailyReport(), DailyReport()) << true;
    // All values are zero or empty except one 1 in the nested adjustments, which must be enough to
    // make the reports differ.
    QTest::newRow("report: nested adjustments differ")
        << compare(DailyReport(), DailyReport("", "TRY", 0, {}, 0, 0, 0, 0, 0, 0, 0, {}, {}, 0, 0,
                                              Adjustments(0, 0, 0, 0, 0, 0, 1, {}, {}), std::nullopt, {}, 0, 0, 0, {},
                                              {}, {}, {}, {}, {})) << false;
    // Equality must see the tips switch even if the two hashes coincide; the hashes are not
    // checked for a pair that differs.
    QTest::newRow("bill rules: tips differ (hash alike)")
        << compare(BillRules(), BillRules(true, true, true, false, 0, 100, 0, 0, defaultAdjustReasons())) << false;
    QTest::newRow("settings: methods in another order")
        << compare(BusinessSettings({"cash", "card"}, true, {}, {}), BusinessSettings({"card", "cash"}, true, {}, {})) << false;
    QTest::newRow("span: unbounded") << compare(HistoryDateSpan(), HistoryDateSpan(std::nullopt, std::nullopt)) << true;
    QTest::newRow("span: one bound") << compare(HistoryDateSpan(), HistoryDateSpan(t0, std::nullopt)) << false;
}

void TestRecords::equalityAndHash()
{
    QFETCH(PairOutcome, outcome);
    QFETCH(bool, expectEqual);
    QCOMPARE(outcome.equal, expectEqual);
    // Equal values must hash alike, but different values may collide, so an equal hash is no
    // failure for unequal pairs.
    if (expectEqual)
        QVERIFY(outcome.hashesEqual);
}

// Actual and expected are both computed as texts while the rows are built, so enumerations of
// different types fit into one table.
void TestRecords::enumerations_data()
{
    QTest::addColumn<QString>("actual");
    QTest::addColumn<QString>("expected");

    // A misspelt role reads as waiter, whose default is the floor permission alone.
    QTest::newRow("role misspelt") << enumText(parseRole(u"managr")) << "Role.waiter";
    QTest::newRow("role empty") << enumText(parseRole(u"")) << "Role.waiter";
    QTest::newRow("role exact") << enumText(parseRole(u"kitchen")) << "Role.kitchen";
    QTest::newRow("station empty") << enumText(parseStation(u"")) << "Station.kitchen";
    QTest::newRow("station unknown") << enumText(parseStation(u"grill")) << "Station.kitchen";
    QTest::newRow("station bar") << enumText(parseStation(u"bar")) << "Station.bar";
    QTest::newRow("prep station none") << enumText(parsePrepStation(u"none")) << "PrepStation.none";
    // The fallback given is `queued`, so getting `ready` proves that the name was found.
    QTest::newRow("prep status by name") << enumText(enumFromName<PrepStatus>(u"ready", PrepStatus::queued)) << "PrepStatus.ready";
    QTest::newRow("table status text") << enumText(TableStatus::attention) << "TableStatus.attention";
    // The member can't be called `void`, a C++ keyword, so its name and its wire text differ; the
    // next row checks the way back.
    QTest::newRow("bill status void") << enumText(parseBillStatus(u"void")) << "BillStatus.voided";
    QTest::newRow("bill status wire") << wireText(BillStatus::voided) << "void";
    QTest::newRow("permission wire") << wireText(Permission::settingsPayments) << "settings.payments";
    QTest::newRow("permission text") << enumText(Permission::billsWriteoff) << "Permission.billsWriteoff";
    QTest::newRow("reason expired") << enumText(parsePasswordChangeReason(u"password_expired")) << "PasswordChangeReason.expired";
    // "expired" is the member's name, not its wire text, and so reads as the fallback, first
    // login.
    QTest::newRow("reason other") << enumText(parsePasswordChangeReason(u"expired")) << "PasswordChangeReason.firstLogin";
    QTest::newRow("preset wire") << wireText(ReportPreset::last7) << "last_7_days";
    // An empty text means that no preset is sent, and the row below makes sure that an empty text
    // reads back as no preset.
    QTest::newRow("custom sends no preset") << wireText(ReportPreset::custom) << "";
    QTest::newRow("no preset reads as none") << QString::number(reportPresetFromWire(u"").has_value()) << "0";
    QTest::newRow("auth kind") << enumText(AuthState::signedOut().kind()) << "AuthStateKind.signedOut";
    // `changeNeedsCash` is the fifth member, index 4. Inserting a member before it, or reordering,
    // breaks this row.
    QTest::newRow("members in order") << QString::number(enumMembers<CloseNeed>().indexOf(CloseNeed::changeNeedsCash)) << "4";
    // This order is the one in which a user's permission keys are listed, whatever order they were
    // sent in.
    QTest::newRow("permission keys canonical") << permissionWireKeys().join(',')
        << "floor,bills.close,items.cancel,bills.discount,bills.comp,bills.writeoff,bills.reopen,history,menu.manage,"
           "tables.manage,staff.manage,reports,audit,reviews,kitchen,settings.payments";
    QTest::newRow("restoring text") << AuthState::restoring().toString() << "AuthState.restoring()";
    QTest::newRow("signed out text") << AuthState::signedOut("kafe").toString() << "AuthState.signedOut(tenantSlug: kafe, notice: null)";
    QTest::newRow("cart text") << CartState({}, true, QString("k")).toString() << "CartState(lines: {}, sending: true, pendingKey: k)";
}

void TestRecords::enumerations()
{
    QFETCH(QString, actual);
    QFETCH(QString, expected);
    QCOMPARE(actual, expected);
}

void TestRecords::defaultPermissions()
{
    // The owner has all sixteen permissions, as many as there are wire keys in the row above for
    // the canonical order.
    QCOMPARE(defaultPermissionsFor(Role::owner).size(), 16);
    const PermissionSet manager = defaultPermissionsFor(Role::manager);
    // Thirteen are the sixteen without the three checked below, so a new permission also needs a
    // decision about the manager.
    QCOMPARE(manager.size(), 13);
    QVERIFY(!manager.contains(Permission::billsWriteoff));
    QVERIFY(!manager.contains(Permission::billsReopen));
    QVERIFY(!manager.contains(Permission::settingsPayments));
    QCOMPARE(defaultPermissionsFor(Role::waiter).toList(), QList<Permission>{Permission::floor});
    QCOMPARE(defaultPermissionsFor(Role::kitchen).toList(), QList<Permission>{Permission::kitchen});
    // A custom role grants nothing by itself; its permissions have to come from an explicit list.
    QVERIFY(defaultPermissionsFor(Role::custom).isEmpty());
}

// Tokens and one-time passwords are kept for the next call, but never appear in a text form.
void TestRecords::tokensAreRedacted()
{
    const QString secret = "tok-SECRET-123";
    const auto totp = LoginOutcome::fromJson(obj(
        (QByteArray(R"({"status":"totp_required","totp_token":")") + secret.toUtf8() + R"(","user":)" + user("") + "}").constData()));
    QVERIFY(totp.ok());
    // The accessor must still give the real token, as the next call needs it; the text form alone
    // hides it.
    QCOMPARE(totp->totpToken(), secret);
    const auto change = LoginOutcome::fromJson(obj(
        (QByteArray(R"({"status":"password_change_required","reason":"password_expired","change_token":")") + secret.toUtf8()
         + R"(","user":)" + user("") + "}").constData()));
    QVERIFY(change.ok());
    QCOMPARE(change->changeToken(), secret);
    QCOMPARE(change->reason(), PasswordChangeReason::expired);
    // An id is enough for the nested staff member, so the password is the one thing of interest
    // here.
    const auto creds = StaffCredentials::fromJson(obj((QByteArray(R"({"staff":{"id":"us_9"},"temporary_password":")")
                                                       + secret.toUtf8() + "\"}").constData()));
    QVERIFY(creds.ok());

    // The order matters, since the checks at the end pick entries 0 and 3 by position.
    const QStringList texts = {
        totp->toString(), change->toString(), creds->toString(),
        AuthState::totpRequired(sampleUser(), secret).toString(),
        AuthState::mustChangePassword(sampleUser(), PasswordChangeReason::firstLogin, secret).toString(),
    };
    // Two checks for each text: the token must not appear, and the placeholder must, which shows
    // that the field is still printed and not left out.
    for (const QString &t : texts) {
        QVERIFY2(!t.contains(secret), qPrintable(t));
        QVERIFY2(t.contains("<redacted>"), qPrintable(t));
    }
    QVERIFY(texts[0].startsWith("LoginOutcome.totpRequired(user: AppUser(id: "));
    // Pins the place of the placeholder: it stands for the token at the end, behind the user.
    QVERIFY(texts[3].endsWith(", totpToken: <redacted>)"));
}

void TestRecords::dateTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("utc");  // empty: does not read

    QTest::newRow("sandbox form") << "2025-03-01T18:04:05.120Z" << "2025-03-01T18:04:05.120Z";
    QTest::newRow("no fraction") << "2025-03-01T18:04:05Z" << "2025-03-01T18:04:05.000Z";
    // Digits past the milliseconds are dropped: 123 microseconds leave .000.
    QTest::newRow("six digits") << "2025-03-01T18:04:05.000123Z" << "2025-03-01T18:04:05.000Z";
    // A negative offset is added to reach UTC: 18:04:05 plus 2:30 is 20:34:05.
    QTest::newRow("negative offset") << "2025-03-01T18:04:05-02:30" << "2025-03-01T20:34:05.000Z";
    // Three hours back from 01:00 on 1 March is 22:00 on the day before, 28 February, as 2025 is
    // no leap year.
    QTest::newRow("offset crosses midnight") << "2025-03-01T01:00:00+03:00" << "2025-02-28T22:00:00.000Z";
    QTest::newRow("impossible month") << "2025-13-01T18:04:05Z" << "";
    QTest::newRow("not a date") << "soon" << "";
    QTest::newRow("empty") << "" << "";
}

void TestRecords::dateTimes()
{
    QFETCH(QString, text);
    QFETCH(QString, utc);
    const QDateTime dt = parseIsoDateTime(text);
    // An invalid date-time is turned into an empty text, which is how the rows mark a text that
    // must not read.
    QCOMPARE(dt.isValid() ? textform::dateTimeText(dt) : QString(), utc);
}

// Readers remember where keys sat and which values came last; objects of one kind and size that differ in
// keys or values, read in a row, must still read as each does alone.
void TestRecords::objectsOfOneKindInARow()
{
    // Ten keys each time. QJsonObject keeps its keys sorted, so a key's position depends on which
    // other keys are present, not on the order written here.
    const auto item = [](const QString &id, const QString &status, const QString &created) {
        return QJsonObject{{"id", id}, {"product_id", "pr_1"}, {"product_name", "Çay"}, {"unit_price", 450},
                           {"quantity", 2}, {"note", "şekersiz"}, {"status", status}, {"waiter_id", "us_3"},
                           {"created_at", created}, {"prep_status", "served"}};
    };
    const QJsonObject first = item("it_1", "active", "2025-03-01T18:04:05.120Z");
    // The same keys in the same places as `first`, so a value remembered from the last object
    // would show at once.
    QJsonObject otherValues = item("it_2", "cancelled", "2025-03-01T18:05:00.000Z");
    otherValues["note"] = "";
    // "cancel_reason" sorts to the front, so "created_at" and "id" move one place back, while the
    // keys that sort behind the removed "note" stay where they were.
    QJsonObject otherKey = item("it_3", "active", "2025-03-01T18:04:05.120Z");
    otherKey.remove("note");
    otherKey["cancel_reason"] = "yanlış";  // same size, one key swapped
    // Same keys again, but one value changes its type: knowing where the key sits must not skip
    // the check of its type.
    QJsonObject wrongType = item("it_4", "active", "2025-03-01T18:04:05.120Z");
    wrongType["waiter_id"] = 3;
    QJsonObject missing = item("it_5", "active", "2025-03-01T18:04:05.120Z");
    missing.remove("product_name");
    missing["aaa"] = "x";  // same size, sorts first and shifts nothing else
    // In sorted order "waiter_id" was last. "unit_price" now sits in that place, and its value
    // must not be taken for the waiter.
    QJsonObject shifted = item("it_6", "active", "2025-03-01T18:04:05.120Z");
    shifted.remove("waiter_id");
    shifted["a_waiter_id"] = "us_3";  // same size, every key before "waiter_id" moves one place

    // Repeated, so that from the second round on `first` is read after objects of other shapes and
    // after failed reads.
    for (int round = 0; round < 3; ++round) {
        auto a = BillItem::fromJson(first);
        QVERIFY(a.ok());
        QCOMPARE(a->id(), "it_1");
        QCOMPARE(a->note(), "şekersiz");
        QVERIFY(!a->cancelled());
        QCOMPARE(textform::dateTimeText(a->createdAt()), "2025-03-01T18:04:05.120Z");

        auto b = BillItem::fromJson(otherValues);
        QVERIFY(b.ok());
        QCOMPARE(b->id(), "it_2");
        QCOMPARE(b->note(), "");
        QVERIFY(b->cancelled());
        QCOMPARE(textform::dateTimeText(b->createdAt()), "2025-03-01T18:05:00.000Z");

        auto c = BillItem::fromJson(otherKey);
        QVERIFY(c.ok());
        // This object has no note, so the default has to appear and not the note of an object read
        // before it.
        QCOMPARE(c->note(), "");
        QCOMPARE(c->cancelReason(), std::optional<QString>("yanlış"));

        auto d = BillItem::fromJson(wrongType);
        // A failed read is compared by its exact message, so the right key is named even after
        // reads that succeeded.
        QCOMPARE(d.error(), "BillItem: \"waiter_id\" must be a text");
        auto e = BillItem::fromJson(missing);
        QCOMPARE(e.error(), "BillItem: \"product_name\" is missing");
        auto f = BillItem::fromJson(shifted);
        QCOMPARE(f.error(), "BillItem: \"waiter_id\" is missing");
    }
    // A key built at run time may reuse the memory of the key before it.
    const QJsonObject ab{{"a", "1"}, {"b", "2"}};
    // One buffer with changing content: the address stays the same while the key differs. A reader
    // that recognised keys by address alone would return the value of the key before.
    char key[2] = "a";
    for (const char *k : {"a", "b", "a"}) {
        key[0] = *k;
        JsonReader r(ab, u"Pair");
        // The last step goes back to "a", so the change has to work in both directions.
        QCOMPARE(r.text(QLatin1StringView(key)), *k == 'a' ? "1" : "2");
    }

    // `first` stands at both ends with different items between, and its two readings must come out
    // equal.
    const QJsonObject list{{"items", QJsonArray{first, otherValues, otherKey, first}}};
    auto all = readItems<BillItem>(list, &BillItem::fromJson);
    QVERIFY(all.ok());
    QCOMPARE(all->size(), 4);
    QCOMPARE(all->at(0), all->at(3));
    QCOMPARE(all->at(1).id(), "it_2");
    QCOMPARE(all->at(2).cancelReason(), std::optional<QString>("yanlış"));
}

// Past what readers learn (sizes, keys), keys are still found, and a key learnt at one place is
// checked there before it is trusted.
void TestRecords::objectsOfManySizesAndKeys()
{
    using namespace Qt::StringLiterals;
    QJsonObject o;
    for (int n = 1; n <= 1100; ++n) {
        // The number is padded to four digits, so the keys sort in numeric order and each new one
        // lands at the end. The object goes through all sizes from 1 to 1100.
        o.insert(u"k%1"_s.arg(n, 4, 10, QChar(u'0')), n);
        JsonReader r(o, u"Growing");
        QCOMPARE(r.integer("k0001"_L1), 1);
        // Kept in a variable because the view passed on the next line points into these bytes and
        // does not own them.
        const QByteArray last = u"k%1"_s.arg(n, 4, 10, QChar(u'0')).toLatin1();
        QCOMPARE(r.integer(QLatin1StringView(last)), n);
        // "k0000" would sort in front of all the others. Where it would stand there is "k0001",
        // which must not be taken for it.
        QVERIFY(r.isAbsent("k0000"_L1));
        // Asking for an absent key with `isAbsent` is not an error and leaves the reader usable.
        QVERIFY(!r.failed());
    }
    QJsonObject wide;
    for (int k = 0; k < 100; ++k)
        wide.insert(u"w%1"_s.arg(k, 3, 10, QChar(u'0')), u"v%1"_s.arg(k));
    // The second round reads the same object again, with whatever the reader learnt in the first.
    for (int round = 0; round < 2; ++round) {
        JsonReader r(wide, u"Wide");
        // Reads from the last key to the first, against the sorted order, so a guess that the next
        // key follows the one before fails each time.
        for (int k = 99; k >= 0; --k)
            QCOMPARE(r.text(QLatin1StringView(u"w%1"_s.arg(k, 3, 10, QChar(u'0')).toLatin1())), u"v%1"_s.arg(k));
    }
}

// The quick path for the service's form must read every text exactly as Qt's ISO parser does (the
// instant, or invalid); texts it does not take go to Qt's parser anyway.
void TestRecords::dateTimesAsQtReads_data()
{
    QTest::addColumn<QString>("text");
    // Chosen around the limits of the format: offsets of 23:59 and 24:00, fractions of none to
    // nine digits, 29 February in 2000 and in 1900, hour 24 and second 60, the years 1 and 9999.
    // Near misses follow, such as a space at either end, a doubled Z, a true minus sign and
    // full-width digits. No results are written down, as Qt's parser supplies them.
    const char *texts[] = {
        "2025-03-01T18:04:05.120Z", "2025-03-01T18:04:05Z", "2025-03-01t18:04:05z", "2025-03-01T18:04:05+00:00",
        "2025-03-01T18:04:05+05:45", "2025-03-01T18:04:05-11:30", "2025-03-01T00:30:00+01:00", "2025-12-31T23:30:00-01:00",
        "2025-03-01T18:04:05+14:00", "2025-03-01T18:04:05+23:59", "2025-03-01T18:04:05+24:00", "2025-03-01T18:04:05+05:60",
        "2025-03-01T18:04:05+0545", "2025-03-01T18:04:05+05", "2025-03-01T18:04Z", "2025-03-01T18:04+02:00",
        "2025-03-01T18Z", "2025-03-01", "2025-03-01T18:04:05", "2025-03-01T18:04:05.1Z", "2025-03-01T18:04:05.12Z",
        "2025-03-01T18:04:05.1234Z", "2025-03-01T18:04:05.12345Z", "2025-03-01T18:04:05.999999Z",
        "2025-03-01T18:04:05.9999999Z", "2025-03-01T18:04:05.99999999Z", "2025-03-01T18:04:05.999999999Z", "2025-03-01T18:04:05.9995Z", "2025-03-01T18:04:05.1235Z",
        "2025-03-01T18:04:05.0004Z", "2025-12-31T23:59:59.99999Z",
        "2025-03-01T18:04:05.123456789+02:00", "2025-03-01T18:04:05.Z", "2025-03-01T18:04:05,120Z",
        "2024-02-29T12:00:00Z", "2025-02-29T12:00:00Z", "2000-02-29T12:00:00Z", "1900-02-29T12:00:00Z",
        "2025-04-31T12:00:00Z", "2025-00-10T12:00:00Z", "2025-13-01T12:00:00Z", "2025-03-00T12:00:00Z",
        "2025-03-32T12:00:00Z", "2025-03-01T24:00:00Z", "2025-03-01T23:60:00Z", "2025-03-01T23:59:60Z",
        "2025-03-01T25:00:00Z", "1970-01-01T00:00:00Z", "1969-12-31T23:59:59.999Z", "0001-01-01T00:00:00Z",
        "9999-12-31T23:59:59.999Z", "2025-3-01T18:04:05Z", "2025-03-01 18:04:05Z", "2025-03-01T18:04:05ZZ",
        "2025-03-01T18:04:05Z ", " 2025-03-01T18:04:05Z", "2025-03-01T18:04:05+02:00Z", "+2025-03-01T18:04:05Z",
        "2025-03-01T18:04:05−" "02:00", "２０２５-03-01T18:04:05Z", "2025-03-01T1８:04:05Z", "", "soon",
    };
    // The text itself names the row, so a failure shows which input caused it.
    for (const char *t : texts)
        QTest::newRow(t) << QString::fromUtf8(t);
}

void TestRecords::dateTimesAsQtReads()
{
    QFETCH(QString, text);
    // Qt's own parser is the reference, asked at run time. If its reading of an odd text differs
    // between Qt versions, the expectation moves with it.
    const QDateTime qt = QDateTime::fromString(text, Qt::ISODateWithMs);
    const QDateTime expected = qt.isValid() ? qt.toUTC() : QDateTime();
    const QDateTime got = parseIsoDateTime(text);
    // Validity is compared before the instants, since an invalid result has no instant worth
    // comparing.
    QCOMPARE(got.isValid(), expected.isValid());
    if (expected.isValid()) {
        QCOMPARE(got.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
        // The same instant with another offset would pass the comparison above, so the UTC form is
        // checked on its own.
        QCOMPARE(got.timeSpec(), Qt::UTC);
    }
}

// Provides a main function without a GUI; the .moc include below brings in the meta-object code
// for the class above, which is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
