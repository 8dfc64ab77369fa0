#pragma once

#include "forms/formbase.h"
#include "records/catalogue.h"

#include <QPointer>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>

namespace pelvo {

class CatalogRepository;
class MenuRepository;

// How the menu's writes of unknown outcome are settled: by what the service holds now.
namespace menusettle {

// The product at the branch, reloaded: done when `applied` holds for it.
QCoro::Task<Settled> branchProduct(QPointer<CatalogRepository> catalog, QString branchId, QString productId,
                                   std::function<bool(const Product &)> applied);
// The categories (`categoryId` empty) or one category's products, reloaded: done when they stand
// in the order sent.
QCoro::Task<Settled> order(QPointer<MenuRepository> menu, QString categoryId, QStringList ids);

} // namespace menusettle

} // namespace pelvo
