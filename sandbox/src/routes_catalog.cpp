/*
 * Serves categories and products as JSON and changes one branch's price or availability for a
 * product. The constructor binds the routes to lambdas that read and write the collections in the
 * shared sandbox state. Reads go through menuOrder() and the two JSON builders. The member route
 * and the control route for a branch product both end in setBranchProduct(), so they share its
 * checks and events. A branch's own values live in "branch_prices", apart from the product record,
 * and are joined in only when a branch id is given.
 */
#include "routes_catalog.h"

#include "bills.h"

#include <algorithm>

namespace sandbox {

namespace {
QString text(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }
qint64 sortOf(const QJsonObject &o) { return o.value(QStringLiteral("sort")).toInteger(); }
} // namespace

// Looks the right up in the effective permissions worked out from the caller's user record, not in
// the role name. Routes registered as needs::member call this themselves when they need more than
// membership.
bool CatalogRoutes::holds(const Caller &caller, const QString &permission) const
{
    return auth().effectivePermissions(caller.user).contains(permission);
}

// Fills the gaps of a sparse stored record: no station reads as "kitchen", no is_active as true,
// no sort as 0. Clients therefore get these keys even when a loaded catalogue left them out.
QJsonObject CatalogRoutes::categoryJson(const QJsonObject &c) const
{
    QJsonObject out{{QStringLiteral("id"), c.value(QStringLiteral("id"))},
                    {QStringLiteral("name"), c.value(QStringLiteral("name"))},
                    {QStringLiteral("icon"), text(c, "icon")},
                    {QStringLiteral("station"), c.value(QStringLiteral("station")).toString(QStringLiteral("kitchen"))},
                    {QStringLiteral("sort"), sortOf(c)},
                    {QStringLiteral("is_active"), c.value(QStringLiteral("is_active")).toBool(true)},
                    {QStringLiteral("translations"), c.value(QStringLiteral("translations")).toObject()}};
    // The key is left out, not sent empty, when there is no photo.
    if (!text(c, "image_url").isEmpty())
        out.insert(QStringLiteral("image_url"), c.value(QStringLiteral("image_url")));
    return out;
}

// Builds one of two shapes. An empty branchId gives the product with its translations, as the
// admin writes return it; a branch id gives that branch's price and availability instead, without
// translations.
QJsonObject CatalogRoutes::productJson(const QJsonObject &p, const QString &branchId) const
{
    QJsonObject out{{QStringLiteral("id"), p.value(QStringLiteral("id"))},
                    {QStringLiteral("category_id"), p.value(QStringLiteral("category_id"))},
                    {QStringLiteral("name"), p.value(QStringLiteral("name"))},
                    {QStringLiteral("description"), text(p, "description")},
                    {QStringLiteral("price"), p.value(QStringLiteral("price")).toInteger()},
                    {QStringLiteral("is_active"), p.value(QStringLiteral("is_active")).toBool(true)},
                    {QStringLiteral("allergens"), p.value(QStringLiteral("allergens")).toArray()},
                    {QStringLiteral("sort"), sortOf(p)}};
    if (!text(p, "image_url").isEmpty())
        out.insert(QStringLiteral("image_url"), p.value(QStringLiteral("image_url")));
    if (branchId.isEmpty()) {
        out.insert(QStringLiteral("translations"), p.value(QStringLiteral("translations")).toObject());
        return out;
    }
    // Scans the branch prices for this branch and product. A record may exist only for its
    // availability, so price_override is sent just when a number is stored; effective_price is
    // sent either way.
    for (const QJsonObject &bp : state().collection(QStringLiteral("branch_prices")).all()) {
        if (text(bp, "branch_id") != branchId || text(bp, "product_id") != text(p, "id"))
            continue;
        if (bp.value(QStringLiteral("price_override")).isDouble())
            out.insert(QStringLiteral("price_override"), bp.value(QStringLiteral("price_override")).toInteger());
    }
    out.insert(QStringLiteral("effective_price"), branchPriceOf(state(), p, branchId));
    // Availability is asked of a copy marked active, so the product's own is_active flag does not
    // decide is_available. A client reads the two separately: a product can be inactive in the
    // catalogue and still show as available in the branch.
    QJsonObject active = p;
    active.insert(QStringLiteral("is_active"), true);
    out.insert(QStringLiteral("is_available"), orderable(state(), active, branchId));
    return out;
}

QList<QJsonObject> CatalogRoutes::menuOrder() const
{
    Collection &categories = state().collection(QStringLiteral("categories"));
    QList<QJsonObject> products = state().collection(QStringLiteral("products")).all();
    // The category's sort decides first and the product's own sort only within equal categories.
    // With categories sorted 0 and 1, a product with sort 5 in the first comes before one with
    // sort 0 in the second. The sort is stable, so full ties keep their stored order.
    std::stable_sort(products.begin(), products.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        const qint64 ca = sortOf(categories.value(text(a, "category_id"))), cb = sortOf(categories.value(text(b, "category_id")));
        return ca != cb ? ca < cb : sortOf(a) < sortOf(b);
    });
    return products;
}

