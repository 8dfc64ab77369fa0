/*
 * Reads menu products and categories from JSON, converts what the menu editor types (prices,
 * allergens, translations) to and from stored form, and does the arithmetic and edits of a cart.
 * The entry readers wrap the record readers: a failed record is passed on as the entry's failure,
 * while bad translations are merely skipped. Cart functions take a state by const reference and
 * return a new one, so the caller must keep the result. Products are matched by id throughout,
 * which relies on a cart holding one line per product, and the edits change nothing while the
 * state is marked as sending.
 */
#include "catalogue.h"
#include "jsonreader.h"

#include "i18n/numbers.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <cmath>

namespace pelvo {

using namespace Qt::StringLiterals;

ReadResult<Product> Product::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"Product");
    QString id = r.text("id"_L1), categoryId = r.text("category_id"_L1), name = r.text("name"_L1);
    QString description = r.textOr("description"_L1);
    const qint64 price = r.integer("price"_L1);
    const bool active = r.boolean("is_active"_L1, true);
    QStringList allergens = r.textList("allergens"_L1);
    std::optional<QString> image = r.optText("image_url"_L1);
    // An empty address is turned into no address, so users of the record need to test only the
    // optional.
    if (image && image->isEmpty())
        image.reset();
    const std::optional<qint64> effective = r.optInteger("effective_price"_L1);
    const std::optional<qint64> override_ = r.optInteger("price_override"_L1);
    const std::optional<bool> available = r.optBoolean("is_available"_L1);
    // A price past these bounds is a fault of the service, not a price to charge.
    auto inBounds = [](std::optional<qint64> v) { return !v || (*v >= 0 && *v <= kMaxPriceMinor); };
    // The bounds are judged only once the fields have read well. Both ends count as valid: 0 and
    // 1,000,000,000,000 pass, -1 does not, and an absent optional price passes.
    if (!r.failed() && (!inBounds(price) || !inBounds(effective) || !inBounds(override_)))
        r.fail(u"a price must be from 0 to 10^12 minor units"_s);
    return r.finish(Product(std::move(id), std::move(categoryId), std::move(name), std::move(description), price, active,
                            std::move(allergens), std::move(image), effective, override_, available));
}

ReadResult<Category> Category::fromJson(const QJsonObject &json)
{
    JsonReader r(json, u"Category");
    QString id = r.text("id"_L1), name = r.text("name"_L1);
    QString icon = r.textOr("icon"_L1);
    const qint64 sort = r.integerOr("sort"_L1);
    std::optional<QString> image = r.optText("image_url"_L1);
    if (image && image->isEmpty())
        image.reset();
    const bool active = r.boolean("is_active"_L1, true);
    // Only entries that are objects with a non-empty "name" text count; anything else is dropped.
    QMap<QString, QString> names;
    // Read straight from the object and not through the reader, so missing or malformed
    // translations never fail the category.
    if (const QJsonValue t = json.value("translations"_L1); t.isObject()) {
        const QJsonObject o = t.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (!it.value().isObject())
                continue;
            // A missing "name" gives an undefined value, which isString() turns away like a number
            // or null.
            const QJsonValue n = it.value().toObject().value("name"_L1);
            if (n.isString() && !n.toString().isEmpty())
                names.insert(it.key(), n.toString());
        }
    }
    return r.finish(Category(std::move(id), std::move(name), std::move(icon), sort, std::move(image), active, std::move(names)));
}

// The pointer leads into this state's own list, so it must not outlive the state; callers here use
// it at once. Null means that no line has the id.
const CartLine *CartState::line(const QString &productId) const
{
    for (const CartLine &l : m_lines) {
        if (l.product().id() == productId)
            return &l;
    }
    return nullptr;
}

// Sizes are compared first, then each line is looked up by id in the other cart, so order plays no
// part: tea × 1, cake × 2 equals cake × 2, tea × 1. The size check is what catches a line that
// only the other cart has.
bool CartState::operator==(const CartState &other) const
{
    if (m_sending != other.m_sending || m_pendingKey != other.m_pendingKey || m_lines.size() != other.m_lines.size())
        return false;
    for (const CartLine &l : m_lines) {
        const CartLine *o = other.line(l.product().id());
        if (!o || !(*o == l))
            return false;
    }
    return true;
}

size_t CartState::hashValue(size_t seed) const
{
    const CartState &r = *this;
    // Line hashes are added up because a sum does not depend on order; equal carts must hash
    // alike, so this has to stay in step with operator==. Overflow merely wraps, as size_t is
    // unsigned.
    size_t lines = 0;
    for (const CartLine &l : r.m_lines)
        lines += qHash(l.product().id(), 0) * 131 + qHash(l, 0);
    return hashing::Fold(u"CartState", seed).all(lines, r.m_sending, r.m_pendingKey);
}

// Lines are written in their stored order, so two carts that compare equal can still give
// different texts.
QString CartState::toString() const
{
    QString lines = u"{"_s;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (i)
            lines += u", "_s;
        lines += m_lines.at(i).product().id() + u": "_s + m_lines.at(i).toString();
    }
    lines += u"}"_s;
    return textform::Builder(u"CartState")
        .field(u"lines", lines).field(u"sending", m_sending).field(u"pendingKey", m_pendingKey).done();
}

