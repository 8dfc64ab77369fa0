/*
 * Backs the receivables page and its collect dialog. The page's view model borrows the shared
 * holder, turns its data into finished rows and rebuilds them when the data, the translations or
 * the money settings change; a new status goes back to the holder, which reloads. The form keeps
 * the amount owed beside the typed text and sends the collection through the shared service. If
 * the reply leaves the outcome open, it reads the lists again to decide. Setting the amount owed
 * replaces the typed text, so it has to come before typing.
 */
#include "receivablesviewmodel.h"

#include "i18n/numbers.h"

#include "container/appcontainer.h"
#include "feedback/toastcontroller.h"
#include "format/datetext.h"
#include "format/money.h"
#include "i18n/translator.h"
#include "providers/selectedbranchholder.h"
#include "receivablesholder.h"
#include "receivablesservices.h"
#include "repositories/settings/settingsrepository.h"
#include "records/jsonreader.h"
#include "session/access.h"

#include <QQuickItem>

namespace pelvo {

namespace {

// Without a container or translator the key itself is returned, so a label is not blank.
QString translated(const AppContainer *container, const char *key)
{
    const QString k = QString::fromLatin1(key);
    const Translator *translator = container ? container->translator() : nullptr;
    return translator ? translator->t(k) : k;
}

} // namespace

// The caller passes the full amount already formatted, which keeps this function free of the
// container. Example: of 10000 owed, 4000 was collected. While open, the row shows 6000 and
// originalText names the 10000; once settled it shows 10000 and originalText stays empty.
ReceivableRow receivableRowOf(const Receivable &receivable, const QString &language, const QString &originalLabel,
                              const QString &originalAmount)
{
    ReceivableRow row;
    row.id = receivable.id();
    row.customerName = receivable.customerName();
    row.settled = receivable.isSettled();
    row.outstanding = receivable.outstanding();
    row.shownAmount = row.settled ? receivable.amount() : receivable.outstanding();
    // A settled receivable without a settling time falls back to its creation time.
    const std::optional<QDateTime> when =
        row.settled && receivable.settledAt() ? receivable.settledAt() : receivable.createdAt();
    QStringList parts;
    // The day is taken after the change to local time; near midnight the stored time zone could
    // give the day before or after.
    for (const QString &part : {receivable.tableName(), receivable.customerPhone(), receivable.note(),
                                when ? formatDateSkeleton(when->toLocalTime().date(), QStringLiteral("yMMMd"), language) : QString()})
        if (!part.isEmpty())
            parts << part;
    row.details = parts.join(QStringLiteral(" · "));
    if (!row.settled && receivable.amount() != receivable.outstanding())
        row.originalText = originalLabel + QLatin1Char(' ') + originalAmount;
    return row;
}

QString collectAmountText(qint64 outstanding, const QString &language)
{
    return amountInputText(outstanding, language);
}

// Both valid() and submitNow() decide by this one rule. With 6000 outstanding, 1 and 6000 pass
// while 0 and 6001 do not; with 0 outstanding nothing passes, since the least amount is 1. Text
// that cannot be parsed gives nullopt too.
std::optional<qint64> collectableAmount(const QString &text, qint64 outstanding)
{
    const std::optional<qint64> amount = parseMoneyText(text);
    if (!amount || *amount < 1 || *amount > outstanding)
        return std::nullopt;
    return amount;
}

// ---- ReceivablesViewModel ----

ReceivablesViewModel::ReceivablesViewModel(QObject *parent)
    : ReceivablesViewModel(nullptr, parent)
{
}

ReceivablesViewModel::ReceivablesViewModel(AppContainer *container, QObject *parent)
    : ViewModelBase(parent)
{
    auto id = [](const ReceivableRow &r) { return r.id; };
    // Amounts go to QML as double, JavaScript's number type, which holds whole numbers exactly up
    // to 2^53.
    m_rows = new RecordListModel<ReceivableRow>(
        {{"receivableId", [](const ReceivableRow &r) { return QVariant(r.id); }},
         {"customerName", [](const ReceivableRow &r) { return QVariant(r.customerName); }},
         {"details", [](const ReceivableRow &r) { return QVariant(r.details); }},
         {"shownAmount", [](const ReceivableRow &r) { return QVariant(double(r.shownAmount)); }},
         {"originalText", [](const ReceivableRow &r) { return QVariant(r.originalText); }},
         {"settled", [](const ReceivableRow &r) { return QVariant(r.settled); }},
         {"outstanding", [](const ReceivableRow &r) { return QVariant(double(r.outstanding)); }}},
        this, id);
    // The model has to exist before this, because attached() fills it through rebuildRows().
    if (container)
        attach(container);
}

ReceivablesViewModel::~ReceivablesViewModel()
{
    // Gives back the share taken in attached(). Both pointers are guarded: without a holder there
    // is nothing to return, and a container that is gone has taken its service with it.
    if (m_container && m_holder)
        ReceivablesServices::of(m_container)->releaseReceivables();
}

void ReceivablesViewModel::attached(AppContainer *container)
{
    m_holder = ReceivablesServices::of(container)->acquireReceivables();
    followHolder<ReceivablesViewModel>(m_holder.data(), this, &ReceivablesViewModel::rebuildRows, &ReceivablesViewModel::changed);
    connect(m_holder, &StateHolder::refreshingChanged, this, &ReceivablesViewModel::changed);
    connect(m_holder, &ReceivablesHolder::keyChanged, this, &ReceivablesViewModel::changed);
    connect(container, &AppContainer::currentUserChanged, this, &ReceivablesViewModel::changed);
    if (container->translator())
        connect(container->translator(), &Translator::revisionChanged, this, &ReceivablesViewModel::rebuildRows);
    connect(Money::of(container), &Money::changed, this, &ReceivablesViewModel::rebuildRows);
    // Another page may have loaded the shared holder already, so the first rows do not wait for a
    // signal.
    rebuildRows();
}

void ReceivablesViewModel::rebuildRows()
{
    QList<ReceivableRow> rows;
    // Without data the list stays empty, which clears the cards of the branch, status or user
    // shown before.
    if (m_holder && m_holder->data()) {
        const Translator *translator = m_container ? m_container->translator() : nullptr;
        const QString language = translator ? translator->language() : QString();
        const QString label = translated(m_container, "receivables.original");
        for (const Receivable &r : *m_holder->data())
            rows.append(receivableRowOf(r, language, label, formatMoney(m_container, r.amount())));
    }
    m_rows->setRows(rows);
    // Sent even when the rows come out the same, because the body state and the total are read
    // from the holder and not from the rows.
    emit changed();
}

QString ReceivablesViewModel::status() const
{
    return m_holder ? m_holder->status() : QStringLiteral("open");
}

void ReceivablesViewModel::setStatus(const QString &status)
{
    if (m_holder)
        m_holder->setStatus(status);
}

ReceivablesViewModel::BodyState ReceivablesViewModel::bodyState() const
{
    // Tested first, because the holder answers a missing branch with a successful empty list,
    // which would otherwise read as Empty.
    if (!m_holder || !m_holder->branchId())
        return BodyState::NoBranch;
    // Data goes before the error: while the holder has a list, that list is shown, and an error
    // takes the body only when there is none.
    if (!m_holder->hasData())
        return m_holder->isError() ? BodyState::Error : BodyState::Loading;
    return m_holder->data()->isEmpty() ? BodyState::Empty : BodyState::Content;
}

QString ReceivablesViewModel::errorMessage() const
{
    return m_holder ? m_holder->errorMessage() : QString();
}

bool ReceivablesViewModel::refreshing() const
{
    return m_holder && m_holder->isRefreshing();
}

bool ReceivablesViewModel::showTotal() const
{
    // Content is required as well, so no zero total stands above a list that is empty or still
    // loading.
    return bodyState() == BodyState::Content && status() == u"open";
}

qint64 ReceivablesViewModel::totalOpen() const
{
    qint64 sum = 0;
    if (m_holder && m_holder->data())
        for (const Receivable &r : *m_holder->data())
            sum += r.outstanding();
    return sum;
}

bool ReceivablesViewModel::canCollect() const
{
    // Collecting depends on billsClose alone, although the holder's access rule also names history
    // and reports.
    return m_container && hasPermission(m_container->currentUser(), Permission::billsClose);
}

void ReceivablesViewModel::retry()
{
    if (m_holder && m_holder->branchId())
        m_holder->invalidate();
}

void ReceivablesViewModel::refresh()
{
    if (m_holder && m_holder->branchId())
        m_holder->invalidate();
}

QString ReceivablesViewModel::customerNameOf(const QString &id) const
{
    if (m_holder && m_holder->data())
        for (const Receivable &r : *m_holder->data())
            if (r.id() == id)
                return r.customerName();
    return {};
}

double ReceivablesViewModel::outstandingOf(const QString &id) const
{
    // An id that is not in the list gives 0, for example after a reload moved it to the other
    // status. A form given 0 cannot become valid.
    if (m_holder && m_holder->data())
        for (const Receivable &r : *m_holder->data())
            if (r.id() == id)
                return double(r.outstanding());
    return 0;
}

// ---- CollectForm ----

CollectForm::CollectForm(QObject *parent)
    : CollectForm(nullptr, parent)
{
}

CollectForm::CollectForm(AppContainer *container, QObject *parent)
    : FormBase(parent)
{
    if (container)
        attach(container);
}

void CollectForm::setReceivableId(const QString &id)
{
    if (id == m_receivableId)
        return;
    m_receivableId = id;
    emit changed();
}

void CollectForm::setOutstandingAmount(double minor)
{
    const auto value = wholeNumber(minor);
    // A number that wholeNumber() rejects becomes 0, and then no typed amount is valid.
    const qint64 next = value.value_or(0);
    // Setting the same amount again returns here and so keeps what was typed.
    if (next == m_outstanding)
        return;
    m_outstanding = next;
    // The field starts at what is still owed.
    m_amountText = collectAmountText(next);
    emit changed();
}

void CollectForm::setAmountText(const QString &text)
{
    if (text == m_amountText)
        return;
    m_amountText = text;
    emit changed();
}

void CollectForm::setMethod(const QString &method)
{
    // An unknown method is ignored, so m_method only ever holds one of these three.
    if (method == m_method || (method != u"cash" && method != u"card" && method != u"meal_voucher"))
        return;
    m_method = method;
    emit changed();
}

void CollectForm::submit(QQuickItem *view)
{
    // busy() drops a second press while the first request runs, which would otherwise send the
    // collection twice.
    if (busy() || !valid() || !m_container)
        return;
    // QCoro starts the task at once and lets it run on after the handle is dropped, so submitNow()
    // can outlive this call and has to guard the form and the view itself.
    auto task = submitNow(QPointer<QQuickItem>(view));
    Q_UNUSED(task);
}

// Example: 10000 was owed and 4000 was sent. If 6000 is read back the collection was booked, if
// 10000 it was not. Another figure, such as 7000 after a collection made elsewhere, stays Unclear,
// and so does a receivable found in neither list.
QCoro::Task<Settled> CollectForm::settleCollect(QString receivableId, qint64 before, qint64 amount)
{
    QPointer<AppContainer> container = m_container;
    QPointer<SettingsRepository> repository = container ? container->settingsRepository() : nullptr;
    const QString branchId = container ? container->selectedBranch()->branchIdText() : QString();
    if (!repository || branchId.isEmpty())
        co_return Settled::Unclear;
    // A collection of all that was owed moves the receivable to the settled ones.
    for (const char *status : {"open", "settled"}) {
        auto task = repository->fetchReceivables(branchId, QString::fromLatin1(status));
        const ApiResult<QList<Receivable>> list = co_await std::move(task);
        // A failed read proves nothing about the collection, so it must not count as NotDone.
        if (list.isErr())
            co_return Settled::Unclear;
        for (const Receivable &r : list.value()) {
            if (r.id() != receivableId)
                continue;
            if (r.outstanding() == before - amount)
                co_return Settled::Done;
            co_return r.outstanding() == before ? Settled::NotDone : Settled::Unclear;
        }
    }
    co_return Settled::Unclear;
}

QCoro::Task<void> CollectForm::submitNow(QPointer<QQuickItem> view)
{
    const std::optional<qint64> amount = collectableAmount(m_amountText, m_outstanding);
    if (!amount)
        co_return;
    QPointer<CollectForm> self(this);
    // Copied before the await: the form's properties may change while the request runs, and the
    // check has to compare with what was owed when it was sent.
    const QString id = m_receivableId;
    const qint64 before = m_outstanding;
    auto write = ReceivablesServices::of(m_container)->collect(id, *amount, m_method);
    auto settle = [self, id, before, amount]() -> QCoro::Task<Settled> {
        // The check runs on the form; once the dialog is gone, the answer is Unclear.
        if (!self)
            co_return Settled::Unclear;
        auto check = self->settleCollect(id, before, *amount);
        co_return co_await std::move(check);
    };
    auto submitted = FormBase::submit(std::move(write), QStringLiteral("receivables.collected"), settle);
    const Result<Receivable> result = co_await std::move(submitted);
    // A dialog closed meanwhile has nothing more to say; the list reloads all the same.
    if (!self)
        co_return;
    // The view can go before the form does; then the toast is skipped but the outcome below still
    // counts.
    if (view)
        showToast(view, result.message, !result.done());
    // Not done: the dialog stays with the amount typed. Unclear: the list shows what to check.
    if (result.outcome != Outcome::NotDone)
        emit self->closeRequested();
}

} // namespace pelvo
