/*
 * Runs the business settings page: it lays local edits over the settings kept by the container's
 * holder and sends them back on request. Payment edits are optionals that win over the holder's
 * values until a save succeeds, while the bill rules are edited in a full copy beside their typed
 * texts. Each save coroutine checks its conditions, copies what it will send, marks itself busy,
 * lets the holder write, and gives submit a check to use when the reply got lost. After that wait
 * a guarded pointer tells whether the page still exists before its members are touched.
 */
#include "businesssettingsviewmodel.h"

#include "container/appcontainer.h"
#include "i18n/translator.h"
#include "providers/businesssettingsholder.h"
#include "repositories/settings/settingsrepository.h"

namespace pelvo {

BusinessSettingsViewModel::BusinessSettingsViewModel(QObject *parent) : FormBase(parent) {}

void BusinessSettingsViewModel::attached(AppContainer *container)
{
    FormBase::attached(container);
    m_holder = container->businessSettings();
    m_translator = container->translator();
    if (m_translator)
        connect(m_translator, &Translator::revisionChanged, this, [this] {
            // Error fields hold keys and are translated when read, so a language change has to
            // announce them along with the other texts.
            emit textsChanged();
            emit errorsChanged();
        });
    if (m_holder) {
        connect(m_holder, &StateHolder::dataChanged, this, &BusinessSettingsViewModel::onSettingsChanged);
        // loadFailed also depends on whether the holder is loading, so a status change counts as a
        // state change even when the data stays the same.
        connect(m_holder, &StateHolder::statusChanged, this, &BusinessSettingsViewModel::stateChanged);
    }
    // isOwner reads the current user, which can change while the page is open.
    connect(container, &AppContainer::currentUserChanged, this, &BusinessSettingsViewModel::stateChanged);
    // Run once by hand, because a holder that already has its data may send no dataChanged after
    // this connection.
    onSettingsChanged();
}

void BusinessSettingsViewModel::onSettingsChanged()
{
    // The working copy is taken before the signals below, so bindings that run on them find it
    // filled.
    takeWorkingBillRules();
    emit stateChanged();
    // canSavePayments and the switches without an edit read the holder, so they have to be read
    // again too.
    emit paymentsChanged();
}

bool BusinessSettingsViewModel::ready() const
{
    return m_holder && m_holder->fromService();
}

bool BusinessSettingsViewModel::loadFailed() const
{
    // The holder falls back to the defaults on a failed first load; here that is an error.
    return m_holder && m_holder->hasData() && !m_holder->fromService() && !m_holder->isLoading();
}

QString BusinessSettingsViewModel::loadErrorText() const
{
    return text(QStringLiteral("settings.load_failed"));
}

QString BusinessSettingsViewModel::text(const QString &key) const
{
    // An empty key means there is no error, so it gives an empty text and is not looked up.
    // Without a translator the key itself is shown.
    if (key.isEmpty())
        return {};
    return m_translator ? m_translator->t(key) : key;
}

QStringList BusinessSettingsViewModel::currentMethods() const
{
    // An edited list wins even when it is empty: an empty optional means no edit, while an empty
    // list means every method was switched off.
    if (m_localMethods)
        return *m_localMethods;
    return ready() ? m_holder->settings().enabledMethods() : QStringList();
}

bool BusinessSettingsViewModel::currentSplit() const
{
    if (m_localSplit)
        return *m_localSplit;
    // Before the settings arrive the switch reads as on; setSplit refuses edits until then.
    return ready() ? m_holder->settings().splitEnabled() : true;
}

bool BusinessSettingsViewModel::canSavePayments() const
{
    // Any edit counts, even one that puts a switch back, because the local values are not compared
    // with the holder's. An empty method list blocks the save.
    return ready() && !m_saving && (m_localMethods || m_localSplit) && !currentMethods().isEmpty();
}

bool BusinessSettingsViewModel::isOwner() const
{
    const auto user = m_container ? m_container->currentUser() : std::nullopt;
    // With no container or no current user the answer is false, which also keeps delegate from
    // running.
    return user && user->role() == Role::owner;
}

bool BusinessSettingsViewModel::delegated() const
{
    return ready() && m_holder->settings().managerDelegation().contains(QStringLiteral("payments"));
}

QVariantList BusinessSettingsViewModel::methodRows() const
{
    // Icons and hints are matched by position to canonicalPaymentMethods(). A method added or
    // moved there needs the same change in both lists; with a fifth method, at(i) would go past
    // their end.
    static const QStringList icons{QStringLiteral("payments"), QStringLiteral("credit_card"), QStringLiteral("confirmation_number"),
                                   QStringLiteral("menu_book")};
    static const QStringList hints{QStringLiteral("settings.method_hint_cash"), QStringLiteral("settings.method_hint_card"),
                                   QStringLiteral("settings.method_hint_meal_voucher"), QStringLiteral("settings.method_hint_on_account")};
    const QStringList current = currentMethods();
    QVariantList rows;
    for (qsizetype i = 0; i < canonicalPaymentMethods().size(); ++i) {
        const QString &m = canonicalPaymentMethods().at(i);
        rows.append(QVariantMap{{QStringLiteral("method"), m},
                                {QStringLiteral("titleKey"), QStringLiteral("bill.") + m},
                                {QStringLiteral("hintKey"), hints.at(i)},
                                {QStringLiteral("icon"), icons.at(i)},
                                {QStringLiteral("on"), current.contains(m)},
                                {QStringLiteral("enabled"), !m_saving}});
    }
    return rows;
}

QVariantList BusinessSettingsViewModel::ruleRows() const
{
    const BillRules w = working();
    auto row = [](const char *rule, const char *key, const char *title, const char *hint, bool on) {
        return QVariantMap{{QStringLiteral("rule"), QLatin1String(rule)}, {QStringLiteral("key"), QLatin1String(key)},
                           {QStringLiteral("titleKey"), QLatin1String(title)}, {QStringLiteral("hintKey"), QLatin1String(hint)},
                           {QStringLiteral("on"), on}};
    };
    return {row("discounts", "rule-discounts", "settings.discounts_enabled", "settings.discounts_enabled_hint", w.discountsEnabled()),
            row("comps", "rule-comps", "settings.comps_enabled", "settings.comps_enabled_hint", w.compsEnabled()),
            row("writeoffs", "rule-writeoffs", "settings.writeoffs_enabled", "settings.writeoffs_enabled_hint", w.writeoffsEnabled()),
            row("tips", "rule-tips", "settings.tips_enabled", "settings.tips_enabled_hint", w.tipsEnabled())};
}

QVariantList BusinessSettingsViewModel::reasonChips() const
{
    const BillRules w = working();
    QVariantList chips;
    // Every chip gets the same removable flag. With one reason left it is false, which matches
    // withoutReason keeping the last entry.
    for (const QString &r : w.reasons())
        chips.append(QVariantMap{{QStringLiteral("reason"), r}, {QStringLiteral("removable"), w.reasons().size() >= 2}});
    return chips;
}

void BusinessSettingsViewModel::togglePaymentMethod(const QString &method, bool on)
{
    // An unknown method is refused here, since toggledMethods would ignore it but the local list
    // would still be set and count as an edit.
    if (!ready() || !canonicalPaymentMethods().contains(method))
        return;
    // Starts from currentMethods(), so a second toggle builds on the first and not on the saved
    // list.
    m_localMethods = settingsform::toggledMethods(currentMethods(), method, on);
    emit paymentsChanged();
}

void BusinessSettingsViewModel::setSplit(bool on)
{
    if (!ready())
        return;
    m_localSplit = on;
    emit paymentsChanged();
}

void BusinessSettingsViewModel::takeWorkingBillRules()
{
    // Taken once, from the first settings the service gave; later reloads leave the edits alone.
    if (m_working || !ready())
        return;
    takeWorking(m_holder->billRules());
}

void BusinessSettingsViewModel::takeWorking(const BillRules &rules)
{
    // Rules, texts and errors are all replaced before the first signal goes out, so no binding
    // sees new rules beside old texts.
    m_working = rules;
    m_texts = settingsform::ruleTextsFor(*m_working);
    m_errors = {};
    emit rulesChanged();
    emit fieldsChanged();
    emit errorsChanged();
}

void BusinessSettingsViewModel::setWorking(BillRules rules)
{
    // m_texts is left alone, so numbers typed but not yet saved survive a switch or a reason
    // change.
    m_working = std::move(rules);
    emit rulesChanged();
}

void BusinessSettingsViewModel::setRule(const QString &rule, bool on)
{
    if (!m_working)
        return;
    const BillRules &w = *m_working;
    bool d = w.discountsEnabled(), c = w.compsEnabled(), o = w.writeoffsEnabled(), t = w.tipsEnabled();
    if (rule == QLatin1String("discounts"))
        d = on;
    else if (rule == QLatin1String("comps"))
        c = on;
    else if (rule == QLatin1String("writeoffs"))
        o = on;
    else if (rule == QLatin1String("tips"))
        t = on;
    else
        return;
    // The numbers pass through unchanged, as the typed ones are read only at the save. The new
    // rules are complete before setWorking replaces m_working, which w still refers to.
    setWorking(BillRules(d, c, o, t, w.servicePct(), w.managerMaxDiscountPct(), w.maxWriteoff(), w.autoWriteoffUpTo(), w.reasons()));
}

namespace {
BillRules withReasons(const BillRules &w, QStringList reasons)
{
    return BillRules(w.discountsEnabled(), w.compsEnabled(), w.writeoffsEnabled(), w.tipsEnabled(), w.servicePct(),
                     w.managerMaxDiscountPct(), w.maxWriteoff(), w.autoWriteoffUpTo(), std::move(reasons));
}
} // namespace

void BusinessSettingsViewModel::addReason()
{
    if (m_working) {
        // withReason returns the list unchanged when it refuses the text, so the comparison avoids
        // a rulesChanged with nothing behind it.
        const QStringList next = settingsform::withReason(m_working->reasons(), m_newReason);
        if (next != m_working->reasons())
            setWorking(withReasons(*m_working, next));
    }
    // A refused text is dropped as well.
    setNewReasonText(QString());
}

void BusinessSettingsViewModel::removeReason(const QString &reason)
{
    if (!m_working)
        return;
    const QStringList next = settingsform::withoutReason(m_working->reasons(), reason);
    if (next != m_working->reasons())
        setWorking(withReasons(*m_working, next));
}

// Shared by the four number fields. field and error are references into m_texts and m_errors, so
// both must belong to the same input. Typing clears that field's error at once; the new text is
// not checked until saveRules.
void BusinessSettingsViewModel::setText(QString &field, QString &error, const QString &text)
{
    if (field == text)
        return;
    field = text;
    emit fieldsChanged();
    if (!error.isEmpty()) {
        error.clear();
        emit errorsChanged();
    }
}

void BusinessSettingsViewModel::setNewReasonText(const QString &t)
{
    if (m_newReason == t)
        return;
    m_newReason = t;
    emit fieldsChanged();
}

void BusinessSettingsViewModel::retry()
{
    if (m_holder)
        m_holder->invalidate();
}

// One flag serves both saves, so a payment save in progress also holds back saveRules, and the
// reverse. paymentsChanged announces it because saving, canSavePayments and the method rows'
// enabled value follow that signal.
void BusinessSettingsViewModel::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    emit paymentsChanged();
}