// Checks the branch, the product and the body before it touches anything, then updates or creates
// the one record for this pair. The reply is the product as this branch now sees it.
Reply CatalogRoutes::setBranchProduct(const QString &branchId, const QString &productId, const QJsonObject &body)
{
    if (!state().collection(QStringLiteral("branches")).contains(branchId))
        return Reply::error(404, QStringLiteral("not_found"));
    const QJsonObject product = state().collection(QStringLiteral("products")).value(productId);
    if (product.isEmpty())
        return Reply::error(404, QStringLiteral("not_found"));
    const bool price = body.contains(QStringLiteral("price_override")), clear = body.contains(QStringLiteral("clear_price")),
               available = body.contains(QStringLiteral("is_available"));
    // Counts the keys that are present: an empty body gives 0 and a price sent together with
    // is_available gives 2, and both are refused. For clear_price only its presence counts, its
    // value is not read.
    if (int(price) + int(clear) + int(available) != 1)
        return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("exactly one change"));
    if (price && (!body.value(QStringLiteral("price_override")).isDouble() || body.value(QStringLiteral("price_override")).toInteger() < 0))
        return Reply::error(422, QStringLiteral("invalid_price"));
    if (available && !body.value(QStringLiteral("is_available")).isBool())
        return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("is_available must be a boolean"));

    // Branch prices are keyed by branch and product.
    Collection &prices = state().collection(QStringLiteral("branch_prices"));
    QJsonObject record;
    QString id;
    // Walks the ids, not just the records, because the id found is needed to store the change
    // under the same key. An id still empty after the loop means the pair has no record yet.
    for (const QString &pid : prices.order) {
        const QJsonObject bp = prices.value(pid);
        if (text(bp, "branch_id") == branchId && text(bp, "product_id") == productId) {
            record = bp;
            id = pid;
        }
    }
    if (id.isEmpty()) {
        id = state().nextId(QStringLiteral("bp"));
        // A new record starts without a price or an availability, so the change below sets only
        // what was asked for.
        record = {{QStringLiteral("id"), id}, {QStringLiteral("branch_id"), branchId}, {QStringLiteral("product_id"), productId}};
    }
    // Each change touches its own key only: a new price leaves the stored availability alone, and
    // clearing the price does too.
    if (price)
        record.insert(QStringLiteral("price_override"), body.value(QStringLiteral("price_override")).toInteger());
    if (clear)
        record.remove(QStringLiteral("price_override"));
    if (available)
        record.insert(QStringLiteral("is_available"), body.value(QStringLiteral("is_available")).toBool());
    record.insert(QStringLiteral("id"), id);
    prices.put(record);

    // Built after put(), because productJson() reads the branch price back from the collection and
    // would show the old values otherwise.
    Reply reply = Reply::json(productJson(product, branchId));
    // Availability has its own event, which carries the new value; a price set or cleared is told
    // as a general catalogue change naming the product. Both carry the branch id.
    if (available)
        return std::move(reply).withEvent(QStringLiteral("product.availability_changed"), branchId,
                                          {{QStringLiteral("product_id"), productId},
                                           {QStringLiteral("is_available"), body.value(QStringLiteral("is_available")).toBool()}});
    return std::move(reply).withEvent(QStringLiteral("catalog.changed"), branchId,
                                      {{QStringLiteral("entity"), QStringLiteral("product")}, {QStringLiteral("id"), productId}});
}

