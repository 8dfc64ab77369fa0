/*
 * Handles the administration's catalogue writes: saving, deleting and ordering products and
 * categories, and their photos. addAdminRoutes() wraps each handler in a permission check, and the
 * saves and deletes also in an audit step that compares the stored record before and after.
 * Handlers validate first, then write to the shared collections, and end in changed(), which adds
 * the event to the reply. Creation and edit share one method, told apart by an empty id. Photos
 * take three steps: a grant, the upload, then the key set on the record.
 */
#include "routes_catalog.h"

#include "audittrail.h"
#include "routes_storage.h"
#include "tables.h"

#include <QJsonDocument>
#include <QSet>
#include <algorithm>

namespace sandbox {

namespace {
QString text(const QJsonObject &o, const char *key) { return o.value(QLatin1String(key)).toString(); }
qint64 sortOf(const QJsonObject &o) { return o.value(QStringLiteral("sort")).toInteger(); }
const QString kProducts = QStringLiteral("products");
const QString kCategories = QStringLiteral("categories");

// Adds the catalogue event to a reply for a write that has succeeded; error replies are returned
// without passing through here. The branch id is empty because these changes belong to the
// catalogue, not to one branch.
Reply changed(Reply reply, const QString &entity, const QString &id)
{
    return std::move(reply).withEvent(QStringLiteral("catalog.changed"), QString(),
                                      {{QStringLiteral("entity"), entity}, {QStringLiteral("id"), id}});
}

// Only objects of texts are kept; a translation is what the client sent, trimmed.
QJsonObject cleanTranslations(const QJsonValue &value)
{
    // A value that is not an object gives an empty result. For example {"tr": {"name": " Su ",
    // "description": ""}, "en": "x"} becomes {"tr": {"name": "Su"}}: the blank text is dropped and
    // so is the "en" entry, which is no object. A language whose texts are all blank stays as an
    // empty object.
    QJsonObject out;
    const QJsonObject in = value.toObject();
    for (auto it = in.begin(); it != in.end(); ++it) {
        if (!it.value().isObject())
            continue;
        QJsonObject entry;
        for (const char *k : {"name", "description"}) {
            const QString t = it.value().toObject().value(QLatin1String(k)).toString().trimmed();
            if (!t.isEmpty())
                entry.insert(QLatin1String(k), t);
        }
        out.insert(it.key(), entry);
    }
    return out;
}

// `ids` exactly the given set, each once.
bool isPermutation(const QJsonValue &ids, const QStringList &current)
{
    // Equal size, every id known and no id twice together prove that none is missing. For current
    // ids a and b, the list [a, a] has the right size but fails at the second a. An empty list is
    // accepted when there is nothing to order.
    if (!ids.isArray() || ids.toArray().size() != current.size())
        return false;
    QSet<QString> seen;
    for (const QJsonValue &v : ids.toArray()) {
        if (!v.isString() || !current.contains(v.toString()) || seen.contains(v.toString()))
            return false;
        seen.insert(v.toString());
    }
    return true;
}
} // namespace

// An empty id creates a product, any other id edits the stored one. An edit starts from the stored
// record, so keys not written below, such as image_url, survive it. Nothing is stored until every
// check has passed.
Reply CatalogRoutes::saveProduct(const QString &id, const QJsonObject &body)
{
    Collection &products = state().collection(kProducts);
    QJsonObject record;
    if (!id.isEmpty()) {
        record = products.value(id);
        if (record.isEmpty())
            return Reply::error(404, QStringLiteral("not_found"));
    }
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    // toString() turns a non-string into an empty text, and the name is judged after trimming, so
    // blanks alone are refused. The length uses codePoints() because QString::size() counts UTF-16
    // units, two for an emoji.
    if (!body.value(QStringLiteral("name")).isString() || name.isEmpty() || codePoints(name) > 120)
        return Reply::error(422, QStringLiteral("invalid_name"), QStringLiteral("name must be 1 to 120 characters"));
    const QJsonValue price = body.value(QStringLiteral("price"));
    // toInteger() falls back to 0 for a number with a fraction, so 12.5 is compared with 0 and
    // refused, while 1250 equals itself and passes.
    if (!price.isDouble() || price.toDouble() < 0 || price.toDouble() != double(price.toInteger()))
        return Reply::error(422, QStringLiteral("invalid_price"), QStringLiteral("price must be a whole number of minor units, 0 or more"));
    const QString categoryId = body.value(QStringLiteral("category_id")).toString();
    // Keeps the rule that a product points to an existing category; the category delete route
    // guards the other side of it.
    if (!state().collection(kCategories).contains(categoryId))
        return Reply::error(422, QStringLiteral("invalid_category"));
    // Anything but a list counts as no allergens. Entries that are not texts or are blank are
    // skipped without an error.
    QJsonArray allergens;
    for (const QJsonValue &a : body.value(QStringLiteral("allergens")).toArray())
        if (a.isString() && !a.toString().trimmed().isEmpty())
            allergens.append(a.toString().trimmed());

    const bool isNew = id.isEmpty();
    // The place is worked out anew only for a new product or one that changes category; other
    // edits keep their sort. Starting at -1 gives the first product of a category 0, and after
    // sorts 0, 1 and 4 the next gets 5.
    if (isNew || text(record, "category_id") != categoryId) {
        // Last in its (new) category.
        qint64 last = -1;
        for (const QJsonObject &p : products.all())
            if (text(p, "category_id") == categoryId && text(p, "id") != id)
                last = std::max(last, sortOf(p));
        record.insert(QStringLiteral("sort"), last + 1);
    }
    // The id is taken only after the checks, so a refused request uses none up.
    if (isNew)
        record.insert(QStringLiteral("id"), state().nextId(QStringLiteral("pr")));
    // These fields come wholly from the body, on an edit as well: an absent description is stored
    // as empty and an absent is_active as true.
    record.insert(QStringLiteral("category_id"), categoryId);
    record.insert(QStringLiteral("name"), name);
    record.insert(QStringLiteral("price"), price.toInteger());
    record.insert(QStringLiteral("description"), body.value(QStringLiteral("description")).toString().trimmed());
    record.insert(QStringLiteral("allergens"), allergens);
    record.insert(QStringLiteral("is_active"), body.value(QStringLiteral("is_active")).toBool(true));
    // Unlike the fields above, translations are written only when sent, so an edit without them
    // keeps the stored ones.
    if (body.contains(QStringLiteral("translations")))
        record.insert(QStringLiteral("translations"), cleanTranslations(body.value(QStringLiteral("translations"))));
    products.put(record);
    // The body must carry the id: for a creation the audit wrapper reads it from this reply.
    return changed(Reply::json(productJson(record, QString()), isNew ? 201 : 200), QStringLiteral("product"), text(record, "id"));
}

// Works like saveProduct(): an empty id creates, another id edits the stored record, and the reply
// carries the id for the audit wrapper.
Reply CatalogRoutes::saveCategory(const QString &id, const QJsonObject &body)
{
    Collection &categories = state().collection(kCategories);
    QJsonObject record;
    if (!id.isEmpty()) {
        record = categories.value(id);
        if (record.isEmpty())
            return Reply::error(404, QStringLiteral("not_found"));
    }
    const QString name = body.value(QStringLiteral("name")).toString().trimmed();
    if (!body.value(QStringLiteral("name")).isString() || name.isEmpty() || codePoints(name) > 120)
        return Reply::error(422, QStringLiteral("invalid_name"), QStringLiteral("name must be 1 to 120 characters"));
    const bool isNew = id.isEmpty();
    // A new category goes last in the menu, one after the highest sort, or at 0 when it is the
    // first. It starts with the kitchen as its station, which the body may change below.
    if (isNew) {
        qint64 last = -1;
        for (const QJsonObject &c : categories.all())
            last = std::max(last, sortOf(c));
        record.insert(QStringLiteral("id"), state().nextId(QStringLiteral("ca")));
        record.insert(QStringLiteral("sort"), last + 1);
        record.insert(QStringLiteral("station"), QStringLiteral("kitchen"));
    }
    // An absent or unknown station is not an error: the record keeps the one it has, which for a
    // new category is "kitchen".
    const QString station = body.value(QStringLiteral("station")).toString();
    if (station == QLatin1String("kitchen") || station == QLatin1String("bar") || station == QLatin1String("none"))
        record.insert(QStringLiteral("station"), station);
    record.insert(QStringLiteral("name"), name);
    record.insert(QStringLiteral("icon"), body.value(QStringLiteral("icon")).toString().trimmed());
    record.insert(QStringLiteral("is_active"), body.value(QStringLiteral("is_active")).toBool(true));
    // Absent on an edit keeps what is stored.
    if (isNew || body.contains(QStringLiteral("translations")))
        record.insert(QStringLiteral("translations"), cleanTranslations(body.value(QStringLiteral("translations"))));
    categories.put(record);
    return changed(Reply::json(categoryJson(record), isNew ? 201 : 200), QStringLiteral("category"), text(record, "id"));
}

// Only hands out an upload grant for an existing record. The record itself does not change, so
// there is no event; that comes when setPhoto() is called with the uploaded key.
Reply CatalogRoutes::photoGrant(const QString &collection, const QString &id, const QJsonObject &body)
{
    if (!state().collection(collection).contains(id))
        return Reply::error(404, QStringLiteral("not_found"));
    const QString type = body.value(QStringLiteral("content_type")).toString();
    // The type must match exactly, so "image/JPEG" or a type with parameters is refused.
    if (type != QLatin1String("image/jpeg") && type != QLatin1String("image/png") && type != QLatin1String("image/webp"))
        return Reply::error(422, QStringLiteral("invalid_content_type"));
    return Reply::json(StorageRoutes::grant(server(), type));
}

Reply CatalogRoutes::setPhoto(const QString &collection, const QString &id, const QJsonObject &body)
{
    Collection &records = state().collection(collection);
    QJsonObject record = records.value(id);
    if (record.isEmpty())
        return Reply::error(404, QStringLiteral("not_found"));
    // The client sends a key, not a URL; the URL stored is the one StorageRoutes gives for it. An
    // empty result means no photo can be set, and the record stays as it was.
    const QString url = StorageRoutes::objectUrl(server(), body.value(QStringLiteral("key")).toString());
    if (url.isEmpty())
        return Reply::error(422, QStringLiteral("image_not_uploaded"));
    record.insert(QStringLiteral("image_url"), url);
    records.put(record);
    // Both collections share this code, so the collection name picks the reply's shape and the
    // entity named in the event.
    const bool product = collection == kProducts;
    return changed(Reply::json(product ? productJson(record, QString()) : categoryJson(record)),
                   product ? QStringLiteral("product") : QStringLiteral("category"), id);
}

Reply CatalogRoutes::removePhoto(const QString &collection, const QString &id)
{
    Collection &records = state().collection(collection);
    QJsonObject record = records.value(id);
    if (record.isEmpty())
        return Reply::error(404, QStringLiteral("not_found"));
    // Removing a photo that is not there succeeds as well and still emits the event. Only the
    // record's link goes; the uploaded object is not touched here.
    record.remove(QStringLiteral("image_url"));
    records.put(record);
    const bool product = collection == kProducts;
    return changed(Reply::json(product ? productJson(record, QString()) : categoryJson(record)),
                   product ? QStringLiteral("product") : QStringLiteral("category"), id);
}

void CatalogRoutes::addAdminRoutes()
{
    // Every write here needs the menu right; the route table says only "a member".
    auto managed = [this](auto handler) {
        // The returned lambda outlives this method, so it holds the handler by value. The handler
        // gets the request only; the caller is used up by the permission check.
        return [this, handler](const Request &r, const Caller &caller) {
            if (!holds(caller, QStringLiteral("menu.manage")))
                return Reply::error(403, QStringLiteral("forbidden"));
            return handler(r);
        };
    };
    // A managed write that also writes the audit entry of the record it created, changed or removed.
    auto audited = [this, managed](const QString &collection, const QString &entity, const QStringList &fields, auto handler) {
        // The permission check runs inside this wrapper, as part of inner, so a refusal comes back
        // as an ordinary failed reply. All settings are captured by value because the lambda is
        // kept after this method returns.
        return [this, collection, entity, fields, inner = managed(handler)](const Request &r, const Caller &caller) {
            const QString pathId = r.param(QStringLiteral("id"));
            // Must be read before the handler runs, which overwrites or removes the record. A
            // creation has no id in its path and so starts from an empty record.
            const QJsonObject was = pathId.isEmpty() ? QJsonObject() : state().collection(collection).value(pathId);
            Reply reply = inner(r, caller);
            // Integer division keeps the class of the status: 200, 201 and 204 all give 2. Other
            // replies leave no audit entry.
            if (reply.status / 100 != 2)
                return reply;
            // A created record's id is known only from the reply body, so a handler for a route
            // without :id must return JSON with "id".
            const QString id = pathId.isEmpty() ? QJsonDocument::fromJson(reply.body).object().value(QStringLiteral("id")).toString() : pathId;
            const QJsonObject now = state().collection(collection).value(id);
            // Nothing before means created, nothing after means deleted, both present means
            // updated. Deleting a product has a filled record before and an empty one after, which
            // gives "product.deleted".
            const QString action = entity + (was.isEmpty() ? QStringLiteral(".created") : now.isEmpty() ? QStringLiteral(".deleted") : QStringLiteral(".updated"));
            const auto [before, after] = audit::changedFields(was, now, fields);
            audit::record(state(), {caller.userId, action, id, {}, before, after, r.remote});
            return reply;
        };
    };
    // The fields compared for the audit entry. Translations, sort and image_url are not among
    // them.
    const QStringList productFields{QStringLiteral("name"), QStringLiteral("price"), QStringLiteral("category_id"),
                                    QStringLiteral("description"), QStringLiteral("allergens"), QStringLiteral("is_active")};
    const QStringList categoryFields{QStringLiteral("name"), QStringLiteral("station"), QStringLiteral("is_active")};

    // The empty id makes saveProduct() create a record.
    on("POST", QStringLiteral("/v1/products"), needs::member,
       audited(kProducts, QStringLiteral("product"), productFields, [this](const Request &r) { return saveProduct({}, r.body); }));
    on("PATCH", QStringLiteral("/v1/products/:id"), needs::member,
       audited(kProducts, QStringLiteral("product"), productFields,
               [this](const Request &r) { return saveProduct(r.param(QStringLiteral("id")), r.body); }));
    on("DELETE", QStringLiteral("/v1/products/:id"), needs::member, audited(kProducts, QStringLiteral("product"), productFields, [this](const Request &r) {
        const QString id = r.param(QStringLiteral("id"));
        // remove() also tells whether the product was there, so no separate lookup is needed.
        if (!state().collection(kProducts).remove(id))
            return Reply::error(404, QStringLiteral("not_found"));
        // Branch prices refer to the product by id and would be left pointing at nothing, so they
        // go with it.
        Collection &prices = state().collection(QStringLiteral("branch_prices"));
        for (const QJsonObject &bp : prices.all())
            if (text(bp, "product_id") == id)
                prices.remove(text(bp, "id"));
        return changed(Reply::empty(204), QStringLiteral("product"), id);
    }));

    on("POST", QStringLiteral("/v1/categories"), needs::member,
       audited(kCategories, QStringLiteral("category"), categoryFields, [this](const Request &r) { return saveCategory({}, r.body); }));
    on("PATCH", QStringLiteral("/v1/categories/:id"), needs::member,
       audited(kCategories, QStringLiteral("category"), categoryFields,
               [this](const Request &r) { return saveCategory(r.param(QStringLiteral("id")), r.body); }));
    on("DELETE", QStringLiteral("/v1/categories/:id"), needs::member, audited(kCategories, QStringLiteral("category"), categoryFields, [this](const Request &r) {
        const QString id = r.param(QStringLiteral("id"));
        if (!state().collection(kCategories).contains(id))
            return Reply::error(404, QStringLiteral("not_found"));
        // A category that still has products, active or not, is refused with 409, so that no
        // product loses its category. It must be emptied first.
        for (const QJsonObject &p : state().collection(kProducts).all())
            if (text(p, "category_id") == id)
                return Reply::error(409, QStringLiteral("category_not_empty"));
        state().collection(kCategories).remove(id);
        return changed(Reply::empty(204), QStringLiteral("category"), id);
    }));

    // Ordering uses managed() alone, so it emits an event but writes no audit entry. The caller
    // must send the full list; a list that misses a category added meanwhile is refused instead of
    // applied in part.
    on("PUT", QStringLiteral("/v1/categories/order"), needs::member, managed([this](const Request &r) {
        Collection &categories = state().collection(kCategories);
        QStringList current;
        for (const QJsonObject &c : categories.all())
            current << text(c, "id");
        const QJsonValue ids = r.body.value(QStringLiteral("ids"));
        if (!isPermutation(ids, current))
            return Reply::error(409, QStringLiteral("invalid_order"), QStringLiteral("ids must be every category, each once"));
        // Sorts are rewritten from 0 without gaps: the ids [c, a, b] give c 0, a 1 and b 2. Each
        // lookup finds its record because isPermutation() has matched the ids.
        qint64 sort = 0;
        for (const QJsonValue &v : ids.toArray()) {
            QJsonObject c = categories.value(v.toString());
            c.insert(QStringLiteral("sort"), sort++);
            categories.put(c);
        }
        // The id is empty because the change concerns many records.
        return changed(Reply::json({}), QStringLiteral("category"), QString());
    }));
    on("PUT", QStringLiteral("/v1/categories/:id/products/order"), needs::member, managed([this](const Request &r) {
        const QString categoryId = r.param(QStringLiteral("id"));
        if (!state().collection(kCategories).contains(categoryId))
            return Reply::error(404, QStringLiteral("not_found"));
        Collection &products = state().collection(kProducts);
        // Only this category's products take part. Their sorts may equal those in other
        // categories, since menuOrder() compares the categories first.
        QStringList current;
        for (const QJsonObject &p : products.all())
            if (text(p, "category_id") == categoryId)
                current << text(p, "id");
        const QJsonValue ids = r.body.value(QStringLiteral("ids"));
        if (!isPermutation(ids, current))
            return Reply::error(409, QStringLiteral("invalid_order"), QStringLiteral("ids must be the category's products, each once"));
        qint64 sort = 0;
        for (const QJsonValue &v : ids.toArray()) {
            QJsonObject p = products.value(v.toString());
            p.insert(QStringLiteral("sort"), sort++);
            products.put(p);
        }
        return changed(Reply::json({}), QStringLiteral("product"), QString());
    }));

    // Gives products and categories the same three photo routes. Each lambda copies kind, because
    // the loop variable is gone when a request arrives.
    for (const QString &kind : {kProducts, kCategories}) {
        const QString base = QStringLiteral("/v1/") + kind + QStringLiteral("/:id/image");
        // The suffix joins the last path segment, giving "/v1/products/:id/image-upload", a route
        // of its own beside "/image".
        on("POST", base + QStringLiteral("-upload"), needs::member,
           managed([this, kind](const Request &r) { return photoGrant(kind, r.param(QStringLiteral("id")), r.body); }));
        on("PUT", base, needs::member, managed([this, kind](const Request &r) { return setPhoto(kind, r.param(QStringLiteral("id")), r.body); }));
        on("DELETE", base, needs::member, managed([this, kind](const Request &r) { return removePhoto(kind, r.param(QStringLiteral("id"))); }));
    }
}

} // namespace sandbox
