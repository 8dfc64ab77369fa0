/*
 * Holds the menu page's decisions as plain functions of their arguments, with no state and no
 * signals. MenuAdminViewModel gathers the inputs: searchProducts() narrows the products,
 * menuSections() groups what is left, and movedIds() and applyPendingOrder() serve the reorder
 * list. Nothing here sends or stores anything; the caller acts on the value returned.
 */
#include "menurules.h"
#include "menuviewmodel.h"

#include <algorithm>

namespace pelvo::menurules {

MenuAdminViewModel::BodyState bodyState(const BodyInputs &in)
{
    if (in.reorderMode && in.categoryCount > 0)
        return MenuAdminViewModel::BodyState::Reorder;
    // A failed reload over a held list passes this by: three categories held plus an error still
    // give Sections.
    if (in.categoriesError && !in.categoriesLoaded)
        return MenuAdminViewModel::BodyState::Error;
    if (in.categoryCount > 0 && (in.queryEmpty || in.shownProductCount > 0))
        return MenuAdminViewModel::BodyState::Sections;
    if (in.categoryCount > 0)
        return MenuAdminViewModel::BodyState::SearchEmpty;
    if (!in.categoriesLoaded)
        return MenuAdminViewModel::BodyState::Loading;
    return MenuAdminViewModel::BodyState::Empty;
}

QList<Product> searchProducts(const QList<Product> &products, const QString &query)
{
    const QString q = foldForSearch(query.trimmed());
    if (q.isEmpty())
        return products;
    QList<Product> out;
    for (const Product &p : products)
        if (foldForSearch(p.name()).contains(q))
            out.append(p);
    return out;
}

bool canReorder(const QList<Category> &categories, const QList<Product> &products)
{
    if (categories.size() >= 2)
        return true;
    QHash<QString, int> counts;
    // A new key starts at 0, so the second product of one category counts 2 and ends the search.
    for (const Product &p : products)
        if (++counts[p.categoryId()] > 1)
            return true;
    return false;
}

QList<MenuSection> menuSections(const QList<Category> &categories, const QList<Product> &shown, bool queryEmpty,
                                const QString &hiddenText)
{
    QHash<QString, QList<Product>> byCategory;
    // Products whose category is not in `categories` stay in the hash and get no section.
    for (const Product &p : shown)
        byCategory[p.categoryId()].append(p);
    QList<MenuSection> out;
    for (const Category &c : categories) {
        QList<Product> products = byCategory.value(c.id());
        if (!queryEmpty && products.isEmpty())
            continue;
        out.append({c, c.isActive() ? c.name() : c.name() + QStringLiteral(" · ") + hiddenText, std::move(products)});
    }
    return out;
}

bool overrideInForce(const Product &product)
{
    return product.priceOverride() && *product.priceOverride() != product.price();
}

BranchPriceDecision decideBranchPrice(EditorAction action, const QString &field, qint64 basePrice, std::optional<qint64> currentOverride)
{
    std::optional<qint64> next;
    if (action == EditorAction::save && !field.trimmed().isEmpty()) {
        const auto parsed = parsePriceMinor(field);
        if (!parsed)
            return {BranchPriceDecision::invalid, std::nullopt};
        // The base price typed in means no branch price.
        if (*parsed != basePrice)
            next = *parsed;
    }
    // With base 5000 and override 4500, a removal, a blank field or a typed 5000 all leave `next`
    // empty and are sent, which clears the override. Without an override the same inputs change
    // nothing.
    if (!next && !currentOverride)
        return {BranchPriceDecision::nothing, std::nullopt};
    return {BranchPriceDecision::send, next};
}

QStringList applyPendingOrder(const QStringList &ids, const std::optional<QStringList> &pending)
{
    if (!pending)
        return ids;
    QHash<QString, qsizetype> place;
    for (qsizetype i = 0; i < pending->size(); ++i)
        place.insert(pending->at(i), i);
    QStringList out = ids;
    // Ids missing from `pending` all share the place pending->size(), and only a stable sort keeps
    // their order: A B C D with pending C A gives C A B D.
    std::stable_sort(out.begin(), out.end(), [&](const QString &a, const QString &b) {
        return place.value(a, pending->size()) < place.value(b, pending->size());
    });
    return out;
}

QStringList movedIds(const QStringList &ids, int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= ids.size() || to >= ids.size())
        return ids;
    QStringList out = ids;
    out.move(from, to);
    return out;
}

} // namespace pelvo::menurules
