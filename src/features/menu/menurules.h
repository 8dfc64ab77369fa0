#pragma once

#include "records/catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelvo {

// What an editor sheet ended with; none when it was dismissed.
enum class EditorAction { save, remove };

namespace menurules {

// What the body of the menu page is chosen from (menurules::bodyState, in menuviewmodel.h).
struct BodyInputs {
    bool reorderMode = false;
    bool categoriesLoaded = false; // a list is held, maybe from before
    bool categoriesError = false;
    int categoryCount = 0;
    bool queryEmpty = true;
    int shownProductCount = 0;
};

// The products whose name holds the query, case folded the Turkish way too; all for a blank query.
[[nodiscard]] QList<Product> searchProducts(const QList<Product> &products, const QString &query);
// At least two categories, or some category with more than one product.
[[nodiscard]] bool canReorder(const QList<Category> &categories, const QList<Product> &products);

// One category block: the category, its shown label and its shown products.
struct MenuSection {
    Category category;
    QString label;
    QList<Product> products;
};
// Every category in list order with its shown products; with a query, only the categories that
// show some. `hiddenText` marks an inactive category's label.
[[nodiscard]] QList<MenuSection> menuSections(const QList<Category> &categories, const QList<Product> &shown, bool queryEmpty,
                                              const QString &hiddenText);

// A branch price that differs from the base price.
[[nodiscard]] bool overrideInForce(const Product &product);

// What saving the branch price sheet does.
struct BranchPriceDecision {
    enum Kind { send, nothing, invalid } kind = nothing;
    std::optional<qint64> price; // with send: the override, none clears it
    bool operator==(const BranchPriceDecision &) const = default;
};
[[nodiscard]] BranchPriceDecision decideBranchPrice(EditorAction action, const QString &field, qint64 basePrice,
                                                   std::optional<qint64> currentOverride);

// The ids sorted by their place in `pending`; ids not in it follow, in their order.
[[nodiscard]] QStringList applyPendingOrder(const QStringList &ids, const std::optional<QStringList> &pending);
// The ids with the one at `from` moved to `to`; the same list for equal or bad indexes.
[[nodiscard]] QStringList movedIds(const QStringList &ids, int from, int to);

} // namespace menurules
} // namespace pelvo