void BusinessSettingsViewModel::toastFor(const Result<void> &result)
{
    emit toastRequested(result.message, !result.done());
}

QCoro::Task<Settled> BusinessSettingsViewModel::settleBy(std::function<bool(const BusinessSettings &)> applied)
{
    QPointer<SettingsRepository> repository = m_container ? m_container->settingsRepository() : nullptr;
    QPointer<BusinessSettingsHolder> holder = m_holder;
    QPointer<BusinessSettingsViewModel> self(this);
    // Cleared first, so that after a failed reload saveRules cannot pick up settings from an
    // earlier check.
    m_settled.reset();
    if (!repository)
        co_return Settled::Unclear;
    auto task = repository->fetchBillSettings();
    const ApiResult<BusinessSettings> now = co_await std::move(task);
    // The holder takes what the service holds too, whatever the page makes of it.
    if (holder)
        holder->invalidate();
    // A failed read proves nothing about the write, so the answer stays unclear and is not taken
    // as a failure.
    if (now.isErr())
        co_return Settled::Unclear;
    if (self)
        self->m_settled = now.value();
    // applied is held by this coroutine, so the answer can be given even when the page has closed
    // in the meantime.
    co_return applied(now.value()) ? Settled::Done : Settled::NotDone;
}

QCoro::Task<> BusinessSettingsViewModel::savePayments()
{
    // ready() is part of this test, so m_holder is known to be set when it is used below.
    if (!canSavePayments())
        co_return;
    QPointer<BusinessSettingsViewModel> self(this);
    QPointer<BusinessSettingsHolder> holder = m_holder;
    // Copied before the write, so the later check compares the service's settings with what was
    // sent, not with switches moved since.
    const QStringList methods = currentMethods();
    const bool split = currentSplit();
    setSaving(true);
    auto write = asWriteResult(holder->applyPaymentSettings(methods, split));
    auto settle = [self, methods, split]() -> QCoro::Task<Settled> {
        if (!self)
            co_return Settled::Unclear;
        auto check = self->settleBy([methods, split](const BusinessSettings &s) {
            // List equality also compares order, so the same methods in another sequence do not
            // count as applied.
            return s.enabledMethods() == methods && s.splitEnabled() == split;
        });
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), QStringLiteral("common.saved"), settle);
    const Result<void> result = co_await std::move(submitted);
    // The page can be destroyed during the wait, so this check has to come before any use of a
    // member.
    if (!self)
        co_return;
    setSaving(false);
    if (result.done()) {
        // Dropping the edits lets the switches follow the holder again. A failed save keeps them,
        // so the user can try again.
        m_localMethods.reset();
        m_localSplit.reset();
        emit paymentsChanged();
    }
    toastFor(result);
}

