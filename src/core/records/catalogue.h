#pragma once

#include "enums.h"
#include "floor.h"
#include "readresult.h"
#include "textform.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelvo {

// A menu product. The three branch fields come only in branch lists; no `isAvailable` counts as available.
class Product
{
public:
    Product() = default;
    Product(QString id, QString categoryId, QString name, QString description, qint64 price, bool isActive, QStringList allergens, std::optional<QString> imageUrl, std::optional<qint64> effectivePrice, std::optional<qint64> priceOverride, std::optional<bool> isAvailable)
        : m_id(std::move(id)), m_categoryId(std::move(categoryId)), m_name(std::move(name)), m_description(std::move(description)), m_price(price), m_isActive(isActive), m_allergens(std::move(allergens)), m_imageUrl(std::move(imageUrl)), m_effectivePrice(std::move(effectivePrice)), m_priceOverride(std::move(priceOverride)), m_isAvailable(std::move(isAvailable)) {}
    [[nodiscard]] static ReadResult<Product> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &categoryId() const { return m_categoryId; }
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] const QString &description() const { return m_description; }
    [[nodiscard]] qint64 price() const { return m_price; }
    [[nodiscard]] bool isActive() const { return m_isActive; }
    [[nodiscard]] const QStringList &allergens() const { return m_allergens; }
    [[nodiscard]] const std::optional<QString> &imageUrl() const { return m_imageUrl; }
    [[nodiscard]] const std::optional<qint64> &effectivePrice() const { return m_effectivePrice; }
    [[nodiscard]] const std::optional<qint64> &priceOverride() const { return m_priceOverride; }
    [[nodiscard]] const std::optional<bool> &isAvailable() const { return m_isAvailable; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"Product")
            .field(u"id", m_id)
            .field(u"categoryId", m_categoryId)
            .field(u"name", m_name)
            .field(u"description", m_description)
            .field(u"price", m_price)
            .field(u"isActive", m_isActive)
            .field(u"allergens", m_allergens)
            .field(u"imageUrl", m_imageUrl)
            .field(u"effectivePrice", m_effectivePrice)
            .field(u"priceOverride", m_priceOverride)
            .field(u"isAvailable", m_isAvailable)
            .done();
    }
    bool operator==(const Product &) const = default;
    friend size_t qHash(const Product &r, size_t seed = 0)
    {
        return hashing::Fold(u"Product", seed).all(r.m_id, r.m_categoryId, r.m_name, r.m_description, r.m_price, r.m_isActive, r.m_allergens, r.m_imageUrl, r.m_effectivePrice, r.m_priceOverride, r.m_isAvailable);
    }

private:
    QString m_id;
    QString m_categoryId;
    QString m_name;
    QString m_description;
    qint64 m_price = 0;
    bool m_isActive = true;
    QStringList m_allergens;
    std::optional<QString> m_imageUrl;
    std::optional<qint64> m_effectivePrice;
    std::optional<qint64> m_priceOverride;
    std::optional<bool> m_isAvailable;
};

// A menu category; `nameTranslations` maps a language code to a non-empty name.
class Category
{
public:
    Category() = default;
    Category(QString id, QString name, QString icon, qint64 sort, std::optional<QString> imageUrl, bool isActive, QMap<QString, QString> nameTranslations)
        : m_id(std::move(id)), m_name(std::move(name)), m_icon(std::move(icon)), m_sort(sort), m_imageUrl(std::move(imageUrl)), m_isActive(isActive), m_nameTranslations(std::move(nameTranslations)) {}
    [[nodiscard]] static ReadResult<Category> fromJson(const QJsonObject &json);

    [[nodiscard]] const QString &id() const { return m_id; }
    [[nodiscard]] const QString &name() const { return m_name; }
    [[nodiscard]] const QString &icon() const { return m_icon; }
    [[nodiscard]] qint64 sort() const { return m_sort; }
    [[nodiscard]] const std::optional<QString> &imageUrl() const { return m_imageUrl; }
    [[nodiscard]] bool isActive() const { return m_isActive; }
    [[nodiscard]] const QMap<QString, QString> &nameTranslations() const { return m_nameTranslations; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"Category")
            .field(u"id", m_id)
            .field(u"name", m_name)
            .field(u"icon", m_icon)
            .field(u"sort", m_sort)
            .field(u"imageUrl", m_imageUrl)
            .field(u"isActive", m_isActive)
            .field(u"nameTranslations", m_nameTranslations)
            .done();
    }
    bool operator==(const Category &) const = default;
    friend size_t qHash(const Category &r, size_t seed = 0)
    {
        return hashing::Fold(u"Category", seed).all(r.m_id, r.m_name, r.m_icon, r.m_sort, r.m_imageUrl, r.m_isActive, r.m_nameTranslations);
    }

private:
    QString m_id;
    QString m_name;
    QString m_icon;
    qint64 m_sort = 0;
    std::optional<QString> m_imageUrl;
    bool m_isActive = true;
    QMap<QString, QString> m_nameTranslations;
};

// One line of a cart: the product as it was when added, 1 to 99 of it, and a trimmed note.
class CartLine
{
public:
    CartLine() = default;
    CartLine(Product product, qint64 quantity, QString note)
        : m_product(std::move(product)), m_quantity(quantity), m_note(std::move(note)) {}

    [[nodiscard]] const Product &product() const { return m_product; }
    [[nodiscard]] qint64 quantity() const { return m_quantity; }
    [[nodiscard]] const QString &note() const { return m_note; }

