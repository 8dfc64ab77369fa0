/*
 * Checks which catalogue holders load again after a realtime event, and which error the combined
 * index load reports. Counting loaders stand in for the service, and a fake feed emits the events.
 * The reload test lets the first loads finish, swaps every debounce timer for one on a manual
 * clock, sends the event and then advances the clock. That order matters, because the counts are
 * read relative to one finished load per holder.
 */
#include "manualclock.h"
#include "providers/catalogholders.h"
#include "realtime/realtimesubscription.h"
#include "realtime/realtimefeed.h"

#include <QTest>

using namespace pelvo;

namespace {
class FakeFeed : public RealtimeFeed
{
public:
    void send(const QString &type, std::optional<QString> branch = std::nullopt)
    {
        // Emitted directly on the caller's thread, so the holders can react before send() returns
        // and before the test moves the clock.
        emit eventReceived(RealtimeEvent{type, std::move(branch), {}});
    }
};

// The returned loader writes through `calls`, so the counter has to outlive every holder that
// keeps the loader.
template <typename T>
std::function<QCoro::Task<ApiResult<T>>()> counting(int *calls, ApiResult<T> result)
{
    // The captures belong to the lambda object, not to the coroutine frame. That works because the
    // body never suspends; a co_await before the last read of `result` would first need local
    // copies.
    return [calls, result]() -> QCoro::Task<ApiResult<T>> {
        ++*calls;
        co_return result;
    };
}

Category category(const QString &id) { return Category(id, id, {}, 0, std::nullopt, true, {}); }
} // namespace


// The catalogue holders reload on the events that concern them, whatever the branch.
class TestCatalogueHolders : public QObject
{
    Q_OBJECT

private slots:
    void reloadsByEvent_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("listsReload");
        QTest::addColumn<bool>("indexReloads");
        // The index reloads only for this event. A change of availability reloads the two lists
        // and leaves the index as it is.
        QTest::newRow("catalogue changed") << "catalog.changed" << true << true;
        QTest::newRow("availability changed") << "product.availability_changed" << true << false;
        QTest::newRow("another event") << "order.created" << false << false;
    }
    void reloadsByEvent()
    {
        QFETCH(QString, type);
        QFETCH(bool, listsReload);
        QFETCH(bool, indexReloads);
        FakeFeed feed;
        // Declared before the holders, so the counters are destroyed after the loaders that point
        // to them.
        int categoryLoads = 0, productLoads = 0, indexLoads = 0;
        CategoryListHolder categories(counting(&categoryLoads, ApiResult<QList<Category>>::ok({category("c")})), &feed);
        BranchProductsHolder products("br_1", counting(&productLoads, ApiResult<QList<Product>>::ok({})), &feed);
        CatalogIndexHolder index(counting(&indexLoads, ApiResult<CatalogIndex>::ok({})), &feed);
        // Each holder loads once by itself. Waiting for that fixes the counts at 1, so a 2 further
        // down can only be a reload.
        QTRY_VERIFY(categories.isReady() && products.isReady() && index.isReady());
        QCOMPARE(categories.model()->count(), 1);
        ManualClock clock;
        for (QObject *holder : std::initializer_list<QObject *>{&categories, &products, &index}) {
            const auto subscriptions = holder->findChildren<RealtimeSubscription *>();
            // Without a subscription the loop would replace no timer and the manual clock would
            // control nothing.
            QVERIFY(!subscriptions.isEmpty());
            for (auto *subscription : subscriptions)
                subscription->setDebounceTimer(clock.timer());
        }
        // An event of another branch counts as well: no holder looks at the branch.
        feed.send(type, QStringLiteral("br_2"));
        clock.advance(60 * 1000); // past any debounce
        // Where 1 is expected this passes at once, even if a reload were still to come. The check
        // for pending timers and the second comparison below cover that case.
        QTRY_COMPARE_WITH_TIMEOUT(categoryLoads, listsReload ? 2 : 1, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(productLoads, listsReload ? 2 : 1, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(indexLoads, indexReloads ? 2 : 1, 2000);
        // With the debounce over, a reload is started or never will be.
        QVERIFY(!clock.pending());
        QCOMPARE(categoryLoads, listsReload ? 2 : 1);
        QCOMPARE(indexLoads, indexReloads ? 2 : 1);
    }

    void indexTakesTheCategoriesError()
    {
        int categoryCalls = 0, productCalls = 0;
        auto categories = counting(&categoryCalls, ApiResult<QList<CategoryEntry>>::err(ApiError::serverError(403, "forbidden")));
        auto products = counting(&productCalls, ApiResult<QList<ProductEntry>>::err(ApiError::serverError(500, "internal_error")));
        // A null feed is enough here, as the test sends no events.
        CatalogIndexHolder both(CatalogIndexHolder::bothAtOnce(categories, products), nullptr);
        QTRY_VERIFY(both.isError());
        // Both loaders fail, and the categories' error is reported ahead of the products' one.
        QCOMPARE(both.errorCode(), QString("forbidden"));
        QCOMPARE(categoryCalls, 1);
        // The products were asked too, so a failure of the categories does not keep the other load
        // from starting.
        QCOMPARE(productCalls, 1);

        auto fine = counting(&categoryCalls, ApiResult<QList<CategoryEntry>>::ok({CategoryEntry{category("c"), Station::bar, {}}}));
        CatalogIndexHolder productsFailed(CatalogIndexHolder::bothAtOnce(fine, products), nullptr);
        QTRY_VERIFY(productsFailed.isError());
        // With the categories loaded, the products' own error comes through and the index as a
        // whole still fails.
        QCOMPARE(productsFailed.errorCode(), QString("internal_error"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogueHolders)
#include "tst_catalogue_holders.moc"
