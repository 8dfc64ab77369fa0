#pragma once

#include "container/holderfamily.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace pelvo {

class AppContainer;
class BranchProductsHolder;
class CatalogIndexHolder;
class CatalogRepository;
class CategoryListHolder;
class MenuRepository;

// The catalogue's repositories and holders, one set per container, made on first use. The order
// page and the menu administration read the same holders.
class CatalogServices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(pelvo::CategoryListHolder *activeCategories READ activeCategories CONSTANT)
    Q_PROPERTY(pelvo::CategoryListHolder *allCategories READ allCategories CONSTANT)
    Q_PROPERTY(pelvo::HolderFamily *branchProducts READ branchProductsFamily CONSTANT)
    Q_MOC_INCLUDE("providers/catalogholders.h")

public:
    explicit CatalogServices(AppContainer *container);

    static CatalogServices *create(QQmlEngine *engine, QJSEngine *);

    CatalogRepository *catalogRepository() const { return m_catalog; }
    MenuRepository *menuRepository() const { return m_menu; }
    CategoryListHolder *activeCategories();
    CategoryListHolder *allCategories();
    CatalogIndexHolder *catalogIndex();
    KeyedFamily<BranchProductsHolder> *branchProducts() const { return m_branchProducts; }
    HolderFamily *branchProductsFamily() const { return m_branchProducts; }

    // The branch's product list, when someone watches it, loads again from scratch.
    Q_INVOKABLE void invalidateBranchProducts(const QString &branchId);
    // After the menu screen's own writes: every list again, and the selected branch's products.
    Q_INVOKABLE void refreshCatalog();

private:
    void onUserChanged();

    QPointer<AppContainer> m_container;
    CatalogRepository *m_catalog;
    MenuRepository *m_menu;
    KeyedFamily<BranchProductsHolder> *m_branchProducts;
    QPointer<CategoryListHolder> m_active;
    QPointer<CategoryListHolder> m_all;
    QPointer<CatalogIndexHolder> m_index;
    std::optional<QString> m_userId;
};

} // namespace pelvo