QCoro::Task<> BusinessSettingsViewModel::saveRules()
{
    if (!ready() || m_saving || !m_working)
        co_return;
    const settingsform::RulesToSave read = settingsform::rulesToSave(*m_working, m_texts);
    // Also reached when every field reads, which clears the errors left by an earlier attempt.
    if (read.errors != m_errors) {
        m_errors = read.errors;
        emit errorsChanged();
    }
    if (!read.rules)
        co_return;
    QPointer<BusinessSettingsViewModel> self(this);
    QPointer<BusinessSettingsHolder> holder = m_holder;
    const BillRules rules = *read.rules;
    setSaving(true);
    auto write = asWriteResult(holder->applyBillRules(rules));
    auto settle = [self, rules]() -> QCoro::Task<Settled> {
        if (!self)
            co_return Settled::Unclear;
        auto check = self->settleBy([rules](const BusinessSettings &s) { return s.bills() == rules; });
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), QStringLiteral("common.saved"), settle);
    const Result<void> result = co_await std::move(submitted);
    if (!self)
        co_return;
    setSaving(false);
    if (result.done()) {
        // Taken again from what the service kept, fields and all; after a lost reply from the
        // settings the reload found, as the holder has yet to take them.
        m_working.reset();
        if (!result.value && m_settled)
            takeWorking(m_settled->bills());
        else
            takeWorkingBillRules();
    }
    toastFor(result);
}

QCoro::Task<> BusinessSettingsViewModel::delegate(bool on)
{
    // Delegation has its own flag, so it can run beside a payment or rules save but not beside
    // itself.
    if (!ready() || m_delegating || !isOwner())
        co_return;
    QPointer<BusinessSettingsViewModel> self(this);
    QPointer<BusinessSettingsHolder> holder = m_holder;
    const QStringList areas = settingsform::delegationAreas(on);
    m_delegating = true;
    emit stateChanged();
    auto write = asWriteResult(holder->applyDelegation(areas));
    auto settle = [self, areas]() -> QCoro::Task<Settled> {
        if (!self)
            co_return Settled::Unclear;
        // The whole list has to match here, whereas delegated() only looks for payments in it.
        auto check = self->settleBy([areas](const BusinessSettings &s) { return s.managerDelegation() == areas; });
        co_return co_await std::move(check);
    };
    auto submitted = submit(std::move(write), on ? QStringLiteral("settings.delegated") : QStringLiteral("settings.undelegated"), settle);
    const Result<void> result = co_await std::move(submitted);
    if (!self)
        co_return;
    m_delegating = false;
    emit stateChanged();
    toastFor(result);
}

} // namespace pelvo
