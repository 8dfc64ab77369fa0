#pragma once

#include "menurules.h"

#include "container/family.h"
#include "forms/formbase.h"
#include "models/keyedlistmodel.h"
#include "records/catalogue.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <optional>

namespace pelvo {

class AppContainer;
class BranchProductsHolder;
class CatalogIndexHolder;
class CategoryListHolder;

// One line of the menu list: a category's header, its station chip, a product, or the note
// that the category has none.
struct MenuListRow {
    QString key;
    QString kind; // header, station, product, none
    QString categoryId;
    QString label;
    QString icon;
    QString imageUrl;
    QString station;
    Product product;
    QString allergensText;
    QString accessibleName;
    bool operator==(const MenuListRow &) const = default;
};

// One entry of the reorder list.
struct ReorderEntry {
    QString id;
    QString label;
    QString icon;
    QString imageUrl;
    bool hidden = false;
    bool operator==(const ReorderEntry &) const = default;
};

// The menu administration page: every category with the selected branch's products, the search,
// the branch's prices and availability, and the reorder mode with its saves. QML lays it out.
class MenuAdminViewModel : public pelvo::FormBase
{
    Q_OBJECT
    QML_ELEMENT
    // QML reads the screen states by their scope.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString branchId READ branchId NOTIFY branchChanged)
    Q_PROPERTY(bool hasBranch READ hasBranch NOTIFY branchChanged)
    Q_PROPERTY(BodyState bodyState READ bodyState NOTIFY shownChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY shownChanged)
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY shownChanged)
    Q_PROPERTY(int categoryCount READ categoryCount NOTIFY shownChanged)
    // Roles rowKey, kind, categoryId, label, icon, imageUrl, station, productId, name,
    // description, price, basePrice, overrideInForce, hasOverride, isActive, available,
    // allergensText, accessibleName.
    Q_PROPERTY(pelvo::KeyedListModel *rows READ rows CONSTANT)
    // The jump bar: [{value, label, row}].
    Q_PROPERTY(QVariantList sections READ sections NOTIFY shownChanged)
    Q_PROPERTY(bool canReorder READ canReorder NOTIFY shownChanged)
    Q_PROPERTY(bool reorderMode READ reorderMode WRITE setReorderMode NOTIFY reorderChanged)
    // The category whose products are ordered; "" orders the categories. The one in force is ""
    // when that category is gone.
    Q_PROPERTY(QString reorderScope READ reorderScope WRITE setReorderScope NOTIFY reorderChanged)
    Q_PROPERTY(QString scopeInForce READ scopeInForce NOTIFY reorderChanged)
    // [{value, label}]: "" for the categories, then one per category.
    Q_PROPERTY(QVariantList reorderChips READ reorderChips NOTIFY shownChanged)
    // Roles itemId, label, icon, imageUrl, hidden, accessibleName.
    Q_PROPERTY(pelvo::KeyedListModel *reorderItems READ reorderItems CONSTANT)
    Q_PROPERTY(int reorderCount READ reorderCount NOTIFY reorderChanged)
    Q_PROPERTY(bool reorderSaving READ reorderSaving NOTIFY reorderChanged)
    Q_PROPERTY(QString selectedCategoryId READ selectedCategoryId WRITE setSelectedCategoryId NOTIFY selectionChanged)
    Q_PROPERTY(QString effectiveCategoryId READ effectiveCategoryId NOTIFY selectionChanged)

public:
    // What the body shows, by the rule of menurules::bodyState.
    enum class BodyState { Reorder, Error, Sections, SearchEmpty, Loading, Empty };
    Q_ENUM(BodyState)