CatalogRoutes::CatalogRoutes(SandboxServer &server)
    : Routes(server)
{
    // Inactive categories are listed too, with their is_active flag. Equal sorts keep their stored
    // order.
    on("GET", QStringLiteral("/v1/categories"), needs::member, [this](const Request &, const Caller &) {
        QList<QJsonObject> categories = state().collection(QStringLiteral("categories")).all();
        std::stable_sort(categories.begin(), categories.end(), [](const QJsonObject &a, const QJsonObject &b) { return sortOf(a) < sortOf(b); });
        QJsonArray items;
        for (const QJsonObject &c : categories)
            items.append(categoryJson(c));
        return Reply::list(items);
    });

    on("GET", QStringLiteral("/v1/products"), needs::member, [this](const Request &r, const Caller &caller) {
        const QString branchId = r.query.queryItemValue(QStringLiteral("branch_id"));
        // Without branch_id the plain catalogue is returned and no branch check applies. An
        // unknown branch is answered with 404 before the caller's own branches are looked at.
        if (!branchId.isEmpty()) {
            if (!state().collection(QStringLiteral("branches")).contains(branchId))
                return Reply::error(404, QStringLiteral("not_found"));
            const QJsonArray ids = caller.user.value(QStringLiteral("branch_ids")).toArray();
            // An empty branch_ids list means no limit, and an owner passes whatever the list
            // holds. Another role listed for b1 only gets 403 when asking for b2.
            if (text(caller.user, "role") != QLatin1String("owner") && !ids.isEmpty() && !ids.contains(branchId))
                return Reply::error(403, QStringLiteral("forbidden"));
        }
        QJsonArray items;
        for (const QJsonObject &p : menuOrder())
            items.append(productJson(p, branchId));
        return Reply::list(items);
    });

    on("PUT", QStringLiteral("/v1/branches/:bid/products/:pid"), needs::member, [this](const Request &r, const Caller &caller) {
        if (!holds(caller, QStringLiteral("menu.manage")))
            return Reply::error(403, QStringLiteral("forbidden"));
        return setBranchProduct(r.param(QStringLiteral("bid")), r.param(QStringLiteral("pid")), r.body);
    });

    // The same change as a manager would make, without signing in.
    on("PUT", QStringLiteral("/_sandbox/branches/:bid/products/:pid"), needs::control, [this](const Request &r) {
        return setBranchProduct(r.param(QStringLiteral("bid")), r.param(QStringLiteral("pid")), r.body);
    });

    // Replaces the whole catalogue (benchmarks load a large menu): "categories" and "products"
    // as stored records; branch prices of products no longer there go with them.
    on("PUT", QStringLiteral("/_sandbox/catalog"), needs::control, [this](const Request &r) {
        // Both lists are checked before either collection is cleared, so a body lacking one of
        // them changes nothing.
        const QJsonValue categories = r.body.value(QStringLiteral("categories")), products = r.body.value(QStringLiteral("products"));
        if (!categories.isArray() || !products.isArray())
            return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("categories and products must be lists"));
        for (const char *name : {"categories", "products"}) {
            Collection &c = state().collection(QLatin1String(name));
            // Starts from an empty collection, so records not in the body are gone; the new ones
            // are stored in the order sent.
            c = Collection();
            for (const auto &v : r.body.value(QLatin1String(name)).toArray()) {
                if (!v.isObject() || text(v.toObject(), "id").isEmpty())
                    return Reply::error(422, QStringLiteral("invalid_body"), QStringLiteral("every record needs an id"));
                c.put(v.toObject());
            }
        }
        // Must follow the loop above: a branch price is kept or dropped by whether its product is
        // in the new list.
        Collection &prices = state().collection(QStringLiteral("branch_prices"));
        for (const QJsonObject &bp : prices.all())
            if (!state().collection(QStringLiteral("products")).contains(text(bp, "product_id")))
                prices.remove(text(bp, "id"));
        return Reply::json({}).withEvent(QStringLiteral("catalog.changed"), QString(),
                                         {{QStringLiteral("entity"), QStringLiteral("catalog")}});
    });

    // Binds the administration's writes to the same server; nothing else here registers them.
    addAdminRoutes();
}

} // namespace sandbox
