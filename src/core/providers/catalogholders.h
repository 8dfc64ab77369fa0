#pragma once

#include "holders/stateholder.h"
#include "models/keyedlistmodel.h"
#include "records/catalogue.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace pelvo {

class RealtimeFeed;
class RealtimeSubscription;

// A holder that loads with a given call and loads again, quietly, on the catalogue events it
// names and after the realtime channel came back. The branch of an event is not looked at: a
// change at any branch reloads every list that is alive.
template <typename T>
class CatalogueHolder : public AsyncHolder<T>
{
public:
    using Loader = std::function<QCoro::Task<ApiResult<T>>()>;

    CatalogueHolder(Loader loader, QObject *parent = nullptr)
        : AsyncHolder<T>(parent)
        , m_loader(std::move(loader))
    {
    }

    // Another user signed in: the old lists go at once and the new user's load starts.
    void restartForUser() { this->restart(); }

protected:
    QCoro::Task<ApiResult<T>> load() override
    {
        Loader loader = m_loader;
        auto task = loader();
        co_return co_await std::move(task);
    }
    // Wires the reloads; the subclasses call it once they are made.
    void follow(RealtimeFeed *feed, QSet<QString> types);

private:
    Loader m_loader;
};

// The catalogue events each holder reloads on.
QSet<QString> categoryListEvents();
QSet<QString> catalogIndexEvents();

// The categories, in the service's order: all of them, or only the active ones.
class CategoryListHolder : public CatalogueHolder<QList<Category>>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the catalogue services")
    // Roles id, name, icon.
    Q_PROPERTY(pelvo::KeyedListModel *model READ model CONSTANT)

public:
    CategoryListHolder(Loader loader, RealtimeFeed *feed, QObject *parent = nullptr);
    KeyedListModel *model() const { return m_model; }

private:
    RecordListModel<Category> *m_model;
};

// The products priced for one branch, inactive ones included, in menu order.
class BranchProductsHolder : public CatalogueHolder<QList<Product>>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the catalogue services")
    Q_PROPERTY(QString branchId READ branchId CONSTANT)

public:
    BranchProductsHolder(QString branchId, Loader loader, RealtimeFeed *feed, QObject *parent = nullptr);
    QString branchId() const { return m_branchId; }

private:
    QString m_branchId;
};

// Both administration lists by id, loaded together.
class CatalogIndexHolder : public CatalogueHolder<CatalogIndex>
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the catalogue services")

public:
    using CategoriesCall = std::function<QCoro::Task<ApiResult<QList<CategoryEntry>>>()>;
    using ProductsCall = std::function<QCoro::Task<ApiResult<QList<ProductEntry>>>()>;

    // Starts both calls at once and waits for both; the categories' error comes first.
    static Loader bothAtOnce(CategoriesCall categories, ProductsCall products);

    CatalogIndexHolder(Loader loader, RealtimeFeed *feed, QObject *parent = nullptr);
};

} // namespace pelvo