    [[nodiscard]] QString toString() const
    {
        return textform::Builder(u"CartLine")
            .field(u"product", m_product)
            .field(u"quantity", m_quantity)
            .field(u"note", m_note)
            .done();
    }
    bool operator==(const CartLine &) const = default;
    friend size_t qHash(const CartLine &r, size_t seed = 0)
    {
        return hashing::Fold(u"CartLine", seed).all(r.m_product, r.m_quantity, r.m_note);
    }

private:
    Product m_product;
    qint64 m_quantity = 1;
    QString m_note;
};

// A table's cart. Lines keep the order products were first added in (for display), but two carts
// compare and hash as maps from product id to line, whatever that order.
class CartState
{
public:
    CartState() = default;
    CartState(QList<CartLine> lines, bool sending, std::optional<QString> pendingKey)
        : m_lines(std::move(lines)), m_sending(sending), m_pendingKey(std::move(pendingKey)) {}

    [[nodiscard]] const QList<CartLine> &lines() const { return m_lines; }
    [[nodiscard]] const CartLine *line(const QString &productId) const;
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] const std::optional<QString> &pendingKey() const { return m_pendingKey; }

    [[nodiscard]] QString toString() const;
    bool operator==(const CartState &other) const;
    [[nodiscard]] size_t hashValue(size_t seed) const;
    friend size_t qHash(const CartState &r, size_t seed = 0) { return r.hashValue(seed); }

private:
    QList<CartLine> m_lines;
    bool m_sending = false;
    std::optional<QString> m_pendingKey;
};

// The texts of one language: a name and a description.
struct LocalizedText {
    QString name;
    QString description;
    bool operator==(const LocalizedText &) const = default;
};

// A product as the menu administration reads it, with all its translations.
struct ProductEntry {
    Product product;
    QMap<QString, LocalizedText> translations;
};

// A category as the menu administration reads it: its station and all its translations.
struct CategoryEntry {
    Category category;
    Station station = Station::kitchen;
    QMap<QString, LocalizedText> translations;
};

// Both administration lists by id; of two items with one id the later wins.
struct CatalogIndex {
    QMap<QString, CategoryEntry> categoriesById;
    QMap<QString, ProductEntry> productsById;
};

// The largest price read from the service, in minor units.
inline constexpr qint64 kMaxPriceMinor = 1'000'000'000'000;

// "kitchen", "bar" or "none"; anything else (none included) is kitchen.
[[nodiscard]] Station kitchenStationFromName(const std::optional<QString> &name);
[[nodiscard]] QMap<QString, LocalizedText> readTranslations(const QJsonValue &value);
[[nodiscard]] ReadResult<ProductEntry> readProductEntry(const QJsonObject &json);
[[nodiscard]] ReadResult<CategoryEntry> readCategoryEntry(const QJsonObject &json);
[[nodiscard]] CatalogIndex buildCatalogIndex(const QList<CategoryEntry> &categories, const QList<ProductEntry> &products);

// A typed price ("12,5", " 7 ") in minor units; none when it does not read or is negative.
[[nodiscard]] std::optional<qint64> parsePriceMinor(const QString &text);
// Minor units as a price field shows them, with the decimal sign of the language: 1250 → "12,50"
// in Turkish, "12.50" in English.
[[nodiscard]] QString formatPriceMinor(qint64 minor, const QString &language = QString());
// The list with the typed pieces (split at ",", ";" and line breaks) that it lacks, case ignored.
[[nodiscard]] QStringList parseAllergens(const QString &text, const QStringList &list);
[[nodiscard]] bool isBlankText(const LocalizedText &text);
[[nodiscard]] QJsonObject translationsToJson(const QMap<QString, LocalizedText> &translations);
[[nodiscard]] QMap<QString, LocalizedText> mergeEnglishTranslation(const QMap<QString, LocalizedText> &translations,
                                                                  const LocalizedText &english);
[[nodiscard]] LocalizedText englishTextsOf(const ProductEntry &entry);
[[nodiscard]] QString englishTextsOf(const CategoryEntry &entry);

// Text folded for search: lower case, with the Turkish dotted and dotless i folded alike, so
// "ızgara" finds "IZGARA" and "i" finds "İ".
[[nodiscard]] QString foldForSearch(const QString &text);

// Cart arithmetic, in minor units.
[[nodiscard]] inline qint64 unitPriceOf(const Product &p) { return p.effectivePrice().value_or(p.price()); }
[[nodiscard]] inline qint64 lineTotal(const CartLine &l) { return unitPriceOf(l.product()) * l.quantity(); }
[[nodiscard]] qint64 cartTotal(const CartState &state);
[[nodiscard]] qint64 cartItemCount(const CartState &state);
[[nodiscard]] qint64 quantityInCart(const CartState &state, const QString &productId);
[[nodiscard]] inline bool isSoldOut(const Product &p) { return !p.isActive() || !p.isAvailable().value_or(true); }

// The cart's edit rules; each returns the new state, or the same state when the edit does nothing.
namespace cart {
inline constexpr qint64 kMaxQuantity = 99;
[[nodiscard]] CartState addProduct(const CartState &state, const Product &product);
[[nodiscard]] CartState setQuantity(const CartState &state, const QString &productId, qint64 quantity);
[[nodiscard]] CartState setNote(const CartState &state, const QString &productId, const QString &note);
// The lines left after a replayed success: each current line minus what the first attempt carried.
[[nodiscard]] QList<CartLine> subtractSent(const QList<CartLine> &current, const QList<CartLine> &sent);
} // namespace cart

} // namespace pelvo