    explicit MenuAdminViewModel(QObject *parent = nullptr);
    MenuAdminViewModel(AppContainer *container, QObject *parent);
    ~MenuAdminViewModel() override;

    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    QString branchId() const { return m_branchId; }
    bool hasBranch() const { return !m_branchId.isEmpty(); }
    BodyState bodyState() const;
    QString errorMessage() const;
    bool refreshing() const;
    int categoryCount() const { return int(categories().size()); }
    KeyedListModel *rows() const { return m_rows; }
    QVariantList sections() const { return m_sections; }
    bool canReorder() const;
    bool reorderMode() const { return m_reorderMode; }
    void setReorderMode(bool on);
    QString reorderScope() const { return m_scope; }
    void setReorderScope(const QString &categoryId);
    QString scopeInForce() const;
    QVariantList reorderChips() const;
    KeyedListModel *reorderItems() const { return m_reorderRows; }
    int reorderCount() const { return m_reorderRows->count(); }
    bool reorderSaving() const { return m_saving; }
    QString selectedCategoryId() const { return m_selected; }
    void setSelectedCategoryId(const QString &id);
    QString effectiveCategoryId() const;

    // The lists shown: the holders' values, or the last ones they held when a reload failed and
    // emptied them (the page keeps what it showed and tells the failure as a toast).
    QList<Category> categories() const;
    QList<Product> products() const;
    // The reorder entries as shown (the pending order applied).
    QList<ReorderEntry> reorderEntries() const;

    // {id, categoryId, name, description, price, isActive, allergens, imageUrl, hasOverride,
    // priceOverride}; {} when the product is not shown.
    Q_INVOKABLE QVariantMap productData(const QString &productId) const;
    // {id, name, icon, isActive, imageUrl, nameEn}; {} when unknown.
    Q_INVOKABLE QVariantMap categoryData(const QString &categoryId) const;
    // [{id, name}] in list order, for the product editor's chips.
    Q_INVOKABLE QVariantList categoryChoices() const;

    // Sets the product's availability at the selected branch; the switch follows the reload.
    Q_INVOKABLE void setAvailable(const QString &productId, bool available);
    QCoro::Task<bool> setAvailableNow(QString productId, bool available);
    // A drag ended; nothing for equal places. A drop while a save runs waits for it.
    Q_INVOKABLE bool move(int oldIndex, int newIndex);
    QCoro::Task<bool> moveNow(int oldIndex, int newIndex);
    // Keyboard reorder: one place up (-1) or down (+1).
    Q_INVOKABLE bool moveBy(const QString &id, int delta);
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void retry();
    // The category becomes the selected one and its block is brought into view once it is listed.
    void revealCategory(const QString &categoryId);
    // After an editor's save or deletion, whether or not the page is still there.
    void showToast(const QString &message, bool isError) { emit toast(message, isError); }

signals:
    void searchTextChanged();
    void branchChanged();
    void shownChanged();
    void reorderChanged();
    void selectionChanged();
    void toast(const QString &message, bool isError);
    // The list should show this row at its top.
    void revealRow(int row);

protected:
    void attached(AppContainer *container) override;

private:
    void followBranch();
    void rebuild();
    void rebuildReorder();
    void onCategoriesStatus();
    void keepShown();
    QCoro::Task<void> runSaves();
    QString t(const char *key, const QVariantMap &args = {}) const;

    QPointer<CategoryListHolder> m_categories;
    QPointer<CatalogIndexHolder> m_index;
    Lease<QString, BranchProductsHolder> m_products;
    QList<QMetaObject::Connection> m_productConnections;
    std::optional<QList<Category>> m_keptCategories;
    std::optional<QList<Product>> m_keptProducts;
    std::optional<CatalogIndex> m_keptIndex;
    QString m_branchId;
    QString m_search;
    QString m_selected;
    QString m_reveal;
    bool m_reorderMode = false;
    QString m_scope;
    std::optional<QStringList> m_pending;
    // The drops not yet saved, in order: each is the order to send and the list it orders.
    struct Save {
        QString scope;
        QStringList ids;
    };
    QList<Save> m_queue;
    bool m_saving = false;
    bool m_errorShown = false;
    bool m_reportError = false;
    RecordListModel<MenuListRow> *m_rows;
    RecordListModel<ReorderEntry> *m_reorderRows;
    QVariantList m_sections;
    QList<Product> m_shown;
};

namespace menurules {

// The body of the menu page, by the first rule that applies: Reorder, Error (only while no list
// was ever loaded), Sections, SearchEmpty, Loading, Empty.
[[nodiscard]] MenuAdminViewModel::BodyState bodyState(const BodyInputs &in);

} // namespace menurules

} // namespace pelvo
