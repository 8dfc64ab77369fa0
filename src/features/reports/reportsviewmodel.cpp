/*
 * Keeps everything the reports page shows in step with the report holder, the filter, the branch
 * list and the other inputs. Once a container is attached, a change signal from any of them runs
 * rebuild(), which recomputes the whole page state and emits one changed(). User actions go the
 * other way: they write to the filter or reload the holder, and the page follows through the
 * signals. Only the product search and its show-all switch are kept here, and they rebuild just
 * the product block.
 */
#include "reportsviewmodel.h"

#include "config/remoteconfigholder.h"
#include "container/appcontainer.h"
#include "format/datetext.h"
#include "format/money.h"
#include "platform/filesaver.h"
#include "i18n/translator.h"
#include "providers/branchlistholder.h"
#include "providers/clockholder.h"
#include "providers/selectedbranchholder.h"
#include "repositories/reports/reportsrepository.h"
#include "reportfilterholder.h"
#include "reportholder.h"
#include "reportsections.h"
#include "reportsservices.h"


namespace pelvo {

using namespace Qt::StringLiterals;

QString formatReportRange(QDate first, QDate last, const QString &skeleton)
{
    const QString a = formatDateSkeleton(first, skeleton);
    if (first == last)
        return a;
    return a + u" \u2013 "_s + formatDateSkeleton(last, skeleton);
}

// The chart, heat grid and downloads share this object's builder, so the translator and container
// set on it later reach them as well.
ReportsViewModel::ReportsViewModel(QObject *parent)
    : ViewModelBase(parent)
    , m_chart(new ReportChartViewModel(&m_builder, this))
    , m_heat(new ReportHeatViewModel(&m_builder, this))
    , m_files(new ReportExportViewModel(&m_builder, this))
{
    connect(m_files, &ReportExportViewModel::toast, this, &ReportsViewModel::toast);
}

ReportsViewModel::ReportsViewModel(AppContainer *container, QObject *parent)
    : ReportsViewModel(parent)
{
    // The delegated constructor has finished by now, so the child view models exist before the
    // container is attached.
    attach(container);
}

ReportsViewModel::~ReportsViewModel()
{
    // Balances the watch() in attached(); without it the holder would go on counting a screen that
    // is gone. The holder is a guarded pointer and may already be null here.
    if (m_holder)
        m_holder->unwatch();
}

void ReportsViewModel::attached(AppContainer *container)
{
    m_services = ReportsServices::of(container);
    m_holder = m_services->report();
    m_holder->watch();
    // The builder needs its translator and container before the rebuild() at the end makes the
    // first texts.
    m_builder.setTranslator(container->translator());
    m_builder.setContainer(container);
    m_files->attach(container, m_holder);
    connect(m_holder, &StateHolder::dataChanged, this, &ReportsViewModel::rebuild);
    connect(m_holder, &StateHolder::statusChanged, this, &ReportsViewModel::rebuild);
    connect(m_holder, &StateHolder::refreshingChanged, this, &ReportsViewModel::rebuild);
    connect(m_holder, &StateHolder::errorMessageChanged, this, &ReportsViewModel::rebuild);
    connect(m_services->filter(), &ReportFilterHolder::filterChanged, this, &ReportsViewModel::rebuild);
    connect(container->branchList(), &StateHolder::dataChanged, this, &ReportsViewModel::rebuild);
    connect(container->selectedBranch(), &SelectedBranchHolder::branchIdChanged, this, &ReportsViewModel::rebuild);
    connect(container, &AppContainer::currentUserChanged, this, &ReportsViewModel::rebuild);
    connect(container->remoteConfig(), &RemoteConfigHolder::configChanged, this, &ReportsViewModel::rebuild);
    if (Translator *translator = container->translator())
        connect(translator, &Translator::revisionChanged, this, &ReportsViewModel::rebuild);
    connect(Money::of(container), &Money::changed, this, &ReportsViewModel::rebuild);
    // The signals tell only of later changes, so the state the holders already have is read once
    // here.
    rebuild();
}

DateRange ReportsViewModel::currentRange() const
{
    // Before a container is attached the range comes from a default filter and the system clock.
    const ReportFilter filter = m_services ? m_services->filter()->filter() : ReportFilter();
    const QDateTime now = m_services ? m_services->clock()->now() : QDateTime::currentDateTime();
    return computeReportRange(filter, now);
}

void ReportsViewModel::rebuild()
{
    if (!m_services || !m_container)
        return;
    const ReportFilter filter = m_services->filter()->filter();
    const DateRange range = currentRange();
    m_oneDay = range.first() == range.last();

    QString scope;
    if (filter.allBranches()) {
        scope = m_builder.t(u"reports.all_branches"_s);
    } else if (const auto id = m_container->selectedBranch()->branchId()) {
        for (const Branch &b : m_container->branchList()->branches())
            if (b.id() == *id)
                scope = b.name();
    }
    m_subtitle = formatReportRange(range.first(), range.last());
    if (!scope.isEmpty())
        m_subtitle += u" · "_s + scope;
    const auto user = m_container->currentUser();
    // An owner sees the scope chips even with a single branch; others need more than one.
    m_showScope = (user && user->role() == Role::owner) || m_container->branchList()->count() > 1;
    // The custom preset without a range does not count as selected, which also keeps the label
    // below from reading a range that is not there.
    m_customSelected = filter.preset() == ReportPreset::custom && filter.customRange().has_value();
    m_customLabel = m_customSelected ? formatReportRange(filter.customRange()->first(), filter.customRange()->last(), u"MMMd"_s)
                                     : m_builder.t(u"reports.custom"_s);

    const auto &data = m_holder->data();
    // Loading counts as refreshing only while an earlier report is on screen; with none, the body
    // shows the Loading state instead.
    m_refreshing = m_holder->isRefreshing() || (m_holder->isLoading() && data.has_value());
    // Data is tested before the error, so a failed reload leaves the report in view and the error
    // body appears only when there is nothing to show.
    if (data) {
        m_bodyState = BodyState::Report;
        m_errorText.clear();
    } else if (m_holder->isError()) {
        m_bodyState = BodyState::Error;
        m_errorText = m_holder->errorMessage();
    } else {
        m_bodyState = BodyState::Loading;
        m_errorText.clear();
    }
    // Only the period named in the heading is exported, and only once its report is shown.
    m_canDownload = data.has_value() && m_holder->shownQuery() == m_holder->queryNow()
                    && m_container->remoteConfig()->config().featureEnabled(Feature::reportsExport);

    m_files->setOneDay(m_oneDay);
    if (data) {
        // Set before the blocks are built, so that their amounts use this report's currency.
        m_builder.setCurrency(data->report().currency());
        m_overview = m_builder.overview(*data);
        m_products = m_builder.products(data->report(), m_productQuery, m_showAllProducts);
        m_staff = m_builder.staff(data->report());
        m_hours = m_builder.hours(data->report());
        m_payments = m_builder.payments(data->report());
    } else {
        // Emptied so that no block keeps figures from a report the holder has dropped.
        m_overview.clear();
        m_products.clear();
        m_staff.clear();
        m_hours.clear();
        m_payments.clear();
    }
    // Passes the address of the holder's own data, not a copy, or null when there is no report.
    m_chart->show(data ? &*data : nullptr);
    m_heat->show(data ? &*data : nullptr);
    // Emitted last and once for all the properties, so bindings read a state that is complete.
    emit changed();
}

void ReportsViewModel::rebuildProducts()
{
    if (m_holder && m_holder->data())
        m_products = m_builder.products(m_holder->data()->report(), m_productQuery, m_showAllProducts);
    // Emitted without a report too, since the query or the switch has changed even when there are
    // no products to filter.
    emit changed();
}

void ReportsViewModel::setProductQuery(const QString &query)
{
    // Stops an unchanged text from rebuilding the products and signalling again, as when a bound
    // field writes back what it has just read.
    if (query == m_productQuery)
        return;
    m_productQuery = query;
    rebuildProducts();
}

void ReportsViewModel::toggleShowAllProducts()
{
    m_showAllProducts = !m_showAllProducts;
    rebuildProducts();
}

void ReportsViewModel::setPreset(int preset)
{
    if (m_services)
        m_services->filter()->setPreset(ReportPreset(preset));
}

void ReportsViewModel::setAllBranches(bool all)
{
    if (m_services)
        m_services->filter()->setAllBranches(all);
}

QVariant ReportsViewModel::customPickerSetup() const
{
    const QDateTime now = m_services ? m_services->clock()->now() : QDateTime::currentDateTime();
    // The local calendar day, whatever time zone the clock's value is in.
    const QDate today = now.toLocalTime().date();
    const DateRange range = currentRange();
    // addYears keeps the day where it can: 29 February gives 28 February.
    return QVariantMap{{u"current"_s, today}, {u"min"_s, today.addYears(-3)}, {u"max"_s, today},
                       {u"first"_s, range.first()}, {u"last"_s, range.last()}};
}

bool ReportsViewModel::applyCustomRange(QDate first, QDate last)
{
    if (!m_services || !first.isValid() || !last.isValid())
        return false;
    // Dates picked in reverse are put in order before the check, so 20 May then 3 May becomes 3 to
    // 20 May.
    if (last < first)
        std::swap(first, last);
    const DateRange range(first, last);
    if (const auto error = validateReportRange(range, m_services->clock()->now())) {
        // Only a range that is too long has a message of its own; any other refusal is told as one
        // that lies in the future.
        if (*error == ReportRangeError::tooLong)
            emit toast(m_builder.t(u"reports.range_too_long"_s, {{u"days"_s, 366}}), true);
        else
            emit toast(m_builder.t(u"reports.range_future"_s), true);
        return false;
    }
    // Reached only by a range that passed the check; the filter's signal then updates the heading
    // and chips.
    m_services->filter()->setCustomRange(range);
    return true;
}

void ReportsViewModel::refresh()
{
    if (m_holder)
        m_holder->reload();
}

} // namespace pelvo
