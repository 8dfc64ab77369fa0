/*
 * Gives the table administration's classes their common helpers: translated text, the branch's
 * live holder, guest links and fresh readings of the tables. The two coroutines back up writes
 * whose outcome is in doubt: settleRemoved judges a removal by what reloadTables brings back.
 */
#include "tablesadminshared.h"

#include "api/publicweblink.h"
#include "container/appcontainer.h"
#include "container/holderfamily.h"
#include "i18n/translator.h"
#include "providers/tablesholder.h"
#include "repositories/tables/tablesrepository.h"

#include <QUrl>

namespace pelvo::tablesadmin {

// Falls back to the key itself when there is no container or translator, so the result is still
// something to show.
QString text(const AppContainer *container, const char *key, const QVariantMap &args)
{
    const QString k = QString::fromLatin1(key);
    return container && container->translator() ? container->translator()->t(k, args) : k;
}

TablesHolder *holderOf(AppContainer *container, const QString &branchId)
{
    return container && !branchId.isEmpty() ? container->tablesHolders()->family().peek(branchId) : nullptr;
}

QString guestLink(const AppContainer *container, const QString &branchSlug, const QString &qrCode)
{
    if (!container || branchSlug.isEmpty() || qrCode.isEmpty())
        return {};
    const auto user = container->currentUser();
    const QString link = buildPublicWebLink(container->apiBaseUrl(), branchSlug, qrCode, user ? user->tenant().slug() : QString());
    // Strict parsing refuses malformed links instead of repairing them. Scheme and host are tested
    // as well, because a relative address can be valid too.
    const QUrl url(link, QUrl::StrictMode);
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    return url.isValid() && web && !url.host().isEmpty() ? link : QString();
}

// The parameters are taken by value because a coroutine outlives the caller's expression:
// references could dangle after the first wait.
QCoro::Task<std::optional<QList<TableInfo>>> reloadTables(QPointer<AppContainer> container, QString branchId)
{
    if (!container || branchId.isEmpty())
        co_return std::nullopt;
    auto task = container->tablesRepository()->listTables(branchId);
    const ApiResult<QList<TableInfo>> tables = co_await std::move(task);
    if (tables.isErr())
        co_return std::nullopt;
    co_return tables.value();
}

QCoro::Task<Settled> settleRemoved(QPointer<AppContainer> container, QString branchId, QString tableId)
{
    auto reload = reloadTables(container, branchId);
    const std::optional<QList<TableInfo>> tables = co_await std::move(reload);
    // A failed reload says nothing about the table, so it must not be read as a removal.
    if (!tables)
        co_return Settled::Unclear;
    for (const TableInfo &table : *tables)
        if (table.id() == tableId)
            co_return Settled::NotDone;
    co_return Settled::Done;
}

} // namespace pelvo::tablesadmin
