/*
 * Runs the history screen's reopen, refresh and paging actions as coroutines that may outlive the
 * screen. The public methods check the container and start a flow function, which holds screen and
 * container through QPointer and looks again after its wait at those it still needs. A successful
 * reopen updates the shared list and tables first; the screen's signals follow only if it still
 * exists.
 */
#include "historyoperations.h"

#include "container/appcontainer.h"
#include "historyholder.h"
#include "historyservices.h"
#include "i18n/translator.h"
#include "providers/billservices.h"
#include "repositories/bills/billrepository.h"


namespace pelvo {

using namespace Qt::StringLiterals;

HistoryOperations::HistoryOperations(QObject *parent)
    : HistoryOperations(nullptr, parent)
{
}

HistoryOperations::HistoryOperations(AppContainer *container, QObject *parent)
    : ViewModelBase(parent)
{
    attach(container);
}

namespace {

QCoro::Task<void> reopenFlow(QPointer<HistoryOperations> screen, QPointer<AppContainer> container, QString billId, QString branchId,
                             QString reason, std::function<void(HistoryOperations *, bool, const QString &)> tell)
{
    auto task = container->billServices()->repository()->requestReopenBill(billId, reason);
    ApiResult<Bill> result = co_await std::move(task);
    // Without the container there is neither a list to mark nor a translator for the text, so
    // nothing is told.
    if (!container)
        co_return;
    if (result.isOk()) {
        // The list and the floor change whether or not anyone still looks at the history.
        HistoryServices::of(container)->history()->invalidate();
        // The branch named in the answer comes first; the caller's id serves a bill returned
        // without one.
        container->billServices()->markTablesStale(result.value().branchId().isEmpty() ? branchId : result.value().branchId());
    }
    if (!screen)
        co_return;
    tell(screen, result.isOk(),
         result.isOk() ? container->translator()->t(u"bill.reopened"_s) : pelvo::errorMessage(result.error(), *container->translator()));
}

QCoro::Task<void> refreshFlow(QPointer<HistoryOperations> screen, QPointer<AppContainer> container)
{
    auto *services = HistoryServices::of(container);
    // The names are not waited for: refreshFinished() follows the end of the list's reload alone.
    services->staffNames()->invalidate();
    auto task = services->history()->refreshQuietly();
    co_await std::move(task);
    if (screen)
        emit screen->refreshFinished();
}

QCoro::Task<void> loadMoreFlow(QPointer<HistoryOperations> screen, QPointer<AppContainer> container)
{
    auto task = HistoryServices::of(container)->history()->loadMoreHistory();
    const bool ok = co_await std::move(task);
    if (!ok && screen && container)
        emit screen->toast(container->translator()->t(u"errors.generic"_s), true);
}

} // namespace

void HistoryOperations::reopenClosedBill(const QString &billId, const QString &branchId, const QString &reason)
{
    // A reason of blanks alone counts as none and is answered at once, with no request and no
    // toast.
    const QString trimmed = reason.trimmed();
    if (!m_container || trimmed.isEmpty()) {
        emit reopenFinished(false);
        return;
    }
    reopenFlow(this, m_container, billId, branchId, trimmed, [](HistoryOperations *screen, bool ok, const QString &text) {
        emit screen->toast(text, !ok);
        emit screen->reopenFinished(ok);
    });
}

void HistoryOperations::refreshHistory()
{
    if (m_container)
        refreshFlow(this, m_container);
}

void HistoryOperations::loadMore()
{
    if (m_container)
        loadMoreFlow(this, m_container);
}

} // namespace pelvo