Station kitchenStationFromName(const std::optional<QString> &name)
{
    // An empty optional equals no text, so it falls through both tests to kitchen without a check
    // of its own. Case matters: "Bar" is kitchen too.
    if (name == u"bar")
        return Station::bar;
    if (name == u"none")
        return Station::none;
    return Station::kitchen;
}

// Looser than the names kept in Category: an object entry stays even when its texts are missing,
// and those read as empty. {"en": {"name": "Tea"}} gives "Tea" with an empty description, while
// {"en": "Tea"} is skipped.
QMap<QString, LocalizedText> readTranslations(const QJsonValue &value)
{
    QMap<QString, LocalizedText> out;
    if (!value.isObject())
        return out;
    const QJsonObject o = value.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (!it.value().isObject())
            continue;
        const QJsonObject t = it.value().toObject();
        out.insert(it.key(), LocalizedText{t.value("name"_L1).toString(), t.value("description"_L1).toString()});
    }
    return out;
}

ReadResult<ProductEntry> readProductEntry(const QJsonObject &json)
{
    auto product = Product::fromJson(json);
    if (!product.ok())
        return ReadResult<ProductEntry>::failure(product.error());
    return ProductEntry{std::move(product).value(), readTranslations(json.value("translations"_L1))};
}

ReadResult<CategoryEntry> readCategoryEntry(const QJsonObject &json)
{
    auto category = Category::fromJson(json);
    if (!category.ok())
        return ReadResult<CategoryEntry>::failure(category.error());
    // A station that is missing, null or not a text becomes an empty optional, and so kitchen; it
    // never fails the entry.
    const QJsonValue station = json.value("station"_L1);
    return CategoryEntry{std::move(category).value(),
                         kitchenStationFromName(station.isString() ? std::optional<QString>(station.toString()) : std::nullopt),
                         readTranslations(json.value("translations"_L1))};
}

CatalogIndex buildCatalogIndex(const QList<CategoryEntry> &categories, const QList<ProductEntry> &products)
{
    // The maps are sorted by id, so the order of the incoming lists is not kept here.
    CatalogIndex index;
    for (const CategoryEntry &c : categories)
        index.categoriesById.insert(c.category.id(), c);
    for (const ProductEntry &p : products)
        index.productsById.insert(p.product.id(), p);
    return index;
}

std::optional<qint64> parsePriceMinor(const QString &text)
{
    QString t = text;
    // Comma and point both serve as the decimal sign, never as a thousands separator: "12,5"
    // becomes "12.5" and then 1250, but "1.234,50" becomes "1.234.50" and is refused by the
    // pattern.
    t.replace(u',', u'.');
    t = t.trimmed();
    // A plain decimal: an optional sign, digits with one optional point, an optional exponent.
    static const QRegularExpression decimal(u"^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"_s);
    if (!decimal.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = t.toDouble(&ok);
    // A text can fit the pattern and still fail here: "1e400" is too large for a double, and "-1"
    // is negative.
    if (!ok || std::isnan(value) || std::isinf(value) || value < 0)
        return std::nullopt;
    // std::round takes halves away from zero; 19.99 × 100 lies just below 1999 and still rounds to it.
    const double scaled = std::round(value * 100.0);
    // Tested while still a double, because casting a value outside the range of qint64 is
    // undefined. "1e10" gives exactly the limit and passes; "1e11" does not.
    if (scaled > double(kMaxPriceMinor))
        return std::nullopt;
    return qint64(scaled);
}

QString formatPriceMinor(qint64 minor, const QString &language)
{
    return amountInputText(minor, language);
}

QStringList parseAllergens(const QString &text, const QStringList &list)
{
    // New pieces are compared with the growing result, so repeats within the typed text are
    // dropped as well and the first spelling stays: "nut, Nut; milk" added to ["Milk"] gives
    // ["Milk", "nut"].
    QStringList out = list;
    static const QRegularExpression separators(u"[,;\\r\\n]"_s);
    for (const QString &raw : text.split(separators)) {
        const QString piece = raw.trimmed();
        // Doubled separators, and the gap between the two characters of a Windows line break,
        // leave empty pieces.
        if (piece.isEmpty())
            continue;
        const QString lower = piece.toLower();
        bool known = false;
        // as_const keeps the loop from detaching the shared list, which would copy it.
        for (const QString &e : std::as_const(out))
            known = known || e.toLower() == lower;
        if (!known)
            out.append(piece);
    }
    return out;
}

bool isBlankText(const LocalizedText &text)
{
    return text.name.trimmed().isEmpty() && text.description.trimmed().isEmpty();
}

QJsonObject translationsToJson(const QMap<QString, LocalizedText> &translations)
{
    QJsonObject out;
    for (auto it = translations.begin(); it != translations.end(); ++it) {
        // Skipping blank languages means that each entry written holds at least one text. A name "
        // Tea " with a blank description is written as {"name": "Tea"}.
        if (isBlankText(it.value()))
            continue;
        QJsonObject entry;
        if (const QString n = it.value().name.trimmed(); !n.isEmpty())
            entry.insert("name"_L1, n);
        if (const QString d = it.value().description.trimmed(); !d.isEmpty())
            entry.insert("description"_L1, d);
        out.insert(it.key(), entry);
    }
    return out;
}

QMap<QString, LocalizedText> mergeEnglishTranslation(const QMap<QString, LocalizedText> &translations,
                                                     const LocalizedText &english)
{
    QMap<QString, LocalizedText> out = translations;
    // The old English entry goes first, so blank new texts delete the language instead of leaving
    // the former ones. The other languages stay as they were.
    out.remove(u"en"_s);
    if (!isBlankText(english))
        out.insert(u"en"_s, english);
    return out;
}

// A product without English texts gives two empty strings, since value() returns a default for a
// missing key.
LocalizedText englishTextsOf(const ProductEntry &entry) { return entry.translations.value(u"en"_s); }
QString englishTextsOf(const CategoryEntry &entry) { return entry.translations.value(u"en"_s).name; }

// Works one character at a time, so the result is as long as the input. Both the search term and
// the searched text must be folded: "IŞIK" and "ışık" both become "işik".
QString foldForSearch(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // İ (U+0130) and I fold to i, ı (U+0131) too: a Turkish and an English reader both find it.
        if (c == QChar(0x0130) || c == QChar(0x0131) || c == u'I')
            out.append(u'i');
        else
            out.append(c.toLower());
    }
    return out;
}

// Sums in whole minor units, so no rounding creeps in: 2 × 1250 plus 1 × 300 is 2800. At the
// largest price and 99 pieces a line comes to 99 × 10^12, far inside qint64.
qint64 cartTotal(const CartState &state)
{
    qint64 sum = 0;
    for (const CartLine &l : state.lines())
        sum += lineTotal(l);
    return sum;
}

// Counts pieces, not lines: two teas and one cake make 3.
qint64 cartItemCount(const CartState &state)
{
    qint64 sum = 0;
    for (const CartLine &l : state.lines())
        sum += l.quantity();
    return sum;
}

qint64 quantityInCart(const CartState &state, const QString &productId)
{
    const CartLine *l = state.line(productId);
    return l ? l->quantity() : 0;
}

namespace cart {

CartState addProduct(const CartState &state, const Product &product)
{
    if (isSoldOut(product) || state.sending())
        return state;
    const qint64 q = quantityInCart(state, product.id());
    if (q >= kMaxQuantity)
        return state;
    QList<CartLine> lines = state.lines();
    bool found = false;
    for (CartLine &l : lines) {
        if (l.product().id() == product.id()) {
            // The stored product is kept, not the one passed in, so a line first added at 1000
            // stays at 1000 after the menu price changes. The note survives too.
            l = CartLine(l.product(), q + 1, l.note());
            found = true;
        }
    }
    if (!found)
        lines.append(CartLine(product, 1, QString()));
    return CartState(std::move(lines), state.sending(), state.pendingKey());
}

// Sets an existing line and never adds one. Zero or less drops the line, 150 is cut to 99, and the
// other lines keep their places. Unlike addProduct it does not ask whether the product is sold
// out.
CartState setQuantity(const CartState &state, const QString &productId, qint64 quantity)
{
    if (!state.line(productId) || state.sending())
        return state;
    QList<CartLine> lines;
    for (const CartLine &l : state.lines()) {
        if (l.product().id() != productId)
            lines.append(l);
        else if (quantity > 0)
            lines.append(CartLine(l.product(), std::min(quantity, kMaxQuantity), l.note()));
    }
    return CartState(std::move(lines), state.sending(), state.pendingKey());
}

CartState setNote(const CartState &state, const QString &productId, const QString &note)
{
    if (!state.line(productId) || state.sending())
        return state;
    QList<CartLine> lines = state.lines();
    // The CartLine constructor stores the note as given, so the trimming has to happen here. A
    // note of spaces becomes an empty one.
    for (CartLine &l : lines)
        if (l.product().id() == productId)
            l = CartLine(l.product(), l.quantity(), note.trimmed());
    return CartState(std::move(lines), state.sending(), state.pendingKey());
}

QList<CartLine> subtractSent(const QList<CartLine> &current, const QList<CartLine> &sent)
{
    QList<CartLine> out;
    for (const CartLine &l : current) {
        // Zero stands for a product that was not sent, whose line then stays whole. With tea × 3
        // and cake × 1 now, and tea × 2 and cake × 1 sent, only tea × 1 is left, with its current
        // note.
        qint64 s = 0;
        for (const CartLine &x : sent)
            if (x.product().id() == l.product().id())
                s = x.quantity();
        if (s < l.quantity())
            out.append(CartLine(l.product(), l.quantity() - s, l.note()));
    }
    return out;
}

} // namespace cart

} // namespace pelvo
